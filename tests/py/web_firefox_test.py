"""The page in headless Firefox, as a user there meets it: ?demo, the sound
and damaged data sets of the Chromium suite, a chosen level, another data set
after the first, each canvas pixel for pixel against brevane-tool render and
each file list against brevane-tool check; the saved PNG; Escape and the
other keys; the editor's dab, placing, undo and redo, its save (a download:
Firefox has no File System Access API) and the edits brought back after a
reload; the timings, printed as the Chromium suite prints them. Every
data set is given file by file (firefox_page.py says why); one Firefox serves
every case."""

import os
import time
import unittest

import png

import dataset
from browser import SITE
from editor_page import EditorCases
from firefox_page import FirefoxCase, stop_shared
from one_by_one_cases import OneByOneCases
from page import level_set, opaque_rgb, png_rgba, tool


def tearDownModule():
    stop_shared()


class FirefoxDataSetTest(OneByOneCases, FirefoxCase):
    def test_demo_shows_the_sample(self):
        self.open("?demo")
        lines, status, picture = self.assert_shows(os.path.join(SITE, "demo"))
        self.assertEqual(status, 0, lines)
        self.assertNotEqual(picture, dataset.black_picture())

    def test_another_data_set_starts_afresh(self):
        first = os.path.join(self.temp.name, "first")
        self.assertEqual(tool("sample", first, "--seed", "3").returncode, 0)
        second = os.path.join(self.temp.name, "second")
        dataset.map_data_set(second)
        os.remove(os.path.join(second, "data", "hfx0-0.dat"))
        self.open()
        self.assert_shows(self.pick(first))
        self.script("window.firstRun = true")
        # The page keeps the new files in IndexedDB over its reload.
        shown = self.pick(second)
        self.browser.wait_for(lambda s: self.script("window.firstRun === undefined"), "a new page")
        self.assert_shows(shown)
        self.assertTrue(self.folder_state().startswith("Files picked one by one, each placed by its name: "),
                        self.folder_state())
        # Not the pickers' files, which Firefox would give the new load: they could be another set's.
        self.assertEqual(self.script("document.getElementById('data-files').files.length"), 0)


class FirefoxLevelsTest(FirefoxCase):
    def address_level(self):
        return self.script("new URLSearchParams(location.search).get('level')")

    def test_a_chosen_level_is_drawn_and_remembered(self):
        folder = level_set(os.path.join(self.temp.name, "set"))
        self.open()
        shown = self.pick(folder)
        self.assert_shows(shown)
        self.wait_counted()
        # Every level in one levels folder, names in byte order.
        self.assertEqual([value for value, text in self.levels()],
                         ["levels/LEVL9000.DAT", "levels/levl2131.dat", "levels/levl2132.dat", "levels/levl2133.dat",
                          "levels/levl2134.dat", "levels/readme.txt"])
        for path in ["levels/levl2133.dat", "levels/LEVL9000.DAT"]:
            with self.subTest(path):
                self.choose_level(path)
                self.assert_shows(shown, os.path.join(shown, path))
                self.assertEqual(self.address_level(), os.path.basename(path))
        self.open("?level=levl2132.dat")
        self.pick(folder)
        self.assertEqual(self.wait_for_frames()["level"], "levels/levl2132.dat")
        self.assert_shows(shown, os.path.join(shown, "levels", "levl2132.dat"))


class FirefoxButtonsTest(FirefoxCase):
    def test_png_saves_the_map_named_after_the_level(self):
        folder = os.path.join(self.temp.name, "set")
        self.assertEqual(tool("sample", folder, "--seed", "32", "--levels", "3").returncode, 0)
        self.open()
        shown = self.pick(folder)
        self.wait_for_frames()
        self.choose_level("levels/levl2133.dat")
        expected = self.assert_shows(shown, os.path.join(shown, "levels", "levl2133.dat"))[2]
        self.click("png")
        saved = png.Reader(bytes=self.browser.downloaded("levl2133.png"))
        self.assertIsNone(dataset.first_difference(opaque_rgb(png_rgba(saved), "the saved PNG"), expected))


class FirefoxKeyTest(FirefoxCase):
    def test_escape_ends_the_loop_and_other_keys_do_not(self):
        self.open("?demo")
        self.wait_for_frames()
        self.assertEqual(self.active_id(), "canvas")
        self.press("a", "q", " ", "Enter", "ArrowLeft", "F1", "Backspace")
        frames = self.browser.state()["frames"]
        state = self.wait_for_frames(frames + 3)
        self.assertFalse(state["ended"])
        self.assertIsNone(state["status"])
        self.press("Escape")
        state = self.browser.wait_for(lambda s: s["ended"], "the end")
        self.assertEqual(state["status"], 1)
        # At a tick every 70 ms, half a second would bring several more frames.
        time.sleep(0.5)
        self.assertEqual(self.browser.state()["frames"], state["frames"])

    def test_keys_reach_the_viewer_only_while_the_map_has_the_focus(self):
        self.open("?demo")
        self.wait_for_frames()
        self.press("Tab")
        self.assertNotEqual(self.active_id(), "canvas")
        self.press("Escape")
        frames = self.browser.state()["frames"]
        self.assertFalse(self.wait_for_frames(frames + 3)["ended"])
        self.click("canvas")
        self.assertEqual(self.active_id(), "canvas")
        self.press("Escape")
        self.assertEqual(self.browser.wait_for(lambda s: s["ended"], "the end")["status"], 1)


class FirefoxEditorTest(EditorCases, FirefoxCase):
    def downloaded(self, name):
        return self.browser.downloaded(name)

    def test_a_dab_a_placement_undo_and_redo(self):
        self.dab_place_undo_redo()
        self.assertTrue(self.script("document.getElementById('open-folder-line').hidden"))
        self.assertEqual(self.script("document.getElementById('edit-state').innerText"), "Downloaded levl2131.dat.")

    def test_a_reload_offers_the_edits_back(self):
        self.reload_offers_the_edits_back(lambda: self.browser.call("goto", url=self.script("location.href")))

    def test_the_map_drawn_part_by_part_is_the_whole_map(self):
        self.partly_redrawn_map_is_whole()


class FirefoxTimingTest(FirefoxCase):
    def test_the_demo_timings(self):
        self.demo_timings()


class FirefoxEditorTimingTest(EditorCases, FirefoxCase):
    def downloaded(self, name):
        return self.browser.downloaded(name)

    def test_a_dab_to_the_redrawn_map(self):
        self.dab_timing()


if __name__ == "__main__":
    unittest.main()
