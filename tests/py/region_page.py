"""Pieces and balance in the editor, as both browsers' suites try them, with
real mouse and key events: a box of cells copied in one level and pasted
in another, a paste turned and mirrored with R and M, fill and the limit
through the controls, a piece file pasted and saved, the analysis panel
and its overlay. Each saved level is held against brevane-tool level edit
of the page's own script and of a script written here with the same
operations, and against the cells and records worked out from the piece's
definition (HACKING's "Pieces, fills and the limit"); the analysis against
brevane-tool level analyse and its -o picture. Mixed into a page case of
either browser after EditorCases, which give the real events and the
downloads."""

import os
import statistics
import tempfile

import png

import dataset
from editor_page import CELL, FREE, LEVEL_NAME, editor_data_set, editor_level, fields, height, heights_changed
from page import opaque_rgb, png_rgba, tool

OTHER_NAME = "levl2133.dat"


def other_level():
    """The editor tests' level with other heights (900 + x + 2z), its records as they are."""
    level = editor_level()
    for z in range(128):
        for x in range(128):
            level.heights[z][x] = 900 + x + 2 * z
    return level


def piece_of(level_data, box):
    """brevane-tool level copy's piece file of the box (x0, z0, x1, z1) of the level file's bytes."""
    with tempfile.TemporaryDirectory(prefix="brevane-region-copy-") as temp:
        path = os.path.join(temp, "level.dat")
        with open(path, "wb") as out:
            out.write(level_data)
        result = tool("level", "copy", path, "--box", *map(str, box), "-o", os.path.join(temp, "p.piece"))
        assert result.returncode == 0, result.stderr
        with open(os.path.join(temp, "p.piece"), "rb") as piece:
            return piece.read()


def analyse(level_data, folder, picture=False):
    """brevane-tool level analyse's lines of the level file's bytes, and its -o picture's r, g, b bytes."""
    with tempfile.TemporaryDirectory(prefix="brevane-region-analyse-") as temp:
        path = os.path.join(temp, "level.dat")
        with open(path, "wb") as out:
            out.write(level_data)
        out_args = ["-o", os.path.join(temp, "a.png"), "--palette", os.path.join(folder, "data", "pal0-c.dat")] \
            if picture else []
        result = tool("level", "analyse", path, *out_args)
        assert result.returncode in (0, 1), result.stderr
        rgb = None
        if picture:
            with open(os.path.join(temp, "a.png"), "rb") as f:
                rgb = opaque_rgb(png_rgba(png.Reader(bytes=f.read())), "the analysis picture")
        return result.stdout.splitlines(), rgb


class RegionCases:
    """The pieces' and the analysis's cases, in either browser."""

    def open_two_levels(self, level=None):
        """The editor tests' data set with a second level, the first in the editor; gives the folder and both."""
        folder = os.path.join(self.temp.name, "set")
        first = editor_data_set(folder, level)
        second = other_level().file()
        dataset.write(folder, "levels/" + OTHER_NAME, second)
        self.open()
        self.pick(folder)
        self.wait_for_frames()
        self.enter_editor()
        return folder, first, second

    def saved_level_named(self, name):
        self.click("save")
        return self.downloaded(name)

    def text_of(self, element_id):
        return self.script("document.getElementById('%s').innerText" % element_id)

    def give_file(self, element_id, path):
        """The file picked in the file input of that id, as a person picks it."""
        if self.driver is not None:
            self.driver.find_element("id", element_id).send_keys(path)
        else:
            self.browser.call("upload", selector="#" + element_id, files=[path])

    def said(self):
        return self.browser.state()["editSaid"]

    def wait_said(self, start):
        return self.browser.wait_for(lambda s: s["editSaid"].startswith(start), repr(start))["editSaid"]

    def box_of_cells(self, a, b):
        """The Box tool's drag from cell a to cell b, through the middle of each."""
        self.click("tool-box")
        self.drag((CELL * a[0] + 3, CELL * a[1] + 3), (CELL * b[0] + 3, CELL * b[1] + 3))

    def ctrl(self, key):
        self.keys(key, hold=("Control",))

    def paste_at(self, cell, *keys):
        """Ctrl+V, the pointer to the cell, the keys pressed there, a click."""
        at = (CELL * cell[0] + 3, CELL * cell[1] + 3)
        steps = [("key_down", "Control"), ("press", "v"), ("key_up", "Control"), ("move", at[0] - 12, at[1]),
                 ("move", *at)]
        self.map_actions(steps + [("press", key) for key in keys] + [("move", *at), ("down", 0), ("up", 0)])

    def choose(self, path, steps):
        self.select("level", path)
        self.browser.wait_for(lambda s: s["level"] == path and s["editing"] and s["editSteps"] == steps,
                              path + " in the editor")

    def page_script(self, name):
        self.click("script")
        return self.downloaded(name[:-4] + "-edit.txt")

    def assert_replays(self, start, saved, *scripts):
        """Each script, replayed by brevane-tool level edit on start, gives the saved bytes."""
        for script in scripts:
            self.assertEqual(self.replay(start, script), saved, script)

    # The cases.

    def copy_here_paste_there(self):
        """A 4 x 2 box with a unit on it copied in one level with Ctrl+C,
        the other level chosen in the level chooser, Ctrl+V, a click at
        cell (50, 60): the piece's heights and its unit land there, as
        `level edit` puts them, by the page's script and by a script of
        our own with the piece `level copy` makes."""
        folder, first, second = self.open_two_levels()
        self.focus_map()
        self.ctrl("v")
        self.assertEqual(self.said(), "Paste needs a copy first: select a box and press Ctrl+C.")
        self.box_of_cells((12, 10), (9, 9))
        self.wait_said("The box of 4 x 2 cells from 9, 9 to 12, 10")
        self.ctrl("c")
        self.wait_said("Copied 4 x 2 cells and 1 object:")
        self.assertEqual(self.browser.state()["editSteps"], 0, "a copy makes no step")
        self.choose("levels/" + OTHER_NAME, 0)
        self.paste_at((50, 60))
        self.wait_steps(1, 1)
        self.assertTrue(self.said().startswith("Pasted at 50, 60, as copied."), self.said())
        saved = self.saved_level_named(OTHER_NAME)
        # From the definition: cell (9 + i, 9 + j) of the first level at (50 + i, 60 + j); its unit (record
        # 0, at 20, 20: cell 10, 10) keeps its place in the cell and takes the first free record.
        expected = {(50 + i, 60 + j): (height(second, 50 + i, 60 + j), height(first, 9 + i, 9 + j))
                    for i in range(4) for j in range(2)}
        self.assertEqual(heights_changed(second, saved), expected)
        self.assertEqual(fields(saved, FREE[0]), (3, 1, 0, 2 * 50 + 20 - 18, 2 * 60 + 20 - 18))
        self.assertEqual(fields(saved, FREE[1]), fields(second, FREE[1]))
        with tempfile.TemporaryDirectory(prefix="brevane-region-piece-") as temp:
            piece = os.path.join(temp, "island.piece")
            with open(piece, "wb") as out:
                out.write(piece_of(first, (9, 9, 12, 10)))
            ours = ("paste %s at 50 60\n" % piece).encode()
            self.assert_replays(second, saved, self.page_script(OTHER_NAME), ours)
        self.assert_map_is(folder, saved)
        return folder, first, second

    def turned_and_mirrored(self):
        """A 3 x 2 piece pasted with R then M (a quarter turn clockwise,
        then the mirror: cell (x, z) of it at (X + z, Z + x)) and with M
        then R (the mirror, then the turn: at (X + 1 - z, Z + 2 - x)), as
        `level edit` puts them; Escape drops a paste and says so."""
        folder, first, _ = self.open_two_levels()
        self.box_of_cells((30, 40), (32, 41))
        self.ctrl("c")
        self.wait_said("Copied 3 x 2 cells")
        self.paste_at((70, 20), "r", "m")
        self.wait_steps(1, 1)
        self.assertTrue(self.said().startswith("Pasted at 70, 20, turned 90 degrees clockwise, then mirrored"),
                        self.said())
        self.paste_at((90, 20), "m", "r")
        self.wait_steps(2, 2)
        # R and M were taken by the paste: the tool is still Box.
        self.assertEqual(self.script("document.getElementById('tool-box').getAttribute('aria-pressed')"), "true")
        self.ctrl("v")
        self.keys("Escape")
        self.assertEqual(self.said(), "Dropped the paste: nothing was pasted.")
        self.dab(5, 5)  # the Box tool: a click spans a box of one cell, and pastes nothing
        self.assertEqual(self.browser.state()["editSteps"], 2)
        saved = self.saved_level()
        expected = {}
        for x in range(3):
            for z in range(2):
                source = height(first, 30 + x, 40 + z)
                expected[(70 + z, 20 + x)] = source
                expected[(90 + 1 - z, 20 + 2 - x)] = source
        self.assertEqual({cell: after for cell, (_, after) in heights_changed(first, saved).items()},
                         {cell: h for cell, h in expected.items() if h != height(first, *cell)})
        ours = b"copy box 30 40 32 41\npaste at 70 20 turn 90 mirror left-right\n" \
               b"paste at 90 20 turn 270 mirror left-right\n"
        self.assert_replays(first, saved, self.page_script(LEVEL_NAME), ours)
        self.assert_map_is(folder, saved)

    def fill_and_limit(self):
        """Fill through its tool, Height and Tolerance: the plateau's cells
        and no other; then the box of cells as the limit (K): a fill and a
        dab change only the cells inside it, and the overlay shades the map
        outside it; as `level edit` does it."""
        level = editor_level()
        for z in range(128):
            for x in range(128):
                level.heights[z][x] = (2000 if x < 64 else 3000) + (5 if (x + z) % 2 else 0)
        folder, first, _ = self.open_two_levels(level)
        self.click("tool-fill")
        self.dab(20, 30)
        self.assertEqual(self.said(), "Fill needs a height: type one under Height, or Shift+click a cell to take "
                         "its height.")
        self.keys("k")
        self.assertEqual(self.said(), "Limit needs a box of cells: drag one with Box (B), then press K.")
        self.ctrl("x")
        self.assertEqual(self.said(), "Cut needs a box of cells: drag one with Box (B), then press Ctrl+X.")
        self.assertEqual(self.browser.state()["editSteps"], 0)
        self.fill("brush-height", "1234")
        self.fill("fill-tolerance", "5")
        self.dab(20, 30)
        self.wait_steps(1, 1)
        self.box_of_cells((10, 10), (20, 20))
        self.focus_map()
        self.keys("k")
        self.wait_said("Brushes, fills, pastes and cuts change only the 11 x 11 cells")
        self.assertEqual(self.browser.state()["limit"], {"x0": 10, "z0": 10, "x1": 20, "z1": 20})
        self.click("tool-fill")
        self.fill("brush-height", "777")
        self.fill("fill-tolerance", "0")
        self.dab(15, 15)
        self.wait_steps(2, 2)
        self.brush("raise", radius=2, strength=100, falloff="constant")
        self.dab(21, 15)
        self.wait_steps(3, 3)
        self.pointer_away()
        self.script("document.activeElement.blur()")
        shot = self.screenshot()
        left, top = self.script("(() => { const r = document.getElementById('map').getBoundingClientRect(); "
                                "return [r.left, r.top]; })()")
        canvas = self.canvas()

        def on_screen(x, y):
            width, rgb = shot
            at = 3 * ((round(top) + y) * width + round(left) + x)
            return tuple(rgb[at:at + 3])

        def on_map(x, y):
            return tuple(canvas[3 * (768 * y + x):3 * (768 * y + x) + 3])

        inside, outside = (CELL * 15 + 3, CELL * 12 + 3), (CELL * 40 + 3, CELL * 40 + 3)
        self.assertEqual(on_screen(*inside), on_map(*inside))
        self.assertTrue(all(s < m for s, m in zip(on_screen(*outside), on_map(*outside)) if m > 8),
                        (on_screen(*outside), on_map(*outside)))
        saved = self.saved_level()
        changed = heights_changed(first, saved)
        # The first fill: every cell left of x 64 (2000 and 2005, within 5 of each other), and no other.
        left_half = {(x, z) for z in range(128) for x in range(64)}
        self.assertEqual(set(changed), left_half)
        box = {(x, z) for z in range(10, 21) for x in range(10, 21)}
        raised = {(20, 14), (20, 15), (20, 16), (19, 15)}  # the dab's disc of radius 2 round (21, 15), in the box
        for cell, (_, after) in changed.items():
            self.assertEqual(after, 877 if cell in raised else 777 if cell in box else 1234, cell)
        ours = b"fill 20 30 height 1234 tolerance 5\nlimit box 10 10 20 20\nfill 15 15 height 777\n" \
               b"raise 21 15 radius 2 strength 100 falloff constant\n"
        self.assert_replays(first, saved, self.page_script(LEVEL_NAME), ours)
        self.focus_map()
        self.keys("k")
        self.wait_said("No limit: the edits reach the whole map.")

    def piece_files(self):
        """Save the piece gives `level copy`'s piece file of the box cut; Paste
        a piece file takes such a file into the other level (in place of what
        was copied there), as `level edit` pastes it."""
        folder, first, second = self.open_two_levels()
        self.click("save-piece")
        self.assertEqual(self.said(), "Save the piece needs a copy first: select a box and press Ctrl+C.")
        self.box_of_cells((48, 28), (56, 34))
        self.click("cut")
        self.wait_steps(1, 1)
        self.click("save-piece")
        piece = self.downloaded(LEVEL_NAME[:-4] + ".piece")
        self.assertEqual(piece, piece_of(first, (48, 28, 56, 34)))
        self.choose("levels/" + OTHER_NAME, 0)
        # A copy here first: the file picked, not this, is what pastes.
        self.box_of_cells((0, 0), (1, 1))
        self.ctrl("c")
        self.wait_said("Copied 2 x 2 cells")
        with tempfile.TemporaryDirectory(prefix="brevane-region-file-") as temp:
            path = os.path.join(temp, "hill.piece")
            with open(path, "wb") as out:
                out.write(piece)
            self.give_file("piece-file", path)
            self.wait_said("Pasting 9 x 7 cells")
            self.map_actions([("move", CELL * 3 + 3, CELL * 100 + 3), ("down", 0), ("up", 0)])
            self.wait_steps(1, 1)
            saved = self.saved_level_named(OTHER_NAME)
            ours = ("paste %s at 3 100\n" % path).encode()
            self.assert_replays(second, saved, self.page_script(OTHER_NAME), ours)
        # Records 1 and 2 (owner 1's units at 100, 60 and 104, 62: cells 50, 30 and 52, 31) came along, each
        # as far from the piece's top-left corner (96, 56 in coordinates) as it was, from 6, 200.
        self.assertEqual(fields(saved, FREE[0]), (4, 1, 1, 6 + 100 - 96, 200 + 60 - 56))
        self.assertEqual(fields(saved, FREE[1]), (5, 1, 1, 6 + 104 - 96, 200 + 62 - 56))
        self.assert_map_is(folder, saved)

    def analysis_panel(self):
        """The analysis panel's lines are `level analyse`'s, and again after
        a step; its overlay over the map on screen is `level analyse -o`'s
        picture; its cost is printed beside one drawing of the whole map."""
        level = editor_level()
        del level.records[5]  # no building: the overlay draws nothing else over the map
        folder, first, _ = self.open_two_levels(level)
        self.click("analysis")
        state = self.browser.wait_for(lambda s: s["analysis"], "the analysis")
        lines, picture = analyse(first, folder, picture=True)
        self.assertEqual(state["analysis"], lines)
        self.assertEqual(self.text_of("analysis-lines").splitlines(), lines)
        self.pointer_away()
        self.script("document.activeElement.blur()")
        self.wait_for_frames()
        width, rgb = self.screenshot()
        left, top = [round(v) for v in self.script(
            "(() => { const r = document.getElementById('map').getBoundingClientRect(); return [r.left, r.top]; })()")]
        shown = b"".join(rgb[3 * ((top + y) * width + left):3 * ((top + y) * width + left + 768)] for y in range(768))
        self.assertIsNone(dataset.first_difference(shown, picture))
        self.brush("raise", radius=6, strength=400, falloff="smooth")
        self.dab(64, 64)
        self.wait_steps(1, 1)
        saved = self.saved_level()
        state = self.browser.wait_for(lambda s: s["analysis"] != lines, "the analysis after the step")
        self.assertEqual(state["analysis"], analyse(saved, folder)[0])
        self.fill("analysis-owners", "0,9x")
        self.wait_said("Owners is a list of owners from 0 to 255 apart by commas, as 0,2.")
        self.fill("analysis-owners", "2,0")
        self.browser.wait_for(lambda s: s["analysis"] and s["analysis"][0].startswith("owner 2"), "owners 2 and 0")
        # The cost, beside one drawing of the whole map in the same run; never asserted.
        draws = [self.script("(() => { const t = performance.now(); brevane.redrawMap(); "
                             "return performance.now() - t; })()") for _ in range(9)]
        for _ in range(8):
            self.click("tool-raise")
            self.dab(60, 60)
        state = self.browser.state()
        cost, draw = statistics.median(state["analyseMs"][-8:]), statistics.median(draws)
        print("%s: the balance analysis after a step %.2f ms, one drawing of the whole map %.2f ms: %.1f times"
              % (self.browser.name(), cost, draw, cost / draw if draw > 0 else float("inf")))

    def pieces_accessible(self):
        """axe-core finds nothing with the pieces' controls, a paste shown,
        the limit on and the analysis's lines in its panel."""
        self.open_two_levels()
        self.box_of_cells((10, 10), (14, 12))
        self.ctrl("c")
        self.keys("k")
        self.click("analysis")
        self.browser.wait_for(lambda s: s["analysis"], "the analysis")
        self.focus_map()
        self.ctrl("v")
        self.map_actions([("move", 300, 300)])
        self.assertFalse(self.script("document.getElementById('paste-turn').disabled"))
        self.assertEqual(self.accessibility_violations(), [])
