"""The editor's kept edits and saving in headless Chromium, driven with real
mouse and key events: each step kept as a record of its own and a long
history brought back in order, every level's kept edits offered on its own
with its unsaved steps, kept edits whose level is no longer the folder's
file, two tabs saving one file, save failures in the page's words, what the
viewer would refuse, and storage that refuses to keep. The browser's
private file system stands in for a folder opened for writing; one browser
serves every case, shared with web_editor_test."""

import base64
import hashlib
import json
import os
import statistics
import struct
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin

import dataset
import web_editor_test
from editor_page import LEVEL_NAME, editor_data_set, editor_level, height
from page import tool
from web_editor_test import FILL_PRIVATE, HIDE_THE_API, READ_PRIVATE, EditorCase, set_height

LEVEL = "levels/" + LEVEL_NAME


def tearDownModule():
    web_editor_test.tearDownModule()


def raised(data, x, z, by=300):
    return set_height(data, x, z, height(data, x, z) + by)


def other_level():
    """A level unlike editor_level's everywhere: heights 600 to 699, the units elsewhere."""
    level = editor_level()
    for z in range(128):
        for x in range(128):
            level.heights[z][x] = 600 + (x + 7 * z) % 100
    level.records = {0: (3, 1, 0, 30, 30), 1: (4, 1, 1, 110, 70), 2: (1, 2, 2, 40, 40)}
    return level


# Every file of the private file system below a folder, path -> SHA-256 (hex).
HASH_PRIVATE = """(async (below) => {
  let at = await navigator.storage.getDirectory();
  for (const part of below.split("/").filter((p) => p)) at = await at.getDirectoryHandle(part);
  const found = {};
  const walk = async (folder, prefix) => {
    for await (const [name, handle] of folder.entries()) {
      if (handle.kind === "directory") { await walk(handle, prefix + name + "/"); continue; }
      const digest = await crypto.subtle.digest("SHA-256", await (await handle.getFile()).arrayBuffer());
      found[prefix + name] = [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, "0")).join("");
    }
  };
  await walk(at, "");
  return found;
})(%s)"""

# Counts what the page puts into each IndexedDB store from now on.
COUNT_PUTS = """(() => {
  window.puts = {};
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (value, key) {
    window.puts[this.name] = (window.puts[this.name] || 0) + 1;
    return put.call(this, value, key);
  };
})()"""


def sha(data):
    return hashlib.sha256(data).hexdigest()


class KeepCase(EditorCase):
    def fill_private(self, files):
        """The private file system holds exactly files (path -> bytes)."""
        self.script(FILL_PRIVATE % json.dumps({p: base64.b64encode(d).decode() for p, d in files.items()}))

    def private_files(self):
        return {path: base64.b64decode(text) for path, text in self.script(READ_PRIVATE).items()}

    def set_files(self, level=None):
        """The files of the editor tests' data set, path -> bytes."""
        folder = os.path.join(self.temp.name, "files")
        editor_data_set(folder, level)
        return dataset.tree(folder)

    def open_private(self, below=""):
        """Opens the folder below of the private file system for reading and
        writing (the folder dialog cannot be clicked here) and waits for its map."""
        self.script("window.showDirectoryPicker = async () => { let at = await navigator.storage.getDirectory(); "
                    "for (const part of %s) at = await at.getDirectoryHandle(part); return at; }"
                    % json.dumps([p for p in below.split("/") if p]))
        runs = self.browser.state()["runs"]
        # While editing the loading controls are folded away under their header: unfolded first, as a person does.
        if not self.script("document.getElementById('loading').open"):
            summary = self.driver.find_element("css selector", "#loading > summary")
            ActionChains(self.driver).click(summary).perform()
            self.browser.wait_for(lambda s: self.script("document.getElementById('loading').open"),
                                  "the loading controls")
        self.click("open-folder")
        return self.browser.wait_for(lambda s: s["runs"] > runs and s["frames"] >= 2, "the folder's map")

    def edit_in_private(self, files, below="", dabs=((40, 52),)):
        """The private file system holds files below below; that folder opened,
        its level edited by a raise of 300 at each cell of dabs."""
        self.fill_private({(below + "/" if below else "") + p: d for p, d in files.items()})
        self.open_private(below)
        self.enter_editor()
        self.raise_tool()
        for n, (x, z) in enumerate(dabs, 1):
            self.dab(x, z)
            self.wait_steps(n)

    def said(self, start):
        return self.browser.wait_for(lambda s: s["editSaid"].startswith(start), "'%s'" % start)["editSaid"]

    def offer(self):
        """The offer's items: (text, id) each."""
        return self.script("[...document.querySelectorAll('#restore-text li')].map((item) => "
                           "[item.querySelector('span').innerText, item.dataset.kept])")

    def wait_offer(self, count):
        self.browser.wait_for(lambda s: len(self.offer()) == count and
                              self.script("!document.getElementById('restore-offer').hidden") == (count > 0),
                              "an offer of %d" % count)
        return self.offer()

    def kept_state(self, position):
        return self.browser.wait_for(lambda s: s["kept"] is not None and s["kept"]["position"] == position,
                                     "%d steps kept" % position)["kept"]

    def raise_tool(self):
        self.brush("raise", radius=0, strength=300, falloff="constant")


class KeptStepsTest(KeepCase):
    def test_each_step_is_kept_as_a_record_of_its_own(self):
        folder, original = self.open_set()
        self.script(COUNT_PUTS)
        self.raise_tool()
        expected = []
        for n, (x, z) in enumerate([(40, 52), (41, 52), (42, 52)], 1):
            self.dab(x, z)
            kept = self.kept_state(n)
            expected.append("raise %d %d radius 0 strength 300 falloff constant\n" % (x, z))
            record = self.kept(kept["id"])
            self.assertEqual(record["lines"], expected)
            self.assertEqual((record["steps"], record["position"]), (n, n))
        # The level once, then one step record and the history's state a step.
        self.assertEqual(self.script("window.puts"), {"kept-levels": 1, "kept-steps": 3, "kept-heads": 3})

        # Undo keeps the step's record (it can be redone); a new step takes its place.
        self.script("window.puts = {}")
        self.click("undo")
        self.kept_state(2)
        self.assertEqual(self.kept(kept["id"])["lines"], expected)
        self.assertEqual(self.script("window.puts"), {"kept-heads": 1})
        self.click("tool-place")
        self.fill("place-owner", "2")
        self.click_map(3 * 70 + 1, 3 * 90 + 2)
        self.kept_state(3)
        record = self.kept(kept["id"])
        self.assertEqual(record["lines"], expected[:2] + ["add unit model 0 owner 2 at 70 90\n"])
        self.assertEqual(record["steps"], 3)
        self.click("script")
        self.assertEqual(self.downloaded("levl2131-edit.txt").decode(), "".join(record["lines"]))
        self.assertEqual(self.script("window.puts"), {"kept-steps": 1, "kept-heads": 2})


class OfferTest(KeepCase):
    def test_each_level_is_offered_on_its_own(self):
        self.each_level_offered_on_its_own(self.driver.refresh)

    def test_levels_edited_in_turn_are_kept_and_offered_each_on_its_own(self):
        """Each level edited in turn from the level list keeps its history in
        records of its own, and a reload offers each with its own steps."""
        self.open()
        self.drop_everything_kept()
        other = other_level().file()
        folder, original = self.open_set(others={"levl2133.dat": other})
        self.raise_tool()
        self.dab(40, 52)
        first = self.kept_state(1)
        self.select("level", "levels/levl2133.dat")
        self.browser.wait_for(lambda s: s["level"] == "levels/levl2133.dat" and s["editing"] and s["editSteps"] == 0,
                              "levl2133.dat in the editor")
        self.dab(10, 10)
        self.wait_steps(1)
        self.dab(11, 10)
        second = self.kept_state(2)
        self.assertNotEqual(first["id"], second["id"])
        line = "raise %d %d radius 0 strength 300 falloff constant\n"
        self.assertEqual(self.kept(first["id"])["lines"], [line % (40, 52)])
        self.assertEqual(self.kept(second["id"])["lines"], [line % (10, 10), line % (11, 10)])
        # Back to the first level: its history goes on in its own records.
        self.select("level", LEVEL)
        self.browser.wait_for(lambda s: s["level"] == LEVEL and s["editSteps"] == 1, "levl2131.dat again")
        self.dab(42, 52)
        self.kept_state(2)
        self.assertEqual(self.kept(first["id"])["lines"], [line % (40, 52), line % (42, 52)])
        self.assertEqual(len(self.kept(second["id"])["lines"]), 2)
        self.driver.refresh()
        items = self.wait_offer(2)
        self.assertEqual([(text.split(", the last at ")[0], kept) for text, kept in items],
                         [("Edits to levels/levl2131.dat of the folder set: 2 steps not saved", first["id"]),
                          ("Edits to levels/levl2133.dat of the folder set: 2 steps not saved", second["id"])])
        # Each comes back as it was.
        self.click("restore-1")
        self.browser.wait_for(lambda s: s["editing"] and s["editSteps"] == 2 and s["level"] == "levels/levl2133.dat",
                              "levl2133.dat's steps")
        self.click("save")
        self.assertEqual(self.downloaded("levl2133.dat"), raised(raised(other, 10, 10), 11, 10))
        self.wait_offer(1)
        self.click("restore")
        self.browser.wait_for(lambda s: s["editing"] and s["editSteps"] == 2 and s["level"] == LEVEL,
                              "levl2131.dat's steps")
        self.assertEqual(self.saved_level(), raised(raised(original, 40, 52), 42, 52))

    def test_kept_edits_of_a_level_with_a_history_open_come_back_beside_it(self):
        """Kept edits of a level that has a history of its own in the page come
        back beside it, on the level they were made on, under a name of their
        own; the history open stays as it was, and each saves to its own file."""
        files = self.set_files()
        files["levels/levl2133.dat"] = other_level().file()
        original = files[LEVEL]
        self.open()
        self.drop_everything_kept()
        self.edit_in_private(files, "", ((40, 52), (41, 52)))
        self.kept_state(2)
        self.driver.refresh()
        self.wait_offer(1)
        self.open_private()
        self.enter_editor()
        self.raise_tool()
        self.dab(10, 10)
        self.kept_state(1)
        self.click("restore")
        said = self.said(LEVEL + " has a history of its own in this page: the kept edits are back beside it, on "
                         "the level they were made on.")
        self.assertTrue(said.endswith(" Save writes them as levels/levl2131-kept.dat."), said)
        state = self.browser.wait_for(lambda s: s["editing"] and s["editSteps"] == 2, "the kept edits")
        self.assertEqual(state["level"], "levels/levl2131-kept.dat")
        self.assertEqual(self.text("editing-name"), "levels/levl2131-kept.dat")
        self.click("save")
        self.said("Saved in your folder: levels/levl2131-kept.dat.")
        self.assertEqual(self.private_files()["levels/levl2131-kept.dat"], raised(raised(original, 40, 52), 41, 52))
        # The history open before: one step, on the folder's level.
        self.select("level", "levels/levl2133.dat")
        self.browser.wait_for(lambda s: s["level"] == "levels/levl2133.dat" and s["editSteps"] == 0, "levl2133.dat")
        self.select("level", LEVEL)
        self.browser.wait_for(lambda s: s["level"] == LEVEL and s["editSteps"] == 1, "levl2131.dat's own step")
        self.click("save")
        self.said("Saved in your folder: " + LEVEL)
        on_disk = self.private_files()
        self.assertEqual(on_disk[LEVEL], raised(original, 10, 10))
        self.assertEqual(on_disk["levels/levl2131-kept.dat"], raised(raised(original, 40, 52), 41, 52))

    def test_unsaved_steps_count_what_the_saved_file_lacks(self):
        self.open()
        # (what happens, in order; the steps the level as edited is away from the file last saved)
        cases = [
            ([("push", 3)], 3),
            ([("push", 3), ("save",), ("push", 2)], 2),
            ([("push", 3), ("save",), ("jump", 2)], 1),
            ([("push", 3), ("save",), ("jump", 1), ("push", 1)], 3),  # the file holds steps 2 and 3, the level another 2
            ([("push", 3), ("save",), ("jump", 1), ("jump", 3)], 0),
            ([("push", 3), ("save",), ("jump", 0), ("push", 2), ("save",), ("jump", 1)], 1),
        ]
        for events, expected in cases:
            with self.subTest(events):
                self.assertEqual(self.script("""import('./keep_rules.js').then((r) => {
                  let saved = r.savedAt(0), position = 0;
                  for (const [what, n] of %s) {
                    if (what === "push") { saved = r.afterPushing(saved, position); position += n; }
                    else if (what === "jump") position = n;
                    else saved = r.savedAt(position);
                  }
                  return r.unsavedSteps(saved, position);
                })""" % json.dumps(events)), expected)

# Stands in for what a browser or a folder can do to a save: each row's
# change of the File System Access API, made undone by UNPATCH.
PATCH = """(() => {
  window.unpatch = window.unpatch || [];
  const swap = (proto, name, make) => {
    const old = proto[name];
    proto[name] = make(old);
    window.unpatch.push(() => { proto[name] = old; });
  };
  const fail = (name) => { throw new DOMException("the browser's own words", name); };
  const target = (handle) => handle.name === %(name)s;
  switch (%(what)s) {
    case "full":
      swap(FileSystemFileHandle.prototype, "createWritable", () => async () => fail("QuotaExceededError"));
      break;
    case "busy":
      swap(FileSystemFileHandle.prototype, "createWritable", (old) => async function (...a) {
        if (target(this)) fail("NoModificationAllowedError");
        return old.apply(this, a);
      });
      break;
    case "denied":
      swap(FileSystemHandle.prototype, "queryPermission", () => async () => "prompt");
      swap(FileSystemHandle.prototype, "requestPermission", () => async () => "denied");
      break;
    case "short":
      swap(FileSystemFileHandle.prototype, "createWritable", (old) => async function (...a) {
        const stream = await old.apply(this, a);
        if (!target(this)) return stream;
        // The first write to the file reads back one byte short; the next is sound.
        const write = stream.write.bind(stream);
        if (!window.shortened) stream.write = (data) => write(data.slice(1));
        window.shortened = true;
        return stream;
      });
      break;
  }
})()"""
UNPATCH = "(() => { for (const undo of (window.unpatch || []).reverse()) undo(); window.unpatch = []; })()"


class SaveTest(KeepCase):
    def test_save_failures_are_said_in_the_pages_words(self):
        files = self.set_files()
        original = files[LEVEL]
        self.open()
        self.edit_in_private(files)
        levels_folder = {p: d for p, d in files.items() if not p.startswith("levels/")}
        # (the folder's files, or a change of the browser's; the line the page says)
        cases = [
            (dict(files, **{"brevane-backups": b"a file of the user's"}), None,
             "brevane-backups is a file, not a folder; rename it or use Download"),
            (dict(levels_folder, **{LEVEL + "/inside.txt": b"a folder where the level was"}), None,
             LEVEL + " is a folder, not a file; rename it or use Download"),
            (dict(levels_folder, levels=b"a file where the levels folder was"), None,
             "levels is a file, not a folder; rename it or use Download"),
            (levels_folder, None, "the folder levels is no longer there; open the data folder again, or use Download"),
            (files, "full", "there is no room left on the disk for the copy of the file it replaces; make room, "
             "or use Download"),
            (files, "busy", "another program or tab is writing the file; try again, or use Download"),
            (files, "denied", "the browser was not allowed to write into your folder; open it again with Open the "
             "data folder, or use Download"),
            (files, "short", LEVEL + " did not read back as written; try again, or use Download"),
        ]
        for folder, patch, reason in cases:
            with self.subTest(reason):
                self.fill_private(folder)
                if patch:
                    self.script(PATCH % {"what": json.dumps(patch), "name": json.dumps(LEVEL_NAME)})
                self.script("window.brevane.editSaid = ''")
                self.click("save")
                said = self.browser.wait_for(lambda s: s["editSaid"] != "" and not s["editSaid"].startswith("Saving"),
                                             "the save's end")["editSaid"]
                self.script(UNPATCH)
                self.assertEqual(said, LEVEL + " was not saved: " + reason + ".")
                self.assertEqual(self.text("edit-state"), said)
                # The folder as it was; a copy made before a write that failed holds the file whole.
                on_disk = self.private_files()
                backups = {p: on_disk.pop(p) for p in list(on_disk) if p.startswith("brevane-backups/")}
                self.assertEqual(sorted(on_disk), sorted(folder))
                self.assertTrue(on_disk == folder)
                self.assertEqual(list(backups.values()), [original] if patch in ("busy", "short") else [])
        # And the save goes through once the folder is right again.
        self.fill_private(files)
        self.click("save")
        self.said("Saved in your folder")
        self.assertEqual(self.private_files()[LEVEL], raised(original, 40, 52))

    def test_without_web_locks_the_file_is_read_again_and_the_page_says_tabs_are_not_guarded(self):
        hidden = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
            "source": "Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined });"})
        try:
            files = self.set_files()
            self.open()
            self.assertIsNone(self.script("navigator.locks"))
            self.edit_in_private(files)
            # Changed in the folder after the page read it: the read just before the write sees it.
            changed = set_height(files[LEVEL], 0, 0, 7)
            self.fill_private(dict(files, **{LEVEL: changed}))
            self.click("save")
            self.browser.wait_for(lambda s: self.script("!document.getElementById('save-question').hidden"),
                                  "the question")
            self.click("save-replace")
            said = self.said("Saved in your folder")
            self.assertTrue(said.endswith(" This browser cannot keep another tab from saving the same file at the "
                                          "same moment: save in one tab at a time."), said)
            on_disk = self.private_files()
            self.assertEqual(on_disk[LEVEL], raised(files[LEVEL], 40, 52))
            self.assertEqual([d for p, d in on_disk.items() if p.startswith("brevane-backups/")], [changed])
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": hidden["identifier"]})

    def test_what_the_viewer_would_refuse_is_not_saved(self):
        self.open()
        # The engine's own rule, as the tool refuses to write such a level.
        lengths = {0: "would be refused by the viewer: 0 bytes, a level needs at least 191987",
                   191986: "would be refused by the viewer: 191986 bytes, a level needs at least 191987",
                   191987: "", 67108864: "",
                   67108865: "would be 67108865 bytes, more than the 67108864 a data file may hold",
                   100000000: "would be 100000000 bytes, more than the 67108864 a data file may hold"}
        # Each answer a block of its own: its length (32 bits, little-endian), its UTF-8 bytes; freed once read.
        answers = self.script("Brevane({ print() {}, printErr() {} }).then((m) => %s.map((n) => {"
                              "const at = m._brevane_level_save_refusal(n);"
                              "const length = new DataView(m.HEAPU8.buffer, at, 4).getUint32(0, true);"
                              "const text = new TextDecoder().decode(m.HEAPU8.subarray(at + 4, at + 4 + length));"
                              "m._brevane_text_free(at); return text; }))"
                              % json.dumps(list(lengths)))
        self.assertEqual(dict(zip(lengths, answers)), lengths)
        self.refused_level_is_not_saved(self.driver.refresh)

    def test_where_the_storage_refuses_the_page_says_edits_will_not_survive(self):
        for refusal in ["delete window.indexedDB;",
                        "IDBObjectStore.prototype.put = function () { throw new DOMException("
                        "'Error preparing Blob/File data to be stored in object store', 'UnknownError'); };"]:
            with self.subTest(refusal):
                hidden = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": refusal})
                try:
                    folder, original = self.open_set()
                    self.raise_tool()
                    self.dab(40, 52)
                    self.wait_steps(1)
                    self.assertEqual(self.said("This browser"),
                                     "This browser does not keep the edits here: they will not survive a reload.")
                    self.assertTrue(self.browser.state()["keepTrouble"])
                    self.dab(41, 52)
                    self.wait_steps(2)
                    self.assert_saved(folder, raised(raised(original, 40, 52), 41, 52))
                finally:
                    self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                                {"identifier": hidden["identifier"]})

class FolderChangedTest(KeepCase):
    def edited_in_private(self, files, below=""):
        """The private file system holds files below below; that folder opened,
        its level edited by two dabs and the page reloaded: gives the edits' script."""
        self.open()
        self.edit_in_private(files, below, ((40, 52), (41, 52)))
        kept = self.kept_state(2)
        script = self.kept(kept["id"])["applied"]
        self.driver.refresh()
        self.wait_offer(1)
        return script

    def diff_lines(self, a, b):
        with self.temp_files(a, b) as (path_a, path_b):
            return tool("level", "diff", path_a, path_b).stdout.splitlines()

    def temp_files(self, *contents):
        import contextlib
        import tempfile

        @contextlib.contextmanager
        def files():
            with tempfile.TemporaryDirectory(prefix="brevane-keep-") as temp:
                paths = []
                for n, data in enumerate(contents):
                    paths.append(os.path.join(temp, "%d.dat" % n))
                    with open(paths[-1], "wb") as out:
                        out.write(data)
                yield paths
        return files()

    def test_edits_on_a_level_the_folder_no_longer_holds(self):
        files = self.set_files()
        a = files[LEVEL]
        b = other_level().file()
        edited = raised(raised(a, 40, 52), 41, 52)
        # (the answer; whether the edits come back before the folder is opened; the folder's level, None: gone)
        for answer, before, folder_level in [("replay", False, b), ("keep", True, b), ("drop", False, b),
                                             ("replay", True, b), ("keep", False, None)]:
            with self.subTest(answer=answer, before=before, gone=folder_level is None):
                self.drop_everything_kept() if self.driver.current_url.startswith(self.server.url) else None
                script = self.edited_in_private(files)
                now = dict(files)
                if folder_level is None:
                    del now[LEVEL]
                else:
                    now[LEVEL] = folder_level
                self.fill_private(now)
                if before:
                    self.click("restore")
                    self.browser.wait_for(lambda s: s["editing"], "the edits on the kept level")
                    self.open_private()
                else:
                    self.open_private()
                    self.wait_offer(1)
                    self.click("restore")
                self.browser.wait_for(lambda s: self.script("!document.getElementById('restore-conflict').hidden"),
                                      "the question")
                text = self.text("conflict-text")
                if folder_level is None:
                    self.assertEqual(text, LEVEL + " is no longer in your folder: the 2 steps kept were made on the "
                                     "level it held.")
                    self.assertTrue(self.script("document.getElementById('conflict-replay').hidden"))
                    self.assertEqual(self.script("document.querySelectorAll('#conflict-lines li').length"), 0)
                else:
                    self.assertEqual(text, LEVEL + " in your folder is not the level the 2 steps kept were made on. "
                                     "What differs (the kept level against the folder's):")
                    lines = self.script("[...document.querySelectorAll('#conflict-lines li')].map((i) => i.innerText)")
                    self.assertEqual(lines, self.diff_lines(a, folder_level))
                self.click("conflict-" + answer)
                if answer == "drop":
                    self.wait_offer(0)
                    self.driver.refresh()
                    self.browser.wait_for(lambda s: s["kept"] is None, "a new page")
                    self.assertEqual(self.offer(), [])
                    self.assertEqual(self.private_files(), now)
                    continue
                self.browser.wait_for(lambda s: s["editing"] and s["editPosition"] == 2, "the edits")
                if answer == "keep" and folder_level is not None:
                    # No file of the new name yet: the comparison with the folder is with the level kept.
                    self.select("compare", "folder")
                    self.browser.wait_for(lambda s: self.text("compare-state").startswith(
                        "Against the level the edits were made on (levels/levl2131-kept.dat is not in your folder "
                        "yet):"), "the comparison")
                    self.select("compare", "")
                self.click("save")
                said = self.said("Saved in your folder")
                on_disk = self.private_files()
                backups = {p: on_disk.pop(p) for p in list(on_disk) if p.startswith("brevane-backups/")}
                if answer == "replay":
                    self.assertEqual(on_disk[LEVEL], self.replay(b, script.encode()))
                    self.assertEqual(list(backups.values()), [b])
                else:
                    path = "levels/levl2131-kept.dat" if folder_level is not None else LEVEL
                    self.assertTrue(said.startswith("Saved in your folder: %s." % path), said)
                    self.assertEqual(on_disk.pop(path), edited)
                    self.assertEqual(on_disk, {p: d for p, d in now.items() if p != path})
                    self.assertEqual(backups, {})

    def test_edits_of_another_folder_of_that_name_stay_on_their_level(self):
        files = self.set_files()
        a = files[LEVEL]
        both = {p: d for name in ["x1/Set", "x2/Set"] for p, d in
                ((name + "/" + path, data) for path, data in files.items())}
        self.open()
        self.drop_everything_kept()
        self.fill_private(both)
        self.edited_in_private(files, "x1/Set")
        self.fill_private(both)
        self.open_private("x2/Set")
        self.browser.wait_for(lambda s: "another folder" in self.offer()[0][0], "the offer of another folder")
        self.assertEqual(self.offer()[0][0].split(": ")[0], "Edits to levels/levl2131.dat of the folder Set")
        self.click("restore")
        self.browser.wait_for(lambda s: s["editing"] and s["editPosition"] == 2, "the edits")
        self.assertTrue(self.script("document.getElementById('restore-conflict').hidden"))
        # Not into x2/Set: the save downloads the kept level.
        self.assertEqual(self.saved_level(), raised(raised(a, 40, 52), 41, 52))
        self.assertEqual(self.private_files(), both)
        self.raise_tool()
        self.dab(42, 52)
        self.kept_state(3)
        self.driver.refresh()
        self.wait_offer(1)
        self.open_private("x1/Set")
        self.browser.wait_for(lambda s: "another folder" not in self.offer()[0][0], "the offer of this folder")
        self.click("restore")
        self.browser.wait_for(lambda s: s["editing"] and s["editPosition"] == 3, "the edits in x1/Set")
        self.click("save")
        self.said("Saved in your folder")
        on_disk = self.private_files()
        self.assertEqual(on_disk["x1/Set/" + LEVEL], raised(raised(raised(a, 40, 52), 41, 52), 42, 52))
        self.assertEqual({p: d for p, d in on_disk.items() if p.startswith("x2/")},
                         {p: d for p, d in both.items() if p.startswith("x2/")})

# Each tab clicks its Save when the other says so, so that two saves start
# within a few milliseconds of each other.
LISTEN = """(() => {
  window.saves = new BroadcastChannel("brevane-test-save");
  window.saves.onmessage = () => document.getElementById("save").click();
})()"""
BOTH_SAVE = """(() => { window.saves.postMessage("save"); document.getElementById("save").click(); })()"""


class TwoTabsTest(KeepCase):
    ROUNDS = 30

    def tab(self, handle):
        self.driver.switch_to.window(handle)

    def save_ended(self, handle, answer, asked):
        """Waits for the save of the tab to end, answering each question it
        asks (asked: the questions it had asked before); gives what it said."""
        self.tab(handle)
        while True:
            state = self.browser.wait_for(lambda s: s["editSaid"].startswith(("Saved", "Not saved")) or
                                          s["questions"] > asked, "the save's end or its question")
            if state["questions"] > asked and not self.script("document.getElementById('save-question').hidden"):
                self.assertIn("has changed in your folder", self.text("save-question-text"))
                self.click(answer)
                asked += 1
            elif state["editSaid"].startswith(("Saved", "Not saved")):
                return state["editSaid"]

    def test_two_tabs_saving_one_file_lose_no_edit(self):
        files = self.set_files()
        self.open()
        self.fill_private(files)
        tabs = []
        levels = []
        for n in range(2):
            if n:
                # The second window as large as the first, so that the map is the same size in both.
                size = self.driver.get_window_size()
                self.driver.switch_to.new_window("window")
                self.driver.set_window_size(size["width"], size["height"])
                self.open()
            self.open_private()
            self.enter_editor()
            self.raise_tool()
            self.script(LISTEN)
            tabs.append(self.driver.current_window_handle)
            levels.append(files[LEVEL])
        first = tabs[0]
        asked = [0, 0]
        try:
            for r in range(self.ROUNDS):
                for n, handle in enumerate(tabs):
                    self.tab(handle)
                    self.dab(10 + r, 20 + 60 * n)
                    self.wait_steps(r + 1)
                    levels[n] = raised(levels[n], 10 + r, 20 + 60 * n)
                    self.script("window.brevane.editSaid = ''")
                    asked[n] = self.browser.state()["questions"]
                self.tab(first)
                self.script(BOTH_SAVE)
                answer = "save-replace" if r % 2 == 0 else "save-cancel"
                said = [self.save_ended(handle, answer, asked[n]) for n, handle in enumerate(tabs)]
                on_disk = self.script(HASH_PRIVATE % json.dumps(""))
                kept = []
                for handle in tabs:
                    self.tab(handle)
                    kept.append(self.kept_state(r + 1))
                for n in range(2):
                    where = [p for p, h in on_disk.items() if h == sha(levels[n])]
                    # Every edit is in the file, in a copy, or offered by its tab, never said saved when it is in no file.
                    with self.subTest(round=r, tab=n, said=said[n], where=where):
                        if said[n].startswith("Saved"):
                            self.assertTrue(where)
                            self.assertEqual(kept[n]["unsaved"], 0)
                        else:
                            self.assertTrue(said[n].startswith("Not saved: " + LEVEL + " in your folder is as it "
                                                               "was."))
                            self.assertGreater(kept[n]["unsaved"], 0)
        finally:
            for handle in tabs[1:]:
                self.tab(handle)
                self.driver.close()
            self.tab(first)

# Appends steps as the page's editor does after each of them: the engine
# runs the step's lines, then the session's Keeper keeps what is new. The
# level is the data set's levels/levl2131.dat of the picked folder "set".
APPEND_STEPS = """(async (chunks, base, palette) => {
  const { Keeper, newKeptId } = await import('./edit_keep.js');
  const { EditEngine } = await import('./edit_engine.js');
  const bytes = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  const module = await Brevane({ canvas: document.createElement('canvas'), print() {}, printErr() {} });
  const engine = new EditEngine(module, bytes(palette));
  engine.open(bytes(base));
  const id = newKeptId();
  const keeper = new Keeper(id, { folder: 'set', picked: 'levels/levl2131.dat', path: 'levels/levl2131.dat',
    name: 'levl2131.dat', handle: null, base: bytes(base), disk: 'base', palette: bytes(palette) }, null,
    () => {}, (error) => { throw error; });
  for (const lines of chunks) {
    const pushed = engine.pushed();
    const fault = engine.run(lines);
    if (fault || engine.pushed() !== pushed + 1) return (fault || 'no step') + ': ' + lines;
    if (!(await keeper.update(engine))) return 'not kept';
  }
  return id;
})(%s, %s, %s)"""


def long_history(steps):
    """A script of steps step lines (each changes the level) of every kind,
    with symmetry and selection lines between them: a list of chunks, each
    the lines of one step."""
    chunks = []
    placed = 0  # placements, four copies each under symmetry four
    models = 0
    for i in range(steps):
        x, z = (i * 37) % 120 + 4, (i * 53) % 120 + 4
        kind = i % 10
        if kind < 4:
            lines = "raise %d %d radius %d strength %d falloff %s\n" % (x, z, i % 4, 1 + i % 40,
                                                                      ["constant", "linear", "smooth"][i % 3])
        elif kind == 4:
            lines = "lower %d %d then %d %d radius 2 strength %d\n" % (x, z, (x + 3) % 128, z, 1 + i % 5)
        elif kind == 5:
            lines = "set %d %d radius 1 height %d\n" % (x, z, 1000 + i)
        elif kind == 6:
            lines = "symmetry %s\nraise %d %d radius 1 strength 3\n" % (["none", "left-right", "four",
                                                                       "half-turn"][i % 4], x, z)
        elif kind == 7 and placed < 75:
            # Each place its own, none in water, so that the checks find nothing more than at the start.
            lines = "add unit model %d owner %d at %d %d\n" % (i % 100, i % 4, 33 + 10 * (placed % 10),
                                                               33 + 10 * (placed // 10))
            placed += 1
        elif kind == 8:
            lines = "select all\nmove by %d 0\n" % (1 if i % 20 < 10 else -1)
        else:
            models += 1
            lines = "select records 0 1\nset model %d\n" % (10 + models % 2)
        chunks.append(lines)
    return chunks


class LongHistoryTest(KeepCase):
    def dab_ended(self, n):
        """A real dab, the nth of the session's timed ones; the page's time for the end of its step (ms)."""
        start = self.browser.state()["editPosition"]
        self.dab(20 + n, 30)
        return self.wait_steps(start + 1)["stepEndMs"][-1]

    def test_a_long_history_kept_step_by_step_comes_back_in_order(self):
        chunks = long_history(5000)
        folder = os.path.join(self.temp.name, "set")
        original = editor_data_set(folder)
        expected = self.replay(original, "".join(chunks).encode())
        # The level the long history makes, as a level of its own, for the timing below.
        dataset.write(folder, "levels/levl2132.dat", expected)
        self.open()
        palette = dataset.read(os.path.join(folder, "data", "pal0-c.dat"))
        # A write a step, each waited for: a while.
        self.driver.set_script_timeout(300)
        try:
            kept_id = self.script(APPEND_STEPS % (json.dumps(chunks), json.dumps(base64.b64encode(original).decode()),
                                                  json.dumps(base64.b64encode(palette).decode())))
        finally:
            self.driver.set_script_timeout(30)
        self.assertEqual(len(kept_id), 36, kept_id)
        self.driver.refresh()
        self.pick(folder)
        self.wait_for_frames()
        offer = self.wait_offer(1)
        self.assertTrue(offer[0][0].startswith("Edits to levels/levl2131.dat of the folder set: 5000 steps not "
                                               "saved"), offer)
        self.click("restore")
        self.wait_steps(5000, 5000)
        self.assertEqual(self.saved_level(), expected)
        record = self.kept(kept_id)
        self.assertEqual(len(record["lines"]), 5000)
        self.click("script")
        self.assertEqual(self.downloaded("levl2131-edit.txt").decode(), "".join(record["lines"]))

        # The end of a step at history 5,000 against history 1 to 10 on the same level, in the same run,
        # interleaved: the history 1 in a second window, on levl2132.dat. The selection the script's
        # last object change left is dropped first, as a new session has none.
        self.focus_map()
        self.keys("Escape")
        self.browser.wait_for(lambda s: s["editSelected"] == 0, "no selection")
        self.raise_tool()
        long_window = self.driver.current_window_handle
        self.driver.switch_to.new_window("window")
        self.open()
        self.pick(folder)
        self.wait_for_frames()
        self.choose_level("levels/levl2132.dat")
        self.enter_editor()
        self.raise_tool()
        fresh_window = self.driver.current_window_handle
        fresh, long = [], []
        try:
            for n in range(10):
                for window, times in [(fresh_window, fresh), (long_window, long)]:
                    self.driver.switch_to.window(window)
                    times.append(self.dab_ended(n))
        finally:
            self.driver.switch_to.window(fresh_window)
            self.driver.close()
            self.driver.switch_to.window(long_window)
        print("%s: the end of an editor step at history 5001 to 5010 %.2f ms, on the same level at history 1 "
              "to 10 %.2f ms (medians of 10, interleaved): %.2f times (goal: at most 1.25)"
              % (self.browser.name(), statistics.median(long), statistics.median(fresh),
                 statistics.median(long) / statistics.median(fresh)))
        self.assertEqual(self.kept(kept_id)["steps"], 5010)

        # The history list draws the rows in view, numbered as the steps; the wheel scrolls it to its start.
        rows = self.script("[...document.querySelectorAll('#history li:not(.spacer)')].map((i) => "
                           "[i.value, i.querySelector('button').dataset.position, i.innerText])")
        self.assertLess(len(rows), 60)
        self.assertEqual(rows[-1][:2], [5010, "5010"])
        self.assertEqual([int(r[1]) for r in rows], list(range(5010 - len(rows) + 1, 5011)))
        history = self.driver.find_element("css selector", "#history")
        for _ in range(20):
            ActionChains(self.driver).scroll_from_origin(ScrollOrigin.from_element(history), 0, -10 ** 6).perform()
            if self.script("document.getElementById('history').scrollTop") == 0:
                break
        first = self.browser.wait_for(lambda s: self.script(
            "document.querySelector('#history li button').dataset.position") == "0", "the list's start")
        self.assertLess(self.script("document.querySelectorAll('#history li').length"), 60)
        self.assertEqual(self.script("document.querySelector('#history li:not(.spacer)').innerText"),
                         "the level as read")
        self.driver.find_element("css selector", "#history button[data-position='3']").click()
        self.wait_steps(3, 5010)
        self.assertEqual(self.saved_level(), self.replay(original, "".join(record["lines"][:3]).encode()))
        del first


if __name__ == "__main__":
    unittest.main()
