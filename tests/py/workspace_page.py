"""The editor as a workspace, as both browsers' suites try it: every control
in reach at 1280 x 800, the heights view and the contour lines, the
overview, the keys and their list, messages in the page's words, several
levels at once, narrow windows, and what axe-core finds. Mixed into a page
case of either browser after EditorCases, which give the real events and
the downloads."""

import math
import os
import tempfile

import png

import dataset
from editor_page import CELL, LEVEL_NAME, editor_data_set, editor_level, height, heights_changed, render_of
from page import opaque_rgb, png_rgba, tool

# The ids the editor's controls had before the workspace, which stay.
KEPT_IDS = ["undo", "redo", "save", "history", "symmetry", "tool-raise", "tool-lower", "tool-flatten", "tool-smooth",
            "tool-noise", "tool-set", "tool-place", "tool-select", "brush-radius", "brush-strength",
            "brush-falloff", "brush-height"]

# The box of every control the page shows (a control in a folded panel is
# its panel's header), whether it is in the viewport, and where it is not,
# whether the panel that scrolls it shows it once scrolled to it (the page
# itself not scrolled); then the map's box and the page's own scroll size.
REACH = """(() => {
  const inside = (r, box) => r.left >= box.left - 0.5 && r.top >= box.top - 0.5 && r.right <= box.right + 0.5 &&
    r.bottom <= box.bottom + 0.5;
  const view = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
  const plain = (r) => ({ left: r.left, top: r.top, right: r.right, bottom: r.bottom });
  const controls = [];
  for (const c of document.querySelectorAll("#workspace button, #workspace input, #workspace select, " +
                                            "#workspace summary, #workspace canvas, #workspace [tabindex]")) {
    if (c.closest("[hidden]") || c.closest("dialog") || c.getAttribute("aria-hidden") === "true") continue;
    const folded = c.closest("details:not([open])");
    const target = folded && c !== folded.querySelector("summary") ? folded.querySelector("summary") : c;
    const box = target.getBoundingClientRect();
    const seen = inside(box, view);
    let scroller = null;
    for (let p = target.parentElement; p && p !== document.body; p = p.parentElement) {
      if (/auto|scroll/.test(getComputedStyle(p).overflowY) && p.scrollHeight > p.clientHeight) {
        scroller = p;
        break;
      }
    }
    let reached = null;
    if (!seen && scroller) {
      const top = scroller.scrollTop;
      target.scrollIntoView({ block: "nearest" });
      const after = target.getBoundingClientRect();
      reached = { scrolled: inside(after, view) && inside(after, scroller.getBoundingClientRect()),
        panel: inside(scroller.getBoundingClientRect(), view), page: [scrollX, scrollY] };
      scroller.scrollTop = top;
      scrollTo(0, 0);
    }
    controls.push({ id: c.id || c.textContent.trim().substring(0, 30), seen, box: plain(box), reached });
  }
  const map = document.getElementById("map").getBoundingClientRect();
  return { controls, map: plain(map), mapSeen: inside(map, view), width: innerWidth, height: innerHeight,
    scrollWidth: document.documentElement.scrollWidth, scrollHeight: document.documentElement.scrollHeight };
})()"""


# What the page says when it downloads levl2133.dat.
DOWNLOADED_2133 = ("Downloaded levl2133.dat: it belongs in levels/levl2133.dat of the data folder. A second "
                   "download of it may arrive as levl2133(1).dat, the browser's name for it: rename it levl2133.dat.")


def png_rgb_bytes(data):
    """A 768 x 768 PNG's pixels, r, g, b row by row."""
    return opaque_rgb(png_rgba(png.Reader(bytes=data)), "the PNG")


def two_plateaus():
    """Heights 2000 on the left half, 3000 on the right: one dark brown on the map."""
    level = dataset.Level()
    for z in range(128):
        for x in range(128):
            level.heights[z][x] = 2000 if x < 64 else 3000
    level.records = {0: (1, 1, 0, 20, 200), 1: (2, 1, 1, 230, 200)}
    return level


def pixel(shot, x, y):
    width, rgb = shot
    at = 3 * (round(y) * width + round(x))
    return tuple(rgb[at:at + 3])


class WorkspaceCases:
    """The workspace's cases, in either browser."""

    def open_level(self, level=None, others=None):
        """The editor tests' data set (with other levels) picked and its level in the editor."""
        folder = os.path.join(self.temp.name, "set")
        original = editor_data_set(folder, level)
        for name, data in (others or {}).items():
            dataset.write(folder, "levels/" + name, data)
        self.open()
        shown = self.pick(folder)
        self.wait_for_frames()
        self.enter_editor()
        return shown, original

    def saved_level_named(self, name):
        self.click("save")
        return self.downloaded(name)

    def text_of(self, element_id):
        return self.script("document.getElementById('%s').innerText" % element_id)

    def map_box(self):
        return self.script("(() => { const r = document.getElementById('map').getBoundingClientRect(); "
                           "return [r.left, r.top, r.width, r.height]; })()")

    def every_control_in_reach(self):
        """At 1280 x 800 the map and every control are in the viewport, or in
        a panel that is and shows them when scrolled; the page does not scroll."""
        self.viewport(1280, 800)
        self.open_level()
        for element_id in KEPT_IDS:
            self.assertTrue(self.script("!!document.getElementById('%s')" % element_id), element_id)
        self.assertFalse(self.script("document.getElementById('loading').open"), "the loading controls fold away")
        reach = self.script(REACH)
        self.assertEqual((reach["width"], reach["height"]), (1280, 800))
        self.assertTrue(reach["mapSeen"], reach["map"])
        self.assertLessEqual(reach["scrollWidth"], 1280)
        self.assertLessEqual(reach["scrollHeight"], 800)
        ids = {c["id"] for c in reach["controls"]}
        for element_id in KEPT_IDS + ["view-heights", "show-keys", "level", "edit", "png", "download", "script",
                                      "compare", "contours", "place-owner"]:
            self.assertIn(element_id, ids)
        for control in reach["controls"]:
            if control["seen"]:
                continue
            reached = control["reached"]
            self.assertIsNotNone(reached, control)
            self.assertTrue(reached["panel"] and reached["scrolled"], control)
            self.assertEqual(reached["page"], [0, 0], control)
        # The tools at least, and the status line, never need a scroll.
        seen = {c["id"] for c in reach["controls"] if c["seen"]}
        self.assertLessEqual({"tool-raise", "tool-select", "undo", "redo", "save", "view-heights", "show-keys"}, seen)
        return reach

    def heights_view_and_contours(self):
        """Heights 2000 and 3000 side by side: one colour on the map, two in the
        heights view; the map's canvas stays the render, and a PNG of the map
        stays the map; contour lines where the bands change."""
        folder, original = self.open_level(two_plateaus())
        self.pointer_away()
        left, top, width, _ = self.map_box()
        shown = width / 768
        at = [(left + (6 * 20 + 3) * shown, top + (6 * 50 + 3) * shown),
              (left + (6 * 100 + 3) * shown, top + (6 * 50 + 3) * shown)]
        shot = self.screenshot()
        self.assertEqual(pixel(shot, *at[0]), pixel(shot, *at[1]), "the map: one dark brown")
        self.focus_map()
        self.keys("t")
        self.browser.wait_for(lambda s: s["heightsShown"], "the heights view")
        shot = self.screenshot()
        self.assertNotEqual(pixel(shot, *at[0]), pixel(shot, *at[1]))
        self.assertNotEqual(pixel(shot, *at[0]), (135, 155, 226))  # not water either
        # The map's canvas is untouched below it, and a PNG of the map is the map.
        self.assert_map_is(folder, original)
        self.click("png")
        png_data = self.downloaded(LEVEL_NAME.replace(".dat", ".png"))
        self.assertIsNone(dataset.first_difference(png_rgb_bytes(png_data), render_of(folder, original)))
        self.click("png-heights")
        chosen = png_rgb_bytes(self.downloaded(LEVEL_NAME.replace(".dat", "-heights.png")))
        self.assertNotEqual(chosen[3 * (300 * 768 + 123):3 * (300 * 768 + 123) + 3],
                            chosen[3 * (300 * 768 + 603):3 * (300 * 768 + 603) + 3])
        # Contour lines: one along the step between 2000 and 3000 where the interval parts them.
        for interval, line in [(500, True), (1000, True), (2500, True), (4000, False)]:
            self.fill("contour-interval", str(interval))
            if not self.script("document.getElementById('contours').checked"):
                self.click("contours")
            columns = self.overlay_columns()
            self.assertEqual(columns, [383] if line else [],
                             (interval, self.script("document.getElementById('contour-interval').value"),
                              self.text_of("edit-state")))
        self.focus_map()
        self.keys("t")
        self.browser.wait_for(lambda s: not s["heightsShown"], "the map again")
        shot = self.screenshot()
        self.assertEqual(pixel(shot, *at[0]), pixel(shot, *at[1]))
        self.assert_map_is(folder, original)

    def overlay_columns(self):
        """The overlay's columns that hold a drawn pixel in every row (a vertical line the whole map high)."""
        self.script("new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))")
        return self.script("""(() => {
          const c = document.getElementById('overlay');
          const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
          const full = [];
          for (let x = 0; x < c.width; ++x) {
            let all = true;
            for (let y = 0; y < c.height && all; ++y) all = d[4 * (y * c.width + x) + 3] > 0;
            if (all) full.push(x);
          }
          return full;
        })()""")

    def overview_moves_the_view(self):
        """From zoom 2 the overview shows; a click on it puts the view's middle there."""
        self.open_level()
        self.assertTrue(self.script("document.getElementById('overview-box').hidden"))
        self.focus_map()
        self.keys("+")
        self.browser.wait_for(lambda s: s["zoom"] == 2, "zoom 2")
        self.assertFalse(self.script("document.getElementById('overview-box').hidden"))
        self.keys("+", "+")
        self.browser.wait_for(lambda s: s["zoom"] == 4, "zoom 4")
        left, top, side = self.script("(() => { const r = document.getElementById('overview')"
                                      ".getBoundingClientRect(); return [r.left, r.top, r.width]; })()")
        for cell in [(51, 76), (10, 100), (120, 3), (64, 64)]:
            with self.subTest(cell):
                # A whole screen pixel near the cell's place on the overview, which shows the whole map.
                at = [round(edge + c * side / 128 + side / 256) - edge for edge, c in zip((left, top), cell)]
                self.map_actions([("move", *at), ("down", 0), ("up", 0)], on="overview")
                # The view's middle on that map pixel, as far as a view at zoom 4 (192 map pixels) stays on the map.
                middle = [min(768 - 96, max(96, a * 768 / side)) for a in at]
                self.map_actions([("move", 384, 384)])
                expected = "Cell %d, %d:" % tuple(int(m // CELL) for m in middle)
                self.assertTrue(self.text_of("readout").startswith(expected), (self.text_of("readout"), expected))

    def keys_and_the_key_list(self):
        """? opens the list of keys and Escape closes it; tooltips name the
        keys; Ctrl+A selects every object, and the panel says how many."""
        folder, original = self.open_level()
        for element_id, key in [("tool-raise", "R"), ("tool-set", "H"), ("tool-select", "V"), ("undo", "Ctrl+Z"),
                                ("view-heights", "T"), ("contours", "C"), ("brush-radius", "[ and ]"),
                                ("show-keys", "?")]:
            self.assertIn("(" + key + ")", self.script("document.getElementById('%s').title" % element_id))
        self.focus_map()
        self.keys("?")
        self.browser.wait_for(lambda s: self.script("document.getElementById('key-list').open"), "the key list")
        rows = self.script("[...document.querySelectorAll('#key-rows tr')].map((row) => row.cells[0].innerText)")
        for key in ["R", "L", "F", "S", "N", "H", "P", "V", "T", "C", "?", "Ctrl+A", "Escape", "Ctrl+Z"]:
            self.assertIn(key, rows)
        self.keys("Escape")
        self.browser.wait_for(lambda s: not self.script("document.getElementById('key-list').open"), "no key list")
        self.assertEqual(self.active_id(), "canvas")
        self.click("show-keys")
        self.browser.wait_for(lambda s: self.script("document.getElementById('key-list').open"), "the list again")
        self.keys("Escape")
        # Ctrl+A on the map: every object (kind 1 or 2), not the page's text.
        objects = [k for k, r in editor_level().records.items() if r[1] in (1, 2)]
        self.focus_map()
        self.keys("a", hold=("Control",))
        state = self.browser.wait_for(lambda s: s["editSelected"] == len(objects), "every object selected")
        self.assertEqual(state["editSteps"], 0)
        self.assertEqual(self.script("String(getSelection())"), "")
        units = sum(1 for r in editor_level().records.values() if r[1] == 1)
        self.assertEqual((units, len(objects) - units), (6, 1))
        self.assertEqual(self.text_of("selected"), "Selected: 7 objects: 6 units, 1 building.")
        self.keys("Delete")
        self.wait_steps(1)
        data = self.saved_level()
        self.assertTrue(all(data[dataset.RECORDS_AT + dataset.RECORD_BYTES * k + 1] == 0 for k in objects))

    def messages_name_the_control(self):
        """A control holding what its range does not take is named, with its
        range, and nothing is done."""
        self.open_level()
        cases = [("raise", "brush-radius", "abc", "Radius is a whole number from 0 to 64."),
                 ("raise", "brush-radius", "65", "Radius is a whole number from 0 to 64."),
                 ("raise", "brush-strength", "65536", "Strength is a whole number from 0 to 65535."),
                 ("smooth", "brush-strength", "101", "Strength is a whole number from 0 to 100."),
                 ("set", "brush-height", "-1", "Height is a whole number from 0 to 65535."),
                 ("place", "place-owner", "256", "Owner is a whole number from 0 to 255."),
                 ("place", "place-model", "-129", "Model is a whole number from -128 to 127.")]
        for tool_name, control, text, message in cases:
            with self.subTest(control=control, text=text):
                self.click("tool-" + tool_name)
                for other, value in [("brush-radius", "2"), ("brush-height", "100"), ("place-owner", "1"),
                                     ("place-model", "0"), ("brush-strength", "10")]:
                    if other != control and not self.script("document.getElementById('%s').disabled" % other):
                        self.fill(other, value)
                self.fill(control, text)
                self.click_map(6 * 40 + 3, 6 * 40 + 3)
                self.assertEqual(self.text_of("edit-state"), message)
                self.assertEqual(self.browser.state()["editSteps"], 0)

    def levels_side_by_side(self):
        """The level list works while editing: each level keeps its history,
        a level with edits not saved is marked, and saving names the level."""
        other = editor_level()
        for z in range(128):
            for x in range(128):
                other.heights[z][x] = 900 + x
        folder, original = self.open_level(others={"levl2133.dat": other.file(), "readme.txt": b"no level"})
        second = other.file()
        self.assertFalse(self.script("document.getElementById('level').disabled"))
        self.click("tool-raise")
        self.fill("brush-radius", "0")
        self.fill("brush-strength", "300")
        self.select("brush-falloff", "constant")
        self.dab(40, 52)
        self.wait_steps(1, 1)
        options = dict(self.levels())
        self.assertTrue(options["levels/levl2131.dat"].startswith("levels/levl2131.dat (edited, not saved)"))
        self.select("level", "levels/levl2133.dat")
        self.browser.wait_for(lambda s: s["level"] == "levels/levl2133.dat" and s["editing"] and s["editSteps"] == 0,
                              "the other level in the editor")
        self.assert_map_is(folder, second)
        self.dab(10, 10)
        self.dab(11, 10)
        self.wait_steps(2, 2)
        self.select("level", "levels/levl2131.dat")
        state = self.browser.wait_for(lambda s: s["level"] == "levels/levl2131.dat" and s["editSteps"] == 1,
                                      "the first level again")
        self.assertEqual(state["editPosition"], 1)
        raised = original[:2 * (52 * 128 + 40)] + (height(original, 40, 52) + 300).to_bytes(2, "little") + \
            original[2 * (52 * 128 + 40) + 2:]
        self.assert_map_is(folder, raised)
        # The history of the other level is kept: two steps there, undone one by one.
        self.select("level", "levels/levl2133.dat")
        self.browser.wait_for(lambda s: s["level"] == "levels/levl2133.dat" and s["editSteps"] == 2, "its history")
        self.click("undo")
        self.wait_steps(1, 2)
        data = self.saved_level_named("levl2133.dat")
        self.assertEqual(set(heights_changed(second, data)), {(10, 10)})
        self.assertTrue(self.text_of("edit-state").startswith(DOWNLOADED_2133), self.text_of("edit-state"))
        options = dict(self.levels())
        self.assertTrue(options["levels/levl2131.dat"].startswith("levels/levl2131.dat (edited, not saved) \u2014"))
        self.assertTrue(options["levels/levl2133.dat"].startswith("levels/levl2133.dat \u2014"), options)
        # A file that is no level cannot be edited: the editor stays on the level it has.
        self.select("level", "levels/readme.txt")
        self.browser.wait_for(lambda s: "readme.txt cannot be edited" in s["editSaid"], "the refusal")
        state = self.browser.state()
        self.assertEqual(state["level"], "levels/levl2133.dat")
        self.assertEqual(self.script("document.getElementById('level').value"), "levels/levl2133.dat")
        return folder

    def narrow_windows(self, width, height):
        """Below the map's size the map is scaled to the width, unsmoothed, in
        the editor and in the viewer, its canvas still the map's 768 x 768
        pixels; a click on its left edge is a dab on a cell of column 0."""
        self.viewport(width, height)
        level = editor_level()
        del level.records[5]  # no building: the overlay draws nothing over the map
        folder, original = self.open_level(level)
        self.assert_fits_unsmoothed(folder, original, width, height)
        self.brush("raise", radius=0, strength=300, falloff="constant")
        left, top, shown_width, shown_height = self.map_box()
        # The map's leftmost screen pixel, a third of the way down, and its rightmost, two thirds down.
        y = round(top + shown_height / 3) - top
        self.map_actions([("move", math.ceil(left) - left, y), ("down", 0), ("up", 0)])
        self.wait_steps(1)
        right = math.ceil(left + shown_width) - 1 - left
        y_right = round(top + 2 * shown_height / 3) - top
        self.map_actions([("move", right, y_right), ("down", 0), ("up", 0)])
        self.wait_steps(2)
        edited = self.saved_level()
        self.assertEqual(sorted(heights_changed(original, edited)),
                         [(0, int(y * 768 / shown_width) // CELL), (127, int(y_right * 768 / shown_width) // CELL)])
        self.click("edit")
        self.browser.wait_for(lambda s: not s["editing"] and s["frames"] >= 2, "the viewer")
        self.assert_fits_unsmoothed(folder, edited, width, height)

    def assert_fits_unsmoothed(self, folder, data, width, height):
        """The map's box is in the viewport, the page scrolls no way sideways,
        the canvas holds the map's own pixels and every colour on screen over
        the map is one of the map's."""
        left, top, shown_width, shown_height = self.map_box()
        self.assertGreaterEqual(left, 0)
        self.assertGreaterEqual(top, 0)
        self.assertLessEqual(left + shown_width, width)
        self.assertLessEqual(top + shown_height, height)
        self.assertLess(shown_width, 768)
        self.assertLessEqual(self.script("document.documentElement.scrollWidth"), width)
        self.assertEqual(self.script("[document.getElementById('canvas').width, "
                                     "document.getElementById('canvas').height]"), [768, 768])
        expected = render_of(folder, data)
        self.assertIsNone(dataset.first_difference(self.canvas(), expected))
        # No ring or mark over the map: the pointer below it, the focus elsewhere.
        self.map_actions([("move", 5, shown_height + 4), ("move", 5, shown_height + 5)])
        self.script("document.activeElement.blur()")
        colours = {tuple(expected[i:i + 3]) for i in range(0, len(expected), 3)}
        shot = self.screenshot()
        seen = {pixel(shot, x, y) for y in range(int(top) + 4, int(top + shown_height) - 4, 2)
                for x in range(int(left) + 4, int(left + shown_width) - 4, 2)}
        self.assertLessEqual(seen, colours, "colours the map does not have: smoothed")

    def accessibility(self):
        """axe-core finds nothing on the page, before and after a data set is
        given, in the editor, after a stroke and a placement compared with
        the file, in the key list, or on a gallery page."""
        self.open()
        self.assertEqual(self.accessibility_violations(), [])
        folder = os.path.join(self.temp.name, "set")
        editor_data_set(folder)
        self.pick(folder)
        self.wait_for_frames()
        self.assertEqual(self.accessibility_violations(), [])
        self.enter_editor()
        self.assertEqual(self.accessibility_violations(), [])
        self.brush("raise", radius=2, strength=50, falloff="smooth")
        self.stroke([(30, 30), (31, 30), (32, 31)])
        self.click("tool-place")
        self.click_map(3 * 90 + 1, 3 * 40 + 1)
        self.wait_steps(2)
        self.select("compare", "folder")
        self.browser.wait_for(lambda s: self.text_of("compare-state").startswith("Against"), "the comparison")
        self.assertEqual(self.accessibility_violations(), [])
        self.focus_map()
        self.keys("?")
        self.assertEqual(self.accessibility_violations(), [])
        self.keys("Escape")
        with tempfile.TemporaryDirectory(prefix="brevane-gallery-axe-") as temp:
            sample = os.path.join(temp, "set")
            self.assertEqual(tool("sample", sample, "--seed", "5", "--levels", "3").returncode, 0)
            dataset.write(sample, "levels/short.dat", b"cut short")
            out = os.path.join(temp, "gallery")
            tool("gallery", "--data", sample, "-o", out)
            self.open_file(os.path.join(out, "index.html"))
            self.assertEqual(self.accessibility_violations(), [])

    def entering_timing(self):
        """Prints the time from the click on Edit this level to the editor
        shown and to the next frame, the page's own work in that, beside one
        full drawing of the map (the mean of 20 after a stroke) in the same
        run, and their ratios."""
        self.open_level()
        enter = self.browser.wait_for(lambda s: s["enter"] is not None, "the timing of entering")["enter"]
        self.brush("raise", radius=3, strength=20, falloff="smooth")
        self.stroke([(20 + i, 40) for i in range(21)])
        state = self.wait_steps(1)
        # A dab draws only what it changed, so the map is drawn whole here:
        # 20 times in one go, as Firefox and WebKit give whole milliseconds.
        draw = self.script("(() => { const began = performance.now(); "
                           "for (let i = 0; i < 20; i++) window.brevane.redrawMap(); "
                           "return (performance.now() - began) / 20; })()")
        events = ", ".join("%s %.0f ms" % (e["name"], e["durationMs"]) for e in state["enterEvents"]) or "none given"
        print("%s: entering the editor, the click to the editor shown %.1f ms, to the next frame %.1f ms, the page's "
              "work %.1f ms (making the level's module %.1f ms, showing it %.1f ms); one map drawing %.2f ms: %.1f, "
              "%.1f and %.1f times; the browser's own timing of the click's events: %s"
              % (self.browser.name(), enter["shownMs"], enter["paintMs"], enter["workMs"], enter["makeMs"],
                 enter["enterMs"], draw, enter["shownMs"] / draw, enter["paintMs"] / draw, enter["workMs"] / draw,
                 events))
