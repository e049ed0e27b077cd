"""The editor as a workspace in headless Chromium, with real mouse, touch,
pen and key events: every control in reach at 1280 x 800, the heights view
and contour lines, the overview, touch strokes and pinches (CDP's
Input.dispatchTouchEvent), a pen's pressure (WebDriver actions of a pen),
the keys and their list, messages in the page's words, several levels at
once, narrow windows, the selection's colour, the legend of the compare
marks, what Escape says, the history's numbers, and what axe-core finds.
The cases both browsers run are in workspace_page.py."""

import os
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput

import dataset
from editor_page import CELL, LEVEL_NAME, editor_data_set, editor_level, height, heights_changed
from web_editor_test import EditorCase, tearDownModule  # noqa: F401 (one browser for the editor's modules)
from workspace_page import WorkspaceCases


class WorkspaceCase(WorkspaceCases, EditorCase):
    def open_file(self, path):
        self.driver.get("file://" + path)


class LayoutTest(WorkspaceCase):
    def test_every_control_in_reach_at_1280_by_800(self):
        self.every_control_in_reach()

    def test_narrow_windows_show_the_whole_map(self):
        for width, height_ in [(600, 900), (360, 740)]:
            with self.subTest("%d x %d" % (width, height_)):
                self.narrow_windows(width, height_)
                self.doCleanups()


class ViewsTest(WorkspaceCase):
    def test_the_heights_view_and_contour_lines(self):
        self.heights_view_and_contours()

    def test_the_overview_moves_the_view(self):
        self.overview_moves_the_view()


class TouchAndPenTest(WorkspaceCase):
    def touch(self, *frames):
        """Touches on the map through CDP: frames of (type, [(x, y) of each finger, in the map's box])."""
        left, top = self.script("(() => { const r = document.getElementById('map').getBoundingClientRect(); "
                                "return [r.left, r.top]; })()")
        for kind, points in frames:
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
                "type": kind, "touchPoints": [{"x": left + x, "y": top + y, "id": n} for n, (x, y) in
                                              enumerate(points)]})

    def pen(self, x, y, pressure):
        """A pen's tap at (x, y) of the map's box, pressing with pressure (0 to 1)."""
        left, top = self.script("(() => { const r = document.getElementById('map').getBoundingClientRect(); "
                                "return [r.left, r.top]; })()")
        pen = PointerInput(interaction.POINTER_PEN, "pen")
        actions = ActionBuilder(self.driver, mouse=pen, duration=0)
        actions.pointer_action.move_to_location(round(left + x), round(top + y))
        actions.pointer_action.pointer_down(pressure=pressure)
        actions.pointer_action.pointer_up()
        actions.perform()

    def test_a_touch_stroke_is_the_mouse_stroke(self):
        folder, original = self.open_level()
        self.brush("raise", radius=2, strength=100, falloff="smooth")
        cells = [(30, 30), (31, 30), (33, 31), (36, 33)]
        at = [(CELL * x + 3, CELL * z + 3) for x, z in cells]
        self.touch(("touchStart", [at[0]]), *[("touchMove", [p]) for p in at[1:]], ("touchEnd", []))
        self.wait_steps(1, 1)
        by_touch = self.saved_level()
        self.assertNotEqual(heights_changed(original, by_touch), {})
        # Each cell crossed is a dab: 30,30 31,30 32,31 33,31 34,32 35,32 36,33.
        self.assertIn("raise stroke of 7 dabs from 30,30", self.text_of("history"))
        self.click("undo")
        self.wait_steps(0, 1)
        self.stroke(cells)
        self.wait_steps(1, 1)
        self.assertEqual(self.saved_level(), by_touch)

    def test_two_fingers_pan_and_pinch(self):
        folder, original = self.open_level()
        self.brush("raise", radius=2, strength=100)
        # Apart from 168 to 336 pixels about the middle: twice the zoom, the middle's map pixel staying put.
        self.touch(("touchStart", [(300, 384)]), ("touchStart", [(300, 384), (468, 384)]),
                   ("touchMove", [(258, 384), (510, 384)]), ("touchMove", [(216, 384), (552, 384)]))
        self.browser.wait_for(lambda s: s["zoom"] == 2, "zoom 2")
        self.assertEqual(self.script("document.getElementById('canvas').style.transform"),
                         "translate(-384px, -384px) scale(2)")
        # Both fingers 60 pixels right and 30 down: the map goes with them.
        self.touch(("touchMove", [(276, 414), (612, 414)]), ("touchEnd", []))
        self.assertEqual(self.script("document.getElementById('canvas').style.transform"),
                         "translate(-324px, -354px) scale(2)")
        # The first finger's stroke was dropped for the pinch: the level is as it was.
        state = self.browser.state()
        self.assertEqual(state["editSteps"], 0)
        self.assert_map_is(folder, original)

    def test_a_pen_presses_with_the_strength_times_its_pressure(self):
        folder, original = self.open_level()
        # (pressure, strength, the amount the cell rises): rounded to the nearest whole number, halves up.
        cases = [(0.5, 300, 150), (0.25, 300, 75), (0.5, 3, 2), (1.0, 40, 40)]
        self.brush("raise", radius=0, falloff="constant")
        done = 0
        before = original
        for n, (pressure, strength, rise) in enumerate(cases):
            with self.subTest(pressure=pressure, strength=strength):
                self.fill("brush-strength", str(strength))
                cell = (20 + 3 * n, 40)
                self.pen(CELL * cell[0] + 3, CELL * cell[1] + 3, pressure)
                done += 1
                self.wait_steps(done)
                data = self.saved_level()
                self.assertEqual(heights_changed(before, data), {cell: (height(before, *cell),
                                                                        height(before, *cell) + rise)})
                self.assertIn("raise at %d,%d r0 s%d" % (cell[0], cell[1], rise), self.text_of("history"))
                before = data
        # A mouse presses with the strength as it is, whatever pressure its events carry.
        self.fill("brush-strength", "300")
        self.dab(60, 60)
        self.wait_steps(done + 1)
        self.assertEqual(heights_changed(before, self.saved_level()),
                         {(60, 60): (height(before, 60, 60), height(before, 60, 60) + 300)})
        self.click("script")
        script = self.downloaded("levl2131-edit.txt").decode()
        self.assertIn("raise 20 40 radius 0 strength 150 falloff constant", script)


class KeysAndWordsTest(WorkspaceCase):
    def test_the_key_list_tooltips_and_select_all(self):
        self.keys_and_the_key_list()

    def test_messages_name_the_control_and_its_range(self):
        self.messages_name_the_control()

    def test_escape_says_what_it_dropped(self):
        folder, original = self.open_level()
        self.brush("raise", radius=2, strength=100, falloff="constant")
        self.map_actions([("move", 6 * 30 + 3, 6 * 30 + 3), ("down", 0), ("move", 6 * 34 + 3, 6 * 30 + 3),
                          ("press", "Escape"), ("up", 0)])
        self.assertEqual(self.text_of("edit-state"), "Dropped the stroke: the heights are as they were before it.")
        self.click("tool-select")
        self.map_actions([("move", 300, 300), ("down", 0), ("move", 330, 340), ("press", "Escape"), ("up", 0)])
        self.assertEqual(self.text_of("edit-state"), "Dropped the box: the selection is as it was.")
        self.driver.find_element("css selector", ".select-owner[data-owner='1']").click()
        owned = sum(1 for r in editor_level().records.values() if r[2] == 1)
        self.browser.wait_for(lambda s: s["editSelected"] == owned, "owner 1's objects")
        self.focus_map()
        self.keys("Escape")
        self.assertEqual(self.text_of("edit-state"), "Dropped the selection of %d objects." % owned)
        self.keys("Escape")
        self.assertEqual(self.text_of("edit-state"), "Escape: nothing to drop (no stroke, box, move or selection).")
        self.assertEqual(self.browser.state()["editSteps"], 0)

    def test_the_history_numbers_the_steps(self):
        folder, original = self.open_level()
        self.brush("raise", radius=0, strength=10, falloff="constant")
        for n in range(3):
            self.dab(10 + n, 10)
        self.wait_steps(3)
        entries = self.script("""[...document.querySelectorAll('#history li')].map((item) => {
          const button = item.querySelector('button');
          return [button.dataset.position, button.innerText, getComputedStyle(item).listStyleType,
                  getComputedStyle(button, '::before').content];
        })""")
        self.assertEqual([(e[0], e[1]) for e in entries],
                         [("0", "the level as read"), ("1", "raise at 10,10 r0 s10"), ("2", "raise at 11,10 r0 s10"),
                          ("3", "raise at 12,10 r0 s10")])
        # The list puts no numbers of its own (they would count the level as read as 1); each entry shows its step's.
        self.assertEqual([e[2] for e in entries], ["none"] * 4)
        self.assertEqual([e[3] for e in entries], ['"0. "', '"1. "', '"2. "', '"3. "'])


class SelectionAndCompareTest(WorkspaceCase):
    def test_the_selection_colour_is_no_owner_colour(self):
        # Owner 0 drawn in the first colour a selection would take, owner 1 in the second.
        palette = {220: (128, 255, 0), 244: (255, 0, 255), 236: (30, 200, 60), 228: (230, 210, 20),
                   180: (170, 30, 170)}
        folder = os.path.join(self.temp.name, "set")
        editor_data_set(folder)
        dataset.write(folder, "data/pal0-c.dat", dataset.palette_file(palette))
        self.open()
        self.pick(folder)
        self.wait_for_frames()
        self.enter_editor()
        self.click("tool-select")
        self.click_map(3 * 100 + 1, 3 * 60 + 1)
        self.browser.wait_for(lambda s: s["editSelected"] == 1, "a selection")
        self.pointer_away()
        picture = self.overlay()
        # The frame two pixels out round record 1's square at (300, 180): its left edge.
        at = 4 * ((180 + 1) * 768 + 300 - 3)
        frame = tuple(picture[at:at + 3])
        self.assertEqual(picture[at + 3], 255)
        for owner in palette.values():
            self.assertGreaterEqual(max(abs(a - b) for a, b in zip(frame, owner)), 96, (frame, owner))

    def test_the_compare_marks_have_a_legend(self):
        folder, original = self.open_level()
        self.assertTrue(self.script("document.getElementById('compare-legend').hidden"))
        self.brush("raise", radius=1, strength=40, falloff="constant")
        self.dab(40, 52)
        self.wait_steps(1)
        self.select("compare", "folder")
        self.browser.wait_for(lambda s: self.text_of("compare-state").startswith("Against"), "the comparison")
        self.assertFalse(self.script("document.getElementById('compare-legend').hidden"))
        legend = self.script("[...document.querySelectorAll('#compare-legend li')].map((item) => "
                             "[item.querySelector('.swatch').dataset.rgb, item.innerText])")
        # level diff's marks: magenta round the changed cells, cyan round the objects.
        self.assertEqual(legend[0][0], "255,0,255")
        self.assertIn("height", legend[0][1])
        self.assertEqual(legend[1][0], "0,255,255")
        self.assertIn("objects", legend[1][1])
        self.pointer_away()
        picture = self.overlay()
        # The outline of the changed cells, in the legend's colour: cell (39, 52)'s top left corner.
        at = 4 * ((6 * 52) * 768 + 6 * 39)
        self.assertEqual(tuple(picture[at:at + 4]), (255, 0, 255, 255))


class LevelsTest(WorkspaceCase):
    def test_every_level_at_hand_while_editing(self):
        self.levels_side_by_side()


class AccessibilityTest(WorkspaceCase):
    def test_axe_finds_nothing(self):
        self.accessibility()


class EnteringTimingTest(WorkspaceCase):
    def test_entering_the_editor(self):
        self.entering_timing()


if __name__ == "__main__":
    unittest.main()
