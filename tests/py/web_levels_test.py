"""Every level of a data set on the page: listed with its facts, drawn pixel
for pixel as brevane-tool render --level draws it when chosen, remembered in
the address; the restart and PNG buttons."""

import os
import shutil
import tempfile
import unittest
from urllib.parse import parse_qs, urlparse

import png
from selenium.webdriver.common.keys import Keys

import dataset
from browser import take_download
from page import PageCase, checked, facts_text, level_set, opaque_rgb, png_rgba, tool, verdict


class LevelsTest(PageCase):
    def level_set(self):
        return level_set(os.path.join(self.temp.name, "set"))

    def address_level(self):
        return parse_qs(urlparse(self.driver.current_url).query).get("level")

    def test_every_level_is_listed_and_the_chosen_one_drawn(self):
        folder = self.level_set()
        self.open()
        self.pick(folder)
        self.assert_shows(folder)
        # The facts are worked out off the page's thread, by the viewer's wasm in a worker.
        self.assertTrue(self.wait_counted()["factsAway"])
        # The exact spelling of the folder first, then the others; in each, names in byte order.
        paths = ["levels/levl2131.dat", "levels/levl2132.dat", "levels/levl2133.dat", "levels/levl2134.dat",
                 "levels/readme.txt", "LEVELS/LEVL9000.DAT"]
        listed = self.levels()
        self.assertEqual([value for value, text in listed], paths)
        for path, text in listed:
            with self.subTest(path):
                with open(os.path.join(folder, path), "rb") as level:
                    facts = dataset.level_facts(level.read())
                if facts is None:
                    lines, status = checked(folder, os.path.join(folder, path))
                    self.assertEqual(text, path + " \u2014 " + verdict(lines[4]))
                else:
                    self.assertEqual(text, path + " \u2014 " + facts_text(facts))
        for path in ["levels/levl2133.dat", "LEVELS/LEVL9000.DAT", "levels/readme.txt"]:
            with self.subTest("chosen " + path):
                self.choose_level(path)
                self.assert_shows(folder, os.path.join(folder, path))
                self.assertEqual(self.address_level(), [os.path.basename(path)])

    def test_the_address_remembers_the_level(self):
        folder = self.level_set()
        self.open()
        self.pick(folder)
        self.wait_for_frames()
        self.choose_level("levels/levl2132.dat")
        remembered = self.driver.current_url
        for address, path in [(remembered, "levels/levl2132.dat"),
                              (self.server.url + "index.html?level=LEVL2134.dat", "levels/levl2134.dat"),
                              (self.server.url + "index.html?level=levl9000.dat", "LEVELS/LEVL9000.DAT")]:
            with self.subTest(address):
                self.driver.get(address)
                self.pick(folder)
                state = self.wait_for_frames()
                self.assertEqual(state["level"], path)
                self.assert_shows(folder, os.path.join(folder, path))
        self.driver.get(self.server.url + "index.html?level=nosuch.dat")
        self.pick(folder)
        self.assertEqual(self.wait_for_frames()["level"], "levels/levl2131.dat")
        self.assert_shows(folder)
        self.assertIn("There is no level nosuch.dat; levl2131.dat is shown.",
                      self.driver.find_element("id", "folder-state").text)


class ButtonsTest(PageCase):
    def setUp(self):
        super().setUp()
        self.downloads = tempfile.mkdtemp(prefix="brevane-web-downloads-")
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": self.downloads})

    def tearDown(self):
        shutil.rmtree(self.downloads, ignore_errors=True)
        super().tearDown()

    def test_restart_runs_the_level_again(self):
        folder = os.path.join(self.temp.name, "set")
        self.assertEqual(tool("sample", folder, "--seed", "31", "--levels", "2").returncode, 0)
        level = os.path.join(folder, "levels", "levl2132.dat")
        self.open()
        self.pick(folder)
        self.wait_for_frames()
        self.choose_level("levels/levl2132.dat")
        self.click("canvas")
        self.press(Keys.ESCAPE)
        ended = self.browser.wait_for(lambda s: s["ended"], "the end")
        self.assertEqual(ended["status"], 1)
        self.click("restart")
        state = self.browser.wait_for(lambda s: s["runs"] == ended["runs"] + 1 and s["frames"] >= 3, "a new run")
        self.assertFalse(state["ended"])
        self.assert_shows(folder, level)
        # The restarted map has the focus: Escape ends it again.
        self.assertEqual(self.active_id(), "canvas")
        self.press(Keys.ESCAPE)
        self.browser.wait_for(lambda s: s["ended"], "the second end")
        # A restart while it runs ends that run: one run at a time.
        self.click("restart")
        running = self.browser.wait_for(lambda s: s["runs"] == ended["runs"] + 2 and s["frames"] >= 2, "a run")
        self.click("restart")
        state = self.browser.wait_for(lambda s: s["runs"] == running["runs"] + 1 and s["frames"] >= 10,
                                      "a run after a restart")
        self.assertFalse(state["ended"])
        periods = [b - a for a, b in zip(state["ticks"], state["ticks"][1:])]
        self.assertGreaterEqual(min(periods), 71, periods)
        self.assert_shows(folder, level)

    def test_png_saves_the_map_named_after_the_level(self):
        folder = os.path.join(self.temp.name, "set")
        self.assertEqual(tool("sample", folder, "--seed", "32", "--levels", "3").returncode, 0)
        for path, name in [("levels/levl2131.dat", "levl2131.png"), ("levels/levl2133.dat", "levl2133.png")]:
            with self.subTest(path):
                if path == "levels/levl2131.dat":
                    self.open()
                    self.pick(folder)
                    self.wait_for_frames()
                else:
                    self.choose_level(path)
                expected = self.assert_shows(folder, os.path.join(folder, path))[2]
                self.click("png")
                data, found = take_download(self.downloads, name)
                self.assertEqual(found, [name])
                saved = opaque_rgb(png_rgba(png.Reader(bytes=data)), name)
                self.assertIsNone(dataset.first_difference(saved, expected))


if __name__ == "__main__":
    unittest.main()
