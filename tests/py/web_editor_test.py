"""The level editor in headless Chromium, driven with real mouse and key
events: every brush and object tool once through the controls, with
symmetry, each result read from the saved level's format against the
definitions of the brushes, and each map against brevane-tool render of the
saved file; undo to the start, redo, the history and the edit script; saving
in place through the File System Access API (the browser's private file
system standing in for the picked folder), and the download without it; the
edits brought back after a reload; the keys, Escape and the zoom; the panels
against brevane-tool level check and level diff. One browser serves every
case."""

import base64
import os
import shutil
import struct
import tempfile
import time
import unittest

import png

import dataset
from browser import Browser, Server, take_download
from editor_page import (DOWNLOADED, FREE, LEVEL_NAME, PALETTE, EditorCases, disc, divide_rounded, editor_data_set,
                         editor_level, fields, height, heights_changed, outside_heights, record, render_of)
from page import PageCase, facts_text, opaque_rgb, png_rgba, rendered, tool

_shared = {}


def tearDownModule():
    if _shared:
        try:
            _shared.pop("browser").quit()
        finally:
            _shared.pop("server").stop()
            shutil.rmtree(_shared.pop("downloads"), ignore_errors=True)


def set_height(data, x, z, value):
    at = 2 * (z * 128 + x)
    return data[:at] + struct.pack("<H", value) + data[at + 2:]


def rgba_rows(url):
    """A data URL's PNG as r, g, b, a bytes."""
    reader = png.Reader(bytes=base64.b64decode(url.split(",", 1)[1]))
    width, height_, rows, _ = reader.asRGBA8()
    return width, b"".join(bytes(row) for row in rows)


class EditorCase(EditorCases, PageCase):
    @classmethod
    def setUpClass(cls):
        if not _shared:
            _shared["server"] = Server()
            _shared["browser"] = Browser()
            _shared["downloads"] = tempfile.mkdtemp(prefix="brevane-editor-downloads-")
            driver = _shared["browser"].driver
            # The whole map in view beside the panel, with the page at its top.
            driver.set_window_size(1280, 1100)
            driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                   {"behavior": "allow", "downloadPath": _shared["downloads"]})
        cls.server, cls.browser = _shared["server"], _shared["browser"]
        cls.driver = cls.browser.driver
        cls.downloads = _shared["downloads"]

    @classmethod
    def tearDownClass(cls):
        pass

    def setUp(self):
        super().setUp()
        for name in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, name))
        # Each case starts with nothing kept: the edits an earlier case left are offered otherwise.
        self.driver.execute_cdp_cmd("Storage.clearDataForOrigin", {"origin": self.server.url.rstrip("/"),
                                                                   "storageTypes": "indexeddb"})

    def downloaded(self, name, seconds=20):
        """The bytes of the download name once it has ended; the folder must
        hold nothing else, and is left empty."""
        data, found = take_download(self.downloads, name, seconds)
        self.assertIsNotNone(data, "downloads: %s, not %s alone; %s" % (found, name, self.browser.state()))
        return data

    def open_set(self, level=None, others=None):
        """A data set of the editor tests (with other level files, name ->
        bytes) picked, its level in the editor; gives its folder and level."""
        folder = os.path.join(self.temp.name, "set")
        original = editor_data_set(folder, level)
        for name, data in (others or {}).items():
            dataset.write(folder, "levels/" + name, data)
        self.open()
        self.pick(folder)
        self.wait_for_frames()
        self.enter_editor()
        return folder, original

    def text(self, element_id):
        return self.script("document.getElementById('%s').innerText" % element_id)

    def overlay(self):
        """The overlay's r, g, b, a bytes, row by row."""
        time.sleep(0.1)  # drawn at the next display frame
        return rgba_rows(self.script("document.getElementById('overlay').toDataURL('image/png')"))[1]


class ToolsTest(EditorCase):
    def step(self, folder, before, position):
        """Waits for the step, saves, and checks the map; gives the saved level."""
        self.wait_steps(position)
        data = self.saved_level()
        self.assert_map_is(folder, data)
        self.assertEqual(len(data), len(before))
        return data

    def test_each_tool_once_with_symmetry(self):
        folder, original = self.open_set()
        self.assert_map_is(folder, original)
        states = [original]

        # raise, radius 0, strength 300, constant: that cell by 300 and nothing else.
        self.brush("raise", radius=0, strength=300, falloff="constant")
        self.dab(40, 52)
        data = self.step(folder, states[-1], 1)
        self.assertEqual(heights_changed(original, data), {(40, 52): (height(original, 40, 52),
                                                                      height(original, 40, 52) + 300)})
        self.assertEqual(outside_heights(original, data), [])
        states.append(data)

        # lower, chosen by its key, mirrored left to right: every touched cell by 50.
        self.keys("l")
        self.brush("lower", radius=2, strength=50, falloff="constant", symmetry="lr")
        self.dab(20, 30)
        data = self.step(folder, states[-1], 2)
        touched = disc(20, 30, 2) | disc(107, 30, 2)
        self.assertEqual(heights_changed(states[-1], data),
                         {c: (height(states[-1], *c), height(states[-1], *c) - 50) for c in touched})
        states.append(data)

        # flatten to the height Shift+click took, a stroke of two dabs, mirrored top to bottom.
        self.brush("flatten", radius=1, strength=65535, falloff="constant", symmetry="tb")
        self.dab(5, 5, hold=("Shift",))
        self.assertEqual(self.script("document.getElementById('brush-height').value"), str(height(data, 5, 5)))
        target = height(data, 5, 5)
        self.stroke([(60, 20), (61, 20)])
        data = self.step(folder, states[-1], 3)
        touched = disc(60, 20, 1) | disc(61, 20, 1) | disc(60, 107, 1) | disc(61, 107, 1)
        self.assertEqual(heights_changed(states[-1], data),
                         {c: (height(states[-1], *c), target) for c in touched if height(states[-1], *c) != target})
        self.assertIn("flatten stroke of 2 dabs", self.text("history"))
        states.append(data)

        # smooth at 100%, four ways: each touched cell becomes its neighbours' mean, rounded.
        self.brush("smooth", radius=1, strength=100, falloff="constant", symmetry="four")
        self.dab(30, 70)
        data = self.step(folder, states[-1], 4)
        before = states[-1]
        expected = {}
        for cx, cz in [(30, 70), (97, 70), (30, 57), (97, 57)]:
            for x, z in disc(cx, cz, 1):
                h = height(before, x, z)
                around = [height(before, x + dx, z + dz) for dz in (-1, 0, 1) for dx in (-1, 0, 1) if dx or dz]
                new = h + divide_rounded((sum(around) - len(around) * h) * 100 * 65536, len(around) * 100 * 65536)
                if new != h:
                    expected[(x, z)] = (h, new)
        self.assertTrue(expected)
        self.assertEqual(heights_changed(before, data), expected)
        states.append(data)

        # noise with a half turn: within the two discs, at most the strength, a mirror image.
        self.brush("noise", radius=2, strength=40, falloff="linear", symmetry="half")
        self.dab(50, 40)
        data = self.step(folder, states[-1], 5)
        changes = heights_changed(states[-1], data)
        self.assertTrue(changes)
        self.assertLessEqual(set(changes), disc(50, 40, 2) | disc(77, 87, 2))
        delta = {c: b - a for c, (a, b) in changes.items()}
        self.assertTrue(all(abs(d) <= 40 for d in delta.values()), delta)
        for (x, z), d in delta.items():
            self.assertEqual(delta.get((127 - x, 127 - z)), d, (x, z))
        states.append(data)

        # set, radius 1, to the height typed.
        self.brush("set", radius=1, height=1500)
        self.dab(70, 70)
        data = self.step(folder, states[-1], 6)
        self.assertEqual(heights_changed(states[-1], data),
                         {c: (height(states[-1], *c), 1500) for c in disc(70, 70, 1)})
        states.append(data)

        # Ctrl reverses raise.
        self.brush("raise", radius=0, strength=10)
        self.dab(90, 10, hold=("Control",))
        data = self.step(folder, states[-1], 7)
        self.assertEqual(heights_changed(states[-1], data), {(90, 10): (height(data, 90, 10) + 10,
                                                                        height(data, 90, 10))})
        states.append(data)

        # A unit placed four ways: the first four free records, in record order.
        self.click("tool-place")
        self.select("symmetry", "four")
        self.select("place-kind", "unit")
        self.fill("place-owner", "2")
        self.fill("place-model", "5")
        self.click_map(3 * 30 + 1, 3 * 40 + 2)
        data = self.step(folder, states[-1], 8)
        self.assertEqual(heights_changed(states[-1], data), {})
        for k, at in zip(FREE, [(30, 40), (225, 40), (30, 215), (225, 215)]):
            self.assertEqual(fields(data, k), (5, 1, 2) + at)
            self.assertEqual(record(data, k)[7:], bytes(48))
        self.assertEqual([i for i in range(len(data)) if data[i] != states[-1][i] and
                          (i - dataset.RECORDS_AT) // dataset.RECORD_BYTES not in FREE], [])
        states.append(data)

        # A building, no symmetry: the next free record.
        self.select("symmetry", "none")
        self.select("place-kind", "building")
        self.fill("place-owner", "3")
        self.fill("place-model", "-9")
        self.click_map(3 * 200, 3 * 20)
        data = self.step(folder, states[-1], 9)
        self.assertEqual(fields(data, 11), (-9, 2, 3, 200, 20))
        states.append(data)

        # A click selects a unit; a drag of it moves the selection.
        self.click("tool-select")
        self.click_map(61, 61)
        self.drag((61, 61), (73, 55))
        data = self.step(folder, states[-1], 10)
        self.assertEqual([i - dataset.RECORDS_AT for i in range(len(data)) if data[i] != states[-1][i]], [4, 6])
        self.assertEqual(fields(data, 0), (3, 1, 0, 24, 18))
        states.append(data)

        # A box selects two units; Delete removes them and keeps every other byte.
        self.drag((3 * 95, 3 * 55), (3 * 110, 3 * 70))
        self.keys("Delete")
        data = self.step(folder, states[-1], 11)
        changed = sorted(i - dataset.RECORDS_AT for i in range(len(data)) if data[i] != states[-1][i])
        self.assertEqual(changed, [dataset.RECORD_BYTES * 1 + 1, dataset.RECORD_BYTES * 2 + 1])
        self.assertEqual((data[dataset.RECORDS_AT + 56], data[dataset.RECORDS_AT + 111]), (0, 0))
        states.append(data)

        # All of owner 2, then the owner and kind controls change the whole selection
        # (with another tool, the controls change nothing).
        self.click("tool-place")
        self.select("place-kind", "unit")
        self.click("tool-select")
        self.script("document.querySelector('.select-owner[data-owner=\"2\"]').scrollIntoView()")
        self.driver.find_element("css selector", ".select-owner[data-owner='2']").click()
        self.script("scrollTo(0, 0)")
        self.fill("place-owner", "1")
        data = self.step(folder, states[-1], 12)
        owned = [3] + FREE
        self.assertEqual([k for k in range(2000) if record(data, k) != record(states[-1], k)], owned)
        self.assertTrue(all(fields(data, k)[2] == 1 for k in owned))
        states.append(data)
        self.select("place-kind", "building")
        data = self.step(folder, states[-1], 13)
        self.assertTrue(all(fields(data, k)[1] == 2 for k in owned))
        states.append(data)

        # Undo back to the start: the very bytes read. Redo: the edited bytes again.
        self.click("undo")
        self.click("undo")
        self.focus_map()
        for _ in range(11):
            self.keys("z", hold=("Control",))
        self.wait_steps(0, 13)
        self.assertEqual(self.saved_level(), original)
        self.assert_map_is(folder, original)
        self.click("redo")
        self.focus_map()
        for n in range(12):
            self.keys("y" if n % 2 else "z", hold=("Control",) if n % 2 else ("Control", "Shift"))
        self.wait_steps(13, 13)
        self.assertEqual(self.saved_level(), states[-1])

        # The history: a click on a step goes back to it, and forth.
        self.driver.find_element("css selector", "#history button[data-position='3']").click()
        self.wait_steps(3, 13)
        self.assertEqual(self.saved_level(), states[3])
        self.assert_map_is(folder, states[3])
        self.driver.find_element("css selector", "#history button[data-position='13']").click()
        self.wait_steps(13, 13)

        # The script replays to the same bytes as the page's save.
        self.click("script")
        script = self.downloaded("levl2131-edit.txt")
        self.assertEqual(self.replay(original, script), self.saved_level())
        self.assertEqual(self.replay(original, script), states[-1])

        # The map as PNG: the canvas's own pixels, named after the level.
        self.click("png")
        saved = png.Reader(bytes=self.downloaded("levl2131.png"))
        self.assertIsNone(dataset.first_difference(opaque_rgb(png_rgba(saved), "the PNG"),
                                                   render_of(folder, states[-1])))

    def test_placing_shows_where_each_copy_goes(self):
        self.open_set()
        self.click("tool-place")
        self.fill("place-owner", "1")
        self.select("symmetry", "four")
        self.map_actions([("move", 3 * 100 + 1, 3 * 60 + 1)])
        picture = self.overlay()
        colour = PALETTE[dataset.OWNER_ENTRIES[1]]
        # The frame in the owner's colour round each copy's 4 x 4 square, a pixel out: its left edge.
        for x, z in [(100, 60), (155, 60), (100, 195), (155, 195)]:
            at = 4 * ((3 * z + 1) * 768 + 3 * x - 2)
            self.assertEqual(tuple(picture[at:at + 4]), (*colour, 255), (x, z))
        self.assertEqual(self.browser.state()["editSteps"], 0)

    def test_a_dab_to_the_redrawn_map(self):
        self.dab_timing()

    def test_the_map_drawn_part_by_part_is_the_whole_map(self):
        self.partly_redrawn_map_is_whole()

# The browser's private file system as a data folder: emptied, then given
# the files (path -> base64), or read back (path -> base64 of every file).
FILL_PRIVATE = """(async (files) => {
  const root = await navigator.storage.getDirectory();
  for await (const name of root.keys()) await root.removeEntry(name, { recursive: true });
  for (const [path, text] of Object.entries(files)) {
    const parts = path.split("/");
    const name = parts.pop();
    let folder = root;
    for (const part of parts) folder = await folder.getDirectoryHandle(part, { create: true });
    const writer = await (await folder.getFileHandle(name, { create: true })).createWritable();
    await writer.write(Uint8Array.from(atob(text), (c) => c.charCodeAt(0)));
    await writer.close();
  }
})(%s)"""
READ_PRIVATE = """(async () => {
  const found = {};
  const walk = async (folder, prefix) => {
    for await (const [name, handle] of folder.entries()) {
      if (handle.kind === "directory") { await walk(handle, prefix + name + "/"); continue; }
      const bytes = new Uint8Array(await (await handle.getFile()).arrayBuffer());
      let text = "";
      for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
      found[prefix + name] = btoa(text);
    }
  };
  await walk(await navigator.storage.getDirectory(), "");
  return found;
})()"""
HIDE_THE_API = "delete window.showDirectoryPicker; delete window.showOpenFilePicker; delete window.showSaveFilePicker;"
# The page's clock stopped at 2 January 2030, 03:04:05.678 (local time).
STOP_THE_CLOCK = """(() => {
  const Real = Date;
  window.Date = class extends Real {
    constructor(...given) { super(...(given.length ? given : [2030, 0, 2, 3, 4, 5, 678])); }
  };
})()"""


class SavingTest(EditorCase):
    def private_files(self):
        return {path: base64.b64decode(text) for path, text in self.script(READ_PRIVATE).items()}

    def raised(self, data, x, z, by=300):
        return set_height(data, x, z, height(data, x, z) + by)

    def test_save_writes_the_level_back_in_place_and_keeps_what_it_replaced(self):
        folder = os.path.join(self.temp.name, "set")
        original = editor_data_set(folder)
        files = {path: base64.b64encode(data).decode() for path, data in dataset.tree(folder).items()}
        self.open()
        self.script(FILL_PRIVATE % repr(files).replace("'", '"'))
        # The folder dialog cannot be clicked here: the private file system is the folder picked.
        self.script("window.showDirectoryPicker = async () => navigator.storage.getDirectory()")
        self.assertTrue(self.script("!document.getElementById('open-folder-line').hidden"))
        self.click("open-folder")
        self.wait_for_frames()
        self.assert_shows(folder)
        self.enter_editor()
        # Every save at the same moment: a second copy may not take the first one's name.
        self.script(STOP_THE_CLOCK)
        self.brush("raise", radius=0, strength=300, falloff="constant")
        self.dab(40, 52)
        self.wait_steps(1)
        self.click("save")
        self.browser.wait_for(lambda s: s["editSaid"].startswith("Saved in your folder"), "the save")
        first = self.raised(original, 40, 52)
        on_disk = self.private_files()
        self.assertEqual(on_disk["levels/" + LEVEL_NAME], first)
        backups = sorted(p for p in on_disk if p.startswith("brevane-backups/"))
        self.assertEqual(backups, ["brevane-backups/levl2131-20300102-030405-678.dat"])
        self.assertEqual(on_disk[backups[0]], original)
        self.assertIn(backups[0], self.text("edit-state"))
        self.assertEqual(os.listdir(self.downloads), [])
        # The level list tells of the file as it is now: its highest height is the raised cell's.
        self.assertNotEqual(dataset.level_facts(first), dataset.level_facts(original))
        self.assertEqual(self.script("document.getElementById('level').selectedOptions[0].textContent"),
                         "levels/%s \u2014 %s" % (LEVEL_NAME, facts_text(dataset.level_facts(first))))

        # A second save keeps the first copy as it is and adds the file it replaces.
        self.dab(41, 52)
        self.wait_steps(2)
        self.click("save")
        self.browser.wait_for(lambda s: s["editSaid"].startswith("Saved in your folder") and
                              len([p for p in self.private_files() if p.startswith("brevane-backups/")]) == 2,
                              "the second save")
        second = self.raised(first, 41, 52)
        on_disk = self.private_files()
        self.assertEqual(on_disk["levels/" + LEVEL_NAME], second)
        self.assertEqual(on_disk[backups[0]], original)
        self.assertEqual(on_disk["brevane-backups/levl2131-20300102-030405-678-2.dat"], first)

        # The file changed in the folder since: the page asks, and a no leaves it as it is.
        changed = set_height(second, 0, 0, 7)
        self.script(FILL_PRIVATE % repr({p: base64.b64encode(d).decode() for p, d in
                                         dict(on_disk, **{"levels/" + LEVEL_NAME: changed}).items()})
                    .replace("'", '"'))
        self.dab(42, 52)
        self.wait_steps(3)
        self.click("save")
        self.browser.wait_for(lambda s: self.script("!document.getElementById('save-question').hidden"),
                              "the question")
        self.assertIn("has changed in your folder", self.text("save-question-text"))
        self.click("save-cancel")
        self.browser.wait_for(lambda s: s["editSaid"].startswith("Not saved"), "no save")
        self.assertEqual(self.private_files()["levels/" + LEVEL_NAME], changed)
        self.click("save")
        self.browser.wait_for(lambda s: self.script("!document.getElementById('save-question').hidden"),
                              "the question again")
        self.click("save-replace")
        self.browser.wait_for(lambda s: s["editSaid"].startswith("Saved in your folder"), "the third save")
        on_disk = self.private_files()
        self.assertEqual(on_disk["levels/" + LEVEL_NAME], self.raised(second, 42, 52))
        kept = [on_disk[p] for p in on_disk if p.startswith("brevane-backups/")]
        self.assertEqual(len(kept), 3)
        self.assertIn(changed, kept)
        self.assertIn(original, kept)

    def test_without_the_api_save_downloads(self):
        hidden = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": HIDE_THE_API})
        try:
            folder, original = self.open_set()
            self.assertTrue(self.script("document.getElementById('open-folder-line').hidden"))
            self.brush("raise", radius=0, strength=300, falloff="constant")
            self.dab(40, 52)
            self.wait_steps(1)
            self.assert_saved(folder, self.raised(original, 40, 52))
            self.assertEqual(self.text("edit-state"), DOWNLOADED)
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                        {"identifier": hidden["identifier"]})

    def test_a_reload_offers_the_edits_back(self):
        self.reload_offers_the_edits_back(self.driver.refresh)
        # Saved, they are offered no more.
        self.driver.refresh()
        self.browser.wait_for(lambda s: s["kept"] is None, "a new page")
        time.sleep(0.3)
        self.assertTrue(self.script("document.getElementById('restore-offer').hidden"))

    def test_edits_brought_back_carry_over_to_the_folder_given_again(self):
        folder, original = self.open_set()
        self.brush("raise", radius=0, strength=300, falloff="constant")
        self.dab(40, 52)
        self.browser.wait_for(lambda s: s["kept"] is not None and s["kept"]["position"] == 1, "the kept edits")
        self.driver.refresh()
        self.browser.wait_for(lambda s: self.script("!document.getElementById('restore-offer').hidden"), "the offer")
        self.click("restore")
        self.browser.wait_for(lambda s: s["editing"] and s["editPosition"] == 1, "the edits")
        self.assertIn("open it again", self.text("edit-state"))
        self.pick(folder)
        self.browser.wait_for(lambda s: s["editing"] and s["editSaid"].startswith("The edits carry over"),
                              "the edits in the folder's level")
        self.assertEqual(self.browser.state()["editPosition"], 1)
        self.assert_saved(folder, self.raised(original, 40, 52))


class KeysTest(EditorCase):
    def pressed_tool(self):
        return self.script("document.querySelector('#tool-buttons [aria-pressed=\"true\"]').id")

    def transform(self):
        return self.script("document.getElementById('canvas').style.transform")

    def test_keys_escape_zoom_and_pan(self):
        folder, original = self.open_set()
        self.assertEqual(self.active_id(), "canvas")
        for key, name in [("l", "lower"), ("F", "flatten"), ("s", "smooth"), ("n", "noise"), ("h", "set"),
                          ("p", "place"), ("v", "select"), ("r", "raise")]:
            self.keys(key)
            self.assertEqual(self.pressed_tool(), "tool-" + name, key)
        self.fill("brush-radius", "3")
        self.click("undo")  # a button has the focus now, not the map: the editor hears no key
        self.keys("l", "]")
        self.assertEqual(self.pressed_tool(), "tool-raise")
        self.focus_map()
        self.keys("]", "]", "[")
        self.assertEqual(self.script("document.getElementById('brush-radius').value"), "4")

        # Escape takes a stroke back whole: no step, the map as it was.
        self.brush("raise", radius=2, strength=100, falloff="constant")
        self.map_actions([("move", 6 * 30 + 3, 6 * 30 + 3), ("down", 0), ("move", 6 * 34 + 3, 6 * 30 + 3),
                          ("press", "Escape"), ("move", 6 * 36 + 3, 6 * 30 + 3), ("up", 0)])
        self.assertEqual(self.browser.state()["editSteps"], 0)
        self.assert_map_is(folder, original)
        # Escape drops a selection, and otherwise does nothing here.
        self.click("tool-select")
        self.click_map(3 * 100 + 1, 3 * 60 + 1)
        self.browser.wait_for(lambda s: s["editSelected"] == 1, "a selection")
        self.keys("Escape")
        self.browser.wait_for(lambda s: s["editSelected"] == 0, "no selection")
        self.keys("Escape")
        state = self.browser.state()
        self.assertTrue(state["editing"])
        self.assertEqual(state["editSteps"], 0)

        # The wheel zooms by whole factors about the pointer; the map's own pixels stay the level's.
        self.click("tool-raise")
        self.fill("brush-radius", "0")
        self.map_actions([("wheel", 0, 0, -100), ("wheel", 0, 0, -100)])
        self.browser.wait_for(lambda s: s["zoom"] == 3, "zoom 3")
        self.assertEqual(self.transform(), "translate(0px, 0px) scale(3)")
        self.assert_map_is(folder, original)
        # From zoom 2 the overlay has a grid: at zoom 3 a line along every 18th screen column.
        grid = self.overlay()
        self.assertEqual([grid[4 * (768 * 705 + x) + 3] for x in (359, 360, 361, 369)], [0, 64, 0, 0])
        # At zoom 3 a cell is 18 screen pixels: this click is cell (10, 12).
        self.click_map(18 * 10 + 9, 18 * 12 + 9)
        self.wait_steps(1)
        self.assertEqual(set(heights_changed(original, self.saved_level())), {(10, 12)})
        # Space held with a drag pans, and so does the middle button.
        self.focus_map()
        self.drag((400, 400), (300, 350), hold=(" ",))
        self.assertEqual(self.transform(), "translate(-100px, -50px) scale(3)")
        self.drag((300, 300), (310, 300), button=1)
        self.assertEqual(self.transform(), "translate(-90px, -50px) scale(3)")
        # Screen (9, 9) is now map pixel ((9 + 90) / 3, (9 + 50) / 3): cell (5, 3).
        self.click_map(9, 9)
        self.wait_steps(2)
        self.assertEqual(set(heights_changed(original, self.saved_level())), {(10, 12), (5, 3)})
        self.map_actions([("wheel", 400, 400, 100)] * 3)
        self.browser.wait_for(lambda s: s["zoom"] == 1, "zoom 1")
        self.assertEqual(self.transform(), "")
        self.assert_map_is(folder, self.saved_level())
        self.assertEqual(self.overlay()[4 * (768 * 705 + 360) + 3], 0)

    def test_after_leaving_the_editor_the_page_has_its_keys(self):
        folder, original = self.open_set()
        self.brush("raise", radius=0, strength=300, falloff="constant")
        self.dab(40, 52)
        self.wait_steps(1)
        runs = self.browser.state()["runs"]
        self.click("edit")
        state = self.browser.wait_for(lambda s: not s["editing"] and s["runs"] > runs and s["frames"] >= 2,
                                      "the viewer again")
        self.assertFalse(state["ended"])
        # The viewer runs the level as edited.
        self.assert_map_is(folder, set_height(original, 40, 52, height(original, 40, 52) + 300))
        self.assertEqual(self.active_id(), "canvas")
        self.keys("Tab")
        self.assertNotEqual(self.active_id(), "canvas")
        self.keys("Escape")
        self.assertFalse(self.wait_for_frames(self.browser.state()["frames"] + 2)["ended"])
        self.click("canvas")  # the viewer's map: a click edits nothing
        self.keys("l", "Escape")
        self.assertEqual(self.browser.wait_for(lambda s: s["ended"], "the end")["status"], 1)
        self.assertEqual(self.pressed_tool(), "tool-raise")
        # Back in the editor, the edits are where they were.
        self.click("edit")
        self.browser.wait_for(lambda s: s["editing"], "the editor again")
        self.assertEqual(self.browser.state()["editPosition"], 1)


class PanelsTest(EditorCase):
    def items(self, list_id):
        return self.script("[...document.querySelectorAll('#%s li')].map((item) => item.innerText)" % list_id)

    def test_checks_counts_and_readout(self):
        level = editor_level()
        level.heights[10][10] = 0
        level.records.update({12: (0, 1, 0, 20, 21), 13: (1, 1, 2, 90, 90), 14: (1, 2, 1, 90, 90),
                              4: (7, 2, 3, 60, 200), 30: (2, 1, 9, 44, 44)})
        folder, original = self.open_set(level)
        with tempfile.TemporaryDirectory(prefix="brevane-editor-check-") as temp:
            path = os.path.join(temp, LEVEL_NAME)
            with open(path, "wb") as out:
                out.write(original)
            lines = tool("level", "check", path).stdout.splitlines()
        # Records 0 and 12 on water, 13 and 14 on one place; owner 3, whose one
        # unit became a building, is no player of the level unless named.
        self.assertEqual(len(lines), 3, lines)
        self.assertEqual(self.items("checks"), lines)
        self.driver.find_element("css selector", "#checks button").click()
        picture = self.overlay()
        at = 4 * ((3 * 20 + 2) * 768 + 3 * 20 + 2 + 12)  # on the ring round record 0, on water
        r, g, b, a = picture[at:at + 4]
        self.assertTrue(r > 200 and 90 < g < 190 and b < 80 and a > 200, (r, g, b, a))

        units, buildings = [0] * 5, [0] * 5
        for model, kind, owner, x, z in level.records.values():
            (units if kind == 1 else buildings)[min(owner, 4)] += 1
        rows = self.script("[...document.querySelectorAll('#counts tr')].map((row) => "
                           "[...row.cells].slice(0, 3).map((cell) => cell.innerText))")
        self.assertEqual(rows, [["owner %d" % o if o < 4 else "other owners", str(units[o]), str(buildings[o])]
                                for o in range(5)])
        swatches = self.script("[...document.querySelectorAll('#counts .swatch')].map((s) => s.dataset.rgb)")
        self.assertEqual(swatches, [",".join(map(str, PALETTE[entry])) for entry in dataset.OWNER_ENTRIES])

        self.map_actions([("move", 6 * 50 + 2, 6 * 30 + 4)])
        self.assertEqual(self.text("readout"), "Cell 50, 30: height %d. unit of owner 1, model 4, at 100, 60 "
                         "(record 1)." % height(original, 50, 30))

    def test_compare_marks_what_level_diff_marks(self):
        other = set_height(editor_level().file(), 3, 4, 5)
        folder, original = self.open_set(others={"levl2132.dat": other})
        self.brush("raise", radius=1, strength=40, falloff="constant")
        self.dab(40, 52)
        self.click("tool-select")
        self.click_map(3 * 180 + 1, 3 * 30 + 1)
        self.drag((3 * 180 + 1, 3 * 30 + 1), (3 * 170 + 1, 3 * 36 + 1))
        self.keys("Escape")
        self.wait_steps(2)
        edited = self.saved_level()
        self.pointer_away()
        self.select("compare", "folder")
        self.browser.wait_for(lambda s: self.text("compare-state").startswith("Against"), "the comparison")
        with tempfile.TemporaryDirectory(prefix="brevane-editor-diff-") as temp:
            a, b = os.path.join(temp, "a.dat"), os.path.join(temp, "b.dat")
            for path, data in [(a, original), (b, edited)]:
                with open(path, "wb") as out:
                    out.write(data)
            picture = os.path.join(temp, "diff.png")
            result = tool("level", "diff", a, b, "-o", picture, "--palette", os.path.join(folder, "data", "pal0-c.dat"))
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertEqual(self.items("compare-lines"), result.stdout.splitlines())
            with open(picture, "rb") as f:
                rows = [bytes(row) for row in png.Reader(file=f).asRGB8()[2]]
            maps = {"a": rendered(folder, a), "b": rendered(folder, b)}
        # Where the tool's picture differs from the map, its marks: B's first, then A's.
        expected = {}
        for side, left in [("b", 768 + 8), ("a", 0)]:
            plain = maps[side]
            for y in range(768):
                row = rows[y]
                for x in range(768):
                    mark = row[3 * (left + x):3 * (left + x) + 3]
                    if mark != plain[3 * (y * 768 + x):3 * (y * 768 + x) + 3]:
                        expected.setdefault((x, y), tuple(mark))
        self.assertTrue(expected)
        colours = set(expected.values())
        overlay = self.overlay()
        found = {}
        for i in range(768 * 768):
            r, g, b, a = overlay[4 * i:4 * i + 4]
            if a == 255 and (r, g, b) in colours:
                found[(i % 768, i // 768)] = (r, g, b)
        self.assertEqual(found, expected)

        # Another level of the set, as level diff compares them.
        self.select("compare", "levels/levl2132.dat")
        self.browser.wait_for(lambda s: self.text("compare-state").startswith("Against levels/levl2132.dat"),
                              "the other comparison")
        with tempfile.TemporaryDirectory(prefix="brevane-editor-diff-") as temp:
            a, b = os.path.join(temp, "a.dat"), os.path.join(temp, "b.dat")
            for path, data in [(a, other), (b, edited)]:
                with open(path, "wb") as out:
                    out.write(data)
            self.assertEqual(self.items("compare-lines"), tool("level", "diff", a, b).stdout.splitlines())


if __name__ == "__main__":
    unittest.main()
