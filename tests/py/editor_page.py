"""What the editor tests of both browsers share: a data set written by the
test, a level's heights and records read from its format, what a person does
in the editor (the mouse and keys over the map, the controls) and the check
that the map is brevane-tool render's picture of the level as it would be
saved. Mixed into a page case of either browser, which gives the real events
(map_actions, click, fill, select) and the downloads (downloaded)."""

import base64
import json
import os
import random
import statistics
import struct
import subprocess
import tempfile

import dataset
from page import rendered, tool
from xsession import BUILD

CELL = 6  # pixels to a cell's side at zoom 1
LEVEL_NAME = "levl2131.dat"
# Owner colours no height shade takes, so that every unit shows.
PALETTE = {220: (200, 30, 30), 244: (30, 60, 220), 236: (30, 200, 60), 228: (230, 210, 20), 180: (170, 30, 170)}
FREE = [6, 7, 9, 10]  # the first records of kind 0 in the level below, in record order
# What the page says of the level it downloads: where the file goes, and the name a second download may take.
DOWNLOADED = ("Downloaded levl2131.dat: it belongs in levels/levl2131.dat of the data folder. A second download of "
              "it may arrive as levl2131(1).dat, the browser's name for it: rename it levl2131.dat.")


def editor_level():
    """Heights of 300 to 499 (in the shaded range, far from both ends, so no
    edit below clips) that are nowhere a plane (a plane's neighbours smooth
    to itself), units of owners 0 to 3 and a building."""
    level = dataset.Level()
    for z in range(128):
        for x in range(128):
            level.heights[z][x] = 300 + (x * x + 3 * z * z + x * z) % 200
    level.records = {0: (3, 1, 0, 20, 20), 1: (4, 1, 1, 100, 60), 2: (5, 1, 1, 104, 62), 3: (6, 1, 2, 180, 30),
                     4: (7, 1, 3, 60, 200), 5: (1, 2, 0, 200, 120), 8: (2, 1, 1, 150, 150)}
    return level


def editor_data_set(folder, level=None):
    """The data set of the editor tests; gives its level file's bytes."""
    data = (level or editor_level()).file()
    dataset.write(folder, "levels/" + LEVEL_NAME, data)
    dataset.write(folder, "data/pal0-c.dat", dataset.palette_file(PALETTE))
    dataset.write(folder, "data/hfx0-0.dat", dataset.sprite_bank([(2, 1, b"\x02\x05\x06\x00")]))
    dataset.write(folder, "data/hspr0-0.dat", dataset.sprite_bank([(3, 2, b"\x01\x07\x00\xFE\x01\x08\x00")]))
    dataset.write(folder, "language/lang00.dat", dataset.utf16_strings(["Brevane", "editor"]))
    return data


def height(data, x, z):
    return struct.unpack_from("<H", data, 2 * (z * 128 + x))[0]


def heights_changed(a, b):
    """(x, z) -> (height in a, height in b) of every cell that differs."""
    return {(x, z): (height(a, x, z), height(b, x, z)) for z in range(128) for x in range(128)
            if height(a, x, z) != height(b, x, z)}


def record(data, k):
    at = dataset.RECORDS_AT + dataset.RECORD_BYTES * k
    return data[at:at + dataset.RECORD_BYTES]


def fields(data, k):
    """(model, kind, owner, x, z) of record k, the model signed."""
    r = record(data, k)
    return (struct.unpack("b", r[0:1])[0], r[1], r[2], r[4], r[6])


def outside_heights(a, b):
    """The bytes of b that differ from a's outside the heights, by offset."""
    return [i for i in range(2 * 128 * 128, max(len(a), len(b))) if a[i:i + 1] != b[i:i + 1]]


def divide_rounded(a, b):
    """a / b to the nearest whole number, halves away from zero."""
    return (a + b // 2) // b if a >= 0 else -((-a + b // 2) // b)


def disc(cx, cz, radius):
    """The cells a dab of this radius touches round (cx, cz), inside the map."""
    return {(cx + dx, cz + dz) for dz in range(-radius, radius + 1) for dx in range(-radius, radius + 1)
            if dx * dx + dz * dz <= radius * radius and 0 <= cx + dx < 128 and 0 <= cz + dz < 128}


def render_of(folder, data):
    """brevane-tool render --level's picture of the level file data, with folder's palette."""
    with tempfile.TemporaryDirectory(prefix="brevane-editor-level-") as temp:
        path = os.path.join(temp, LEVEL_NAME)
        with open(path, "wb") as out:
            out.write(data)
        return rendered(folder, path)


class EditorCases:
    """What a person does in the editor, and the checks, in either browser."""

    # Doing.

    def enter_editor(self):
        self.click("edit")
        return self.browser.wait_for(lambda s: s["editing"], "the editor")

    def brush(self, name, radius=None, strength=None, falloff=None, height=None, symmetry="none"):
        self.click("tool-" + name)
        if radius is not None:
            self.fill("brush-radius", str(radius))
        if strength is not None:
            self.fill("brush-strength", str(strength))
        if falloff is not None:
            self.select("brush-falloff", falloff)
        if height is not None:
            self.fill("brush-height", str(height))
        self.select("symmetry", symmetry)

    def click_map(self, x, y, hold=()):
        """A click at map pixel (x, y), the keys hold held."""
        self.map_actions([("key_down", key) for key in hold] + [("move", x, y), ("down", 0), ("up", 0)] +
                         [("key_up", key) for key in hold])

    def dab(self, cx, cz, hold=()):
        self.click_map(CELL * cx + 3, CELL * cz + 3, hold)

    def stroke(self, cells, pause=0):
        """One press, a drag through the cells and a release; pause: seconds between moves."""
        (x, z), rest = cells[0], cells[1:]
        steps = [("move", CELL * x + 3, CELL * z + 3), ("down", 0)]
        for cx, cz in rest:
            steps += [("pause", pause), ("move", CELL * cx + 3, CELL * cz + 3)] if pause else \
                [("move", CELL * cx + 3, CELL * cz + 3)]
        self.map_actions(steps + [("up", 0)])

    def drag(self, start, end, button=0, hold=()):
        """A press at map pixel start, a drag to end in four moves, a release."""
        steps = [("key_down", key) for key in hold] + [("move", *start), ("down", button)]
        for i in range(1, 5):
            steps.append(("move", start[0] + (end[0] - start[0]) * i // 4, start[1] + (end[1] - start[1]) * i // 4))
        self.map_actions(steps + [("up", button)] + [("key_up", key) for key in hold])

    def focus_map(self):
        """The map focused by a click of the middle button, which edits
        nothing; where the browser's driver cannot let that button go
        (MIDDLE_BUTTON_STICKS), as a person gives the focus back with the
        keys: the key list opened and closed with Escape, which hands the
        focus to the map."""
        if not getattr(self, "MIDDLE_BUTTON_STICKS", False):
            self.map_actions([("move", 400, 400), ("down", 1), ("up", 1)])
            return
        self.click("show-keys")
        self.browser.wait_for(lambda s: self.script("document.getElementById('key-list').open"), "the key list")
        self.keys("Escape")
        self.browser.wait_for(lambda s: self.script("document.activeElement.id") == "canvas", "the map's focus")

    def keys(self, *keys, hold=()):
        """Key presses to whatever has the focus, the keys hold held."""
        self.map_actions([("key_down", key) for key in hold] + [("press", key) for key in keys] +
                         [("key_up", key) for key in reversed(hold)])

    def pointer_away(self):
        """The pointer off the map, so that no brush ring shows."""
        self.map_actions([("move", 780, 400)])

    def wait_steps(self, position, steps=None):
        return self.browser.wait_for(
            lambda s: s["editPosition"] == position and (steps is None or s["editSteps"] == steps),
            "%d steps applied" % position)

    def saved_level(self):
        """What #save gives: a download where the page cannot write into the folder."""
        self.click("save")
        return self.downloaded(LEVEL_NAME)

    # Checking.

    def kept(self, kept_id):
        """What IndexedDB keeps of a level's edits, read from the database as
        its stores lay it out (HACKING's table): { lines, applied (the script
        of the steps up to the kept position), steps, position, saved, path,
        folder, baseLength }. Read without the page's modules, so that the
        page as one file is read alike."""
        return self.script("""(async (id) => {
          const got = (request) => new Promise((resolve, reject) => {
            request.onsuccess = () => resolve(request.result);
            request.onerror = () => reject(request.error);
          });
          const db = await got(indexedDB.open('brevane'));
          try {
            const t = db.transaction(['kept-levels', 'kept-heads', 'kept-steps'], 'readonly');
            const steps = t.objectStore('kept-steps');
            const range = IDBKeyRange.bound([id, -Infinity], [id, Infinity]);
            const [level, head, lines, keys] = await Promise.all([got(t.objectStore('kept-levels').get(id)),
              got(t.objectStore('kept-heads').get(id)), got(steps.getAll(range)), got(steps.getAllKeys(range))]);
            if (!level || !head) return null;
            return { lines, applied: lines.filter((_, i) => keys[i][1] <= head.position).join(''),
              steps: head.steps, position: head.position, saved: head.saved, path: head.path, folder: head.folder,
              baseLength: level.base.length };
          } finally {
            db.close();
          }
        })(%s)""" % json.dumps(kept_id))

    def assert_map_is(self, folder, data):
        """The canvas is what brevane-tool render --level draws for the level file data with folder's palette."""
        self.assertIsNone(dataset.first_difference(self.canvas(), render_of(folder, data)))

    def assert_saved(self, folder, expected):
        """#save's level holds exactly expected, and the map shows it."""
        data = self.saved_level()
        self.assertEqual(len(data), len(expected))
        self.assertEqual(heights_changed(expected, data), {})
        self.assertEqual(outside_heights(expected, data), [])
        self.assert_map_is(folder, data)
        return data

    def replay(self, start, script):
        """brevane-tool level edit's bytes for script on the level file start."""
        with tempfile.TemporaryDirectory(prefix="brevane-editor-replay-") as temp:
            level = os.path.join(temp, "start.dat")
            with open(level, "wb") as out:
                out.write(start)
            with open(os.path.join(temp, "edit.txt"), "wb") as out:
                out.write(script)
            result = tool("level", "edit", level, "--script", os.path.join(temp, "edit.txt"), "-o",
                          os.path.join(temp, "new.dat"))
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(os.path.join(temp, "new.dat"), "rb") as new:
                return new.read()

    # The cases both browsers run.

    def dab_place_undo_redo(self):
        """A raise of radius 0, strength 300, falloff constant at cell (40, 52)
        changes that cell by 300 and nothing else; a unit placed takes the first
        free record; undo and redo go back and forth; every map is the render
        of the level as #save gives it."""
        folder = os.path.join(self.temp.name, "set")
        original = editor_data_set(folder)
        self.open()
        shown = self.pick(folder)
        self.wait_for_frames()
        self.enter_editor()
        self.assert_map_is(shown, original)
        self.brush("raise", radius=0, strength=300, falloff="constant")
        self.dab(40, 52)
        self.wait_steps(1)
        raised = self.assert_saved(shown, original[:2 * (52 * 128 + 40)] +
                                   struct.pack("<H", height(original, 40, 52) + 300) +
                                   original[2 * (52 * 128 + 40) + 2:])
        self.click("tool-place")
        self.select("place-kind", "unit")
        self.fill("place-owner", "1")
        self.fill("place-model", "-7")
        self.click_map(3 * 70 + 1, 3 * 90 + 2)
        self.wait_steps(2)
        placed = self.saved_level()
        self.assertEqual(heights_changed(raised, placed), {})
        changed = [i for i in range(len(raised)) if raised[i] != placed[i]]
        at = dataset.RECORDS_AT + dataset.RECORD_BYTES * FREE[0]
        self.assertTrue(all(at <= i < at + dataset.RECORD_BYTES for i in changed), changed)
        self.assertEqual(fields(placed, FREE[0]), (-7, 1, 1, 70, 90))
        self.assertEqual(record(placed, FREE[0])[7:], bytes(48))
        self.assert_map_is(shown, placed)
        self.focus_map()
        self.keys("z", hold=("Control",))
        self.wait_steps(1, 2)
        self.assert_saved(shown, raised)
        self.focus_map()
        self.keys("z", hold=("Control", "Shift"))
        self.wait_steps(2, 2)
        self.assert_saved(shown, placed)
        return shown, original, placed

    def reload_offers_the_edits_back(self, reload):
        """Edits kept as they are made come back after a reload, as the same level."""
        shown, original, placed = self.dab_place_undo_redo()
        self.click("tool-raise")
        self.dab(10, 100)
        self.wait_steps(3)
        edited = self.saved_level()
        self.dab(11, 100)  # a step after the last save: the edits are not all saved
        self.wait_steps(4)
        state = self.browser.wait_for(lambda s: s["kept"] is not None and s["kept"]["position"] == 4, "the kept edits")
        script = self.kept(state["kept"]["id"])["applied"]
        reload()
        self.browser.wait_for(lambda s: self.script("!document.getElementById('restore-offer').hidden"), "the offer")
        self.assertIn("Edits to levels/" + LEVEL_NAME, self.script("document.getElementById('restore-text').innerText"))
        self.click("restore")
        self.wait_steps(4, 4)
        at = 2 * (100 * 128 + 11)
        expected = edited[:at] + struct.pack("<H", height(edited, 11, 100) + 300) + edited[at + 2:]
        self.assert_saved(shown, expected)
        self.assertEqual(self.replay(original, script.encode()), expected)
        return expected

    def drop_everything_kept(self):
        """Nothing kept from an earlier case: each offered record dropped through the page's own records."""
        self.script("import('./edit_keep.js').then(async (m) => { for (const h of await m.listKept()) "
                    "await m.dropKept(h.id); })")

    def offer_items(self):
        """The offer's items: (text, button ids) each, the newest first."""
        return self.script("document.getElementById('restore-offer').hidden ? [] : "
                           "[...document.querySelectorAll('#restore-text li')].map((item) => "
                           "[item.querySelector('span').innerText, [...item.querySelectorAll('button')]"
                           ".map((b) => b.id)])")

    def wait_offer_of(self, count):
        self.browser.wait_for(lambda s: len(self.offer_items()) == count, "an offer of %d levels" % count)
        return self.offer_items()

    def each_level_offered_on_its_own(self, reload):
        """Edits kept on two levels are both offered after a reload, each with
        the steps the file last saved lacks (undone steps among them) and the
        time of its last step, and each is brought back or discarded on its own."""
        folder = os.path.join(self.temp.name, "set")
        original = editor_data_set(folder)
        second = bytearray(original)
        struct.pack_into("<H", second, 0, 1234)
        dataset.write(folder, "levels/levl2132.dat", bytes(second))
        self.open()
        self.drop_everything_kept()
        shown = self.pick(folder)
        self.wait_for_frames()
        self.enter_editor()
        self.brush("raise", radius=0, strength=300, falloff="constant")
        for n, x in enumerate(range(40, 45), 1):
            self.dab(x, 52)
            self.wait_steps(n)
            if n == 3:
                self.saved_level()
        expected = original
        for x in range(40, 45):
            at = 2 * (52 * 128 + x)
            expected = expected[:at] + struct.pack("<H", height(expected, x, 52) + 300) + expected[at + 2:]
        self.browser.wait_for(lambda s: s["kept"] is not None and s["kept"]["position"] == 5, "five steps kept")
        # The other level: two steps, saved, one undone: one step the file holds is not in the level as edited.
        self.click("edit")
        self.browser.wait_for(lambda s: not s["editing"], "the viewer")
        self.choose_level("levels/levl2132.dat")
        self.enter_editor()
        self.dab(1, 1)
        self.dab(2, 1)
        self.wait_steps(2)
        self.click("save")
        self.downloaded("levl2132.dat")
        self.click("undo")
        self.browser.wait_for(lambda s: s["kept"] is not None and s["kept"]["position"] == 1 and
                              s["kept"]["unsaved"] == 1, "the undo kept")
        reload()
        items = self.wait_offer_of(2)
        for (text, buttons), path, steps in zip(items, ["levels/levl2132.dat", "levels/levl2131.dat"],
                                                ["1 step", "2 steps"]):
            self.assertTrue(text.startswith("Edits to " + path), items)
            self.assertIn(": %s not saved, the last at " % steps, text)
            self.assertRegex(text, r"the last at .*\d.*\.$")
        self.assertEqual([buttons for _, buttons in items], [["restore", "discard"], ["restore-1", "discard-1"]])
        # The older one alone comes back; the other is still offered.
        self.click("restore-1")
        self.browser.wait_for(lambda s: s["editing"] and s["editPosition"] == 5 and s["editSteps"] == 5,
                              "levl2131.dat's five steps")
        self.assertEqual(self.saved_level(), expected)
        items = self.wait_offer_of(1)
        self.assertTrue(items[0][0].startswith("Edits to levels/levl2132.dat"), items)
        self.click("discard")
        self.wait_offer_of(0)
        # After the next reload: the one brought back is offered again (all saved now), the one discarded not.
        self.dab(50, 60)
        self.browser.wait_for(lambda s: s["kept"] is not None and s["kept"]["position"] == 6, "a sixth step kept")
        reload()
        items = self.wait_offer_of(1)
        self.assertTrue(items[0][0].startswith("Edits to levels/levl2131.dat"), items)
        self.assertIn(": 1 step not saved", items[0][0])
        return shown

    def refused_level_is_not_saved(self, reload):
        """Kept edits of a level over 64 MiB (the page of before kept them so,
        with the whole script) are brought back, but neither saved nor
        downloaded, with the reason the tool gives."""
        self.open()
        self.drop_everything_kept()
        start = editor_level().file()
        self.script("""import('./idb.js').then(async (m) => {
          const base = new Uint8Array(67108865);
          base.set(Uint8Array.from(atob(%s), (c) => c.charCodeAt(0)));
          const db = await m.openDatabase();
          const t = db.transaction(m.EDITS, 'readwrite');
          t.objectStore(m.EDITS).put({ key: 'set\\nlevels/levl2131.dat', folder: 'set', path: 'levels/levl2131.dat',
            name: 'levl2131.dat', base, palette: null, script: 'raise 1 1 radius 0 strength 5\\n', savedScript: '',
            steps: 1, time: Date.now() }, 'set\\nlevels/levl2131.dat');
          await m.finished(t);
          db.close();
        })""" % json.dumps(base64.b64encode(start).decode()))
        reload()
        self.wait_offer_of(1)
        self.click("restore")
        self.browser.wait_for(lambda s: s["editing"] and s["editPosition"] == 1, "the edits back")
        for button in ["save", "download"]:
            self.click(button)
            self.browser.wait_for(lambda s: s["editSaid"] == LEVEL_NAME + " was not downloaded: it would be "
                                  "67108865 bytes, more than the 67108864 a data file may hold.", "the refusal")
            self.script("window.brevane.editSaid = ''")
        # The one download after them is the script's: no level came before it.
        self.click("script")
        self.assertEqual(self.downloaded("levl2131-edit.txt"), b"raise 1 1 radius 0 strength 5 falloff constant\n")

    def partly_redrawn_map_is_whole(self):
        """After random strokes of every brush and symmetry, a unit placed
        among them and one deleted, undo and redo, the map the dabs drew part
        by part is the map drawn again whole, and render --level's picture of
        the level as #save gives it."""
        folder = os.path.join(self.temp.name, "set")
        editor_data_set(folder)
        self.open()
        shown = self.pick(folder)
        self.wait_for_frames()
        self.enter_editor()
        rng = random.Random(31)
        steps = 0

        def check(what):
            partly = self.canvas()
            self.script("window.brevane.redrawMap()")
            whole = self.canvas()
            self.assertIsNone(dataset.first_difference(partly, whole), what)
            self.assertIsNone(dataset.first_difference(partly, render_of(shown, self.saved_level())), what)

        # Smoothing before any flattening, so that it has no plane to smooth.
        brushes = ["raise", "smooth", "lower", "noise", "flatten", "set"]
        for n, symmetry in enumerate(["none", "four", "lr", "half", "tb", "none"]):
            # Under the units of the level (at 20,20 and round 100,60, object coordinates) and anywhere.
            start = rng.choice([(10, 10), (50, 30), (rng.randrange(128), rng.randrange(128))])
            strength = rng.choice([40, 90] if brushes[n] == "smooth" else [40, 700, 3000])
            self.brush(brushes[n], radius=rng.randrange(1, 6), strength=None if brushes[n] == "set" else strength,
                       falloff=None if brushes[n] == "set" else rng.choice(["constant", "linear", "smooth"]),
                       height=rng.randrange(0, 1200) if brushes[n] in ("flatten", "set") else None,
                       symmetry=symmetry)
            cells = [start]
            for _ in range(rng.randrange(3, 9)):
                x, z = cells[-1]
                cells.append((min(127, max(0, x + rng.randrange(-3, 4))), min(127, max(0, z + rng.randrange(-3, 4)))))
            self.stroke(cells)
            steps += 1
            self.wait_steps(steps)
            # A dab that always changes something, where the stroke ended.
            self.brush(["lower", "raise"][n % 2], radius=rng.randrange(0, 4), strength=300, symmetry="none")
            self.dab(*cells[-1])
            steps += 1
            self.wait_steps(steps)
        check("after the strokes")
        self.click("tool-place")
        self.select("place-kind", "unit")
        self.fill("place-owner", "2")
        self.click_map(3 * 21 + 1, 3 * 21 + 1)  # over the unit at 20,20
        steps += 1
        self.wait_steps(steps)
        self.click("tool-select")
        self.click_map(3 * 100 + 1, 3 * 60 + 1)
        self.browser.wait_for(lambda s: s["editSelected"] == 1, "a unit selected")
        self.focus_map()
        self.keys("Delete")
        steps += 1
        self.wait_steps(steps)
        check("after a placement and a deletion")
        self.focus_map()
        self.keys("z", "z", "z", hold=("Control",))
        self.wait_steps(steps - 3, steps)
        check("after undo")
        self.focus_map()
        self.keys("z", "z", hold=("Control", "Shift"))
        self.wait_steps(steps - 1, steps)
        check("after redo")

    def dab_timing(self):
        """Prints the time from a dab's mouse event, and from its handler, to
        the redrawn map, the medians over a stroke of 40 dabs, beside the
        native build's drawing of the same map in the same run, and their
        ratios."""
        folder = os.path.join(self.temp.name, "set")
        editor_data_set(folder)
        self.open()
        shown = self.pick(folder)
        self.wait_for_frames()
        self.enter_editor()
        self.brush("raise", radius=3, strength=20, falloff="smooth")
        cells = [(20 + i, 40 + i // 2) for i in range(40)]
        # Moves as a hand makes them, a few display frames apart, not queued behind each other.
        self.stroke(cells, pause=0.05)
        state = self.wait_steps(1)
        times = state["dabMs"][-len(cells):]
        work = statistics.median(state["dabWorkMs"][-len(cells):])
        data = self.saved_level()
        with tempfile.TemporaryDirectory(prefix="brevane-editor-timing-") as temp:
            level = os.path.join(temp, LEVEL_NAME)
            with open(level, "wb") as out:
                out.write(data)
            native = float(subprocess.run([os.path.join(BUILD, "brevane-draw-timing"), level,
                                           os.path.join(shown, "data", "pal0-c.dat")],
                                          capture_output=True, text=True, check=True).stdout)
        page = statistics.median(times)
        print("%s: a dab from the mouse event to the redrawn map %.1f ms (median of %d; a display frame is "
              "16.7 ms), from its handler %.1f ms; the native drawing of the same map %.1f ms: %.2f and %.2f "
              "times" % (self.browser.name(), page, len(times), work, native, page / native, work / native))
        self.assertEqual(len(times), len(cells))
