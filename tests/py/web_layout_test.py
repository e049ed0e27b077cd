"""The page at the sizes of common screens, and the keyboard: the whole map
visible at its own size without scrolling, nothing scrolling sideways, the
panel below the map on narrow screens; keys reach the viewer only while the
map has the focus, and none once it has ended."""

import os
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import dataset
from page import SIZE, PageCase, tool


class LayoutCase(PageCase):
    def viewport(self, width, height):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})

    def tearDown(self):
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        super().tearDown()

    def geometry(self):
        return self.driver.execute_script("""
            const box = (id) => { const r = document.getElementById(id).getBoundingClientRect();
                                  return {left: r.left, top: r.top, right: r.right, bottom: r.bottom}; };
            const canvas = document.getElementById('canvas');
            return {canvas: box('canvas'), panel: box('panel'), width: innerWidth, height: innerHeight,
                    scrollWidth: document.documentElement.scrollWidth,
                    clientWidth: document.documentElement.clientWidth,
                    pixels: [canvas.width, canvas.height], scrollY: scrollY};""")


class LayoutTest(LayoutCase):
    def test_the_map_fits_common_screens(self):
        # Long names make long lines in the panel and a wide level list.
        folder = os.path.join(self.temp.name, "set")
        self.assertEqual(tool("sample", folder, "--seed", "41").returncode, 0)
        with open(os.path.join(folder, "levels", "levl2131.dat"), "rb") as level:
            dataset.write(folder, "levels/" + "a-level-with-a-very-long-name-" * 6 + ".dat", level.read())
        self.open()
        self.pick(folder)
        self.wait_for_frames()
        self.wait_counted()
        for width, height, beside in [(1280, 800, True), (1024, 768, False)]:
            with self.subTest("%d x %d" % (width, height)):
                self.viewport(width, height)
                self.driver.execute_script("scrollTo(0, 0)")
                g = self.geometry()
                self.assertEqual((g["width"], g["height"]), (width, height))
                canvas = g["canvas"]
                self.assertEqual((canvas["right"] - canvas["left"], canvas["bottom"] - canvas["top"]), (SIZE, SIZE))
                self.assertEqual(g["pixels"], [SIZE, SIZE])
                self.assertGreaterEqual(canvas["left"], 0)
                self.assertGreaterEqual(canvas["top"], 0)
                self.assertLessEqual(canvas["right"], g["clientWidth"])
                self.assertLessEqual(canvas["bottom"], height)
                self.assertLessEqual(g["scrollWidth"], g["clientWidth"], "the page scrolls sideways")
                if beside:
                    self.assertGreaterEqual(g["panel"]["left"], canvas["right"])
                else:
                    self.assertGreaterEqual(g["panel"]["top"], canvas["bottom"])


class KeysAfterTheEndTest(LayoutCase):
    def test_keys_reach_the_viewer_only_while_the_map_has_the_focus(self):
        # Narrow, so that the panel is below the map and the page can scroll.
        self.viewport(1024, 768)
        self.open("?demo")
        self.wait_for_frames()
        self.assertEqual(self.active_id(), "canvas")
        # Tab leaves the map while it runs; then Escape is not the viewer's.
        self.press(Keys.TAB)
        self.assertNotEqual(self.active_id(), "canvas")
        self.press(Keys.ESCAPE)
        frames = self.browser.state()["frames"]
        self.assertFalse(self.wait_for_frames(frames + 3)["ended"])
        # A click gives the map the focus back, and Escape ends the viewer.
        self.click("canvas")
        self.assertEqual(self.active_id(), "canvas")
        self.press(Keys.ESCAPE)
        self.assertEqual(self.browser.wait_for(lambda s: s["ended"], "the end")["status"], 1)
        # After the end the page has its keys back, the map focused or not.
        self.driver.execute_script("scrollTo(0, 0)")
        self.assertEqual(self.active_id(), "canvas")
        self.assert_page_down_scrolls("on the map")
        self.press(Keys.TAB)
        self.assertNotEqual(self.active_id(), "canvas")
        self.driver.execute_script("scrollTo(0, 0)")
        self.assert_page_down_scrolls("on the folder picker")
        self.assertEqual(self.driver.find_element(By.ID, "folder"), self.driver.switch_to.active_element)

    def assert_page_down_scrolls(self, where):
        # A browser under load can drop a key that lands while it still
        # settles the last scroll; a page that takes PageDown for itself
        # never scrolls, however often it is pressed.
        for _ in range(5):
            self.press(Keys.PAGE_DOWN)
            try:
                self.browser.wait_for(lambda s: self.geometry()["scrollY"] > 0, "a scroll", seconds=3)
                return
            except AssertionError:
                pass
        self.fail("five PageDowns %s, the focus on #%s, and the page never scrolled" % (where, self.active_id()))


if __name__ == "__main__":
    unittest.main()
