"""The page in headless Chromium, as a user meets it: the canvas pixel for
pixel against brevane-tool render, the file list against brevane-tool check,
what it reads of a picked folder, where it finds the data set in it, and the
keys that end the viewer and those that do not."""

import os
import time
import unittest

from selenium.webdriver.common.keys import Keys

import dataset
from browser import SITE
from one_by_one_cases import OneByOneCases
from page import PageCase, checked, sound_and_damaged_sets, sparse, tool, verdict

MOST_BYTES = 64 * 1024 * 1024  # the most a data file may hold

class DataSetTest(PageCase):
    def test_demo_shows_the_sample(self):
        self.open("?demo")
        lines, status, picture = self.assert_shows(os.path.join(SITE, "demo"))
        self.assertEqual(status, 0, lines)
        self.assertNotEqual(picture, dataset.black_picture())
        state = self.browser.state()
        print("load to first frame %.0f ms, last frame %.2f ms" % (state["firstFrameMs"], state["frameMs"]))

    def test_picked_folders(self):
        pictures = {}
        for name, folder, usable in sound_and_damaged_sets(self.temp.name):
            with self.subTest(name):
                self.open()
                self.pick(folder)
                lines, status, pictures[name] = self.assert_shows(folder)
                self.assertEqual(status == 0, usable, lines)
                if name == "capitals":
                    self.assertTrue(all(line.startswith(("LANGUAGE/", "DATA/", "LEVELS/")) for line in lines),
                                    lines)
        # Sets that draw alike could hide a page that shows the wrong one.
        if len(pictures) == 3:
            self.assertNotEqual(pictures["capitals"], pictures["map"])

    def test_another_folder_starts_afresh(self):
        first = os.path.join(self.temp.name, "first")
        self.assertEqual(tool("sample", first, "--seed", "3").returncode, 0)
        second = os.path.join(self.temp.name, "second")
        dataset.map_data_set(second)
        os.remove(os.path.join(second, "data", "hfx0-0.dat"))
        self.open()
        self.pick(first)
        self.assert_shows(first)
        self.driver.execute_script("window.firstRun = true")
        self.pick(second)
        self.browser.wait_for(lambda s: self.driver.execute_script("return window.firstRun === undefined"),
                              "a new page")
        self.assert_shows(second)


class OneByOneTest(OneByOneCases, PageCase):
    """The data files' picker in Chromium too."""


class WhatIsReadTest(PageCase):
    def test_only_the_viewer_files_and_the_levels_are_read(self):
        folder = os.path.join(self.temp.name, "set")
        self.assertEqual(tool("sample", folder, "--seed", "5", "--levels", "3").returncode, 0)
        sparse(os.path.join(folder, "disc.img"), 3 * 1024 ** 3)  # more than the browser can read at once
        sparse(os.path.join(folder, "data", "backup.bin"), 300 * 1024 ** 2)
        sparse(os.path.join(folder, "data", "hspr0-0.dat"), MOST_BYTES + 1)  # a viewer file one byte too large
        sparse(os.path.join(folder, "levels", "huge.dat"), 70 * 1024 ** 2)
        dataset.write(folder, "levels/short.dat", b"\x01" * 100)
        self.open()
        self.pick(folder)
        lines, status, picture = self.assert_shows(folder)
        self.assertEqual(verdict(lines[3]), "unreadable: 67108865 bytes, more than the 67108864 a data file may hold")
        self.assertNotEqual(picture, dataset.black_picture())
        state = self.wait_counted()
        self.assertEqual(sorted(state["read"]), sorted(["language/lang00.dat", "data/pal0-c.dat", "data/hfx0-0.dat",
                                                        "levels/levl2131.dat", "levels/levl2132.dat",
                                                        "levels/levl2133.dat", "levels/short.dat"]))
        # Levels too large or too short are listed with what check --level says of them.
        listed = dict(self.levels())
        for name in ["huge.dat", "short.dat"]:
            with self.subTest(name):
                level_lines, level_status = checked(folder, os.path.join(folder, "levels", name))
                self.assertEqual(listed["levels/" + name], "levels/" + name + " \u2014 " + verdict(level_lines[4]))

    def test_a_folder_in_place_of_a_file(self):
        folder = os.path.join(self.temp.name, "set")
        dataset.map_data_set(folder)
        os.remove(os.path.join(folder, "language", "lang00.dat"))
        dataset.write(folder, "language/lang00.dat/inside.txt", b"not a language file")
        self.open()
        self.pick(folder)
        lines, status, picture = self.assert_shows(folder)
        self.assertEqual(lines[0], "language/lang00.dat: unreadable: is a folder")


class WrongFolderTest(PageCase):
    def test_the_first_data_set_below_in_byte_order(self):
        # U+FF21 comes first in UTF-8 bytes, U+1F600 in UTF-16 code units:
        # the order of the page's strings is not the order of names on disk.
        top = os.path.join(self.temp.name, "top")
        first = os.path.join(top, "\uff21 set")
        self.assertEqual(tool("sample", first, "--seed", "11").returncode, 0)
        dataset.map_data_set(os.path.join(top, "\U0001F600 set"))
        dataset.write(top, "notes/readme.txt", b"the data set is below")
        self.open()
        self.pick(top)
        self.assert_shows(first)
        self.assertEqual(self.folder_state(), "The folder top holds none of the data files; the data set in "
                         "top/\uff21 set is shown. Others: top/\U0001F600 set.")

    def test_three_levels_down_and_no_further(self):
        top = os.path.join(self.temp.name, "top")
        used = os.path.join(top, "b", "c", "d")
        self.assertEqual(tool("sample", used, "--seed", "12").returncode, 0)
        dataset.map_data_set(os.path.join(top, "a", "b", "c", "d"))  # four levels down: first, but too deep
        self.assertEqual(tool("sample", os.path.join(top, "e"), "--seed", "13").returncode, 0)
        self.open()
        self.pick(top)
        self.assert_shows(used)
        self.assertEqual(self.folder_state(), "The folder top holds none of the data files; the data set in "
                         "top/b/c/d is shown. Others: top/e.")

    def test_nothing_below_a_data_set_is_searched(self):
        top = os.path.join(self.temp.name, "top")
        used = os.path.join(top, "a")
        self.assertEqual(tool("sample", used, "--seed", "14").returncode, 0)
        dataset.map_data_set(os.path.join(used, "old"))  # a copy kept inside the data set
        self.open()
        self.pick(top)
        self.assert_shows(used)
        self.assertEqual(self.folder_state(), "The folder top holds none of the data files; the data set in "
                         "top/a is shown.")

    def test_no_data_set_anywhere(self):
        top = os.path.join(self.temp.name, "top")
        dataset.write(top, "notes/readme.txt", b"nothing here")
        dataset.map_data_set(os.path.join(top, "a", "b", "c", "d"))
        self.open()
        self.pick(top)
        self.wait_for_frames()
        self.assertEqual(self.canvas(), dataset.black_picture())
        self.assertEqual([text for text, bad in self.file_list()],
                         ["language/lang00.dat: missing", "data/pal0-c.dat: missing", "data/hfx0-0.dat: missing",
                          "data/hspr0-0.dat: missing", "levels/levl2131.dat: missing"])
        self.assertEqual(self.folder_state(), "The folder top holds none of the data files, nor does any folder up "
                         "to three levels below it.")


class KeyTest(PageCase):
    def test_escape_ends_the_loop_and_other_keys_do_not(self):
        self.open("?demo")
        self.wait_for_frames()
        self.press("a", "q", Keys.SPACE, Keys.ENTER, Keys.LEFT, Keys.F1, Keys.BACKSPACE)
        frames = self.browser.state()["frames"]
        state = self.wait_for_frames(frames + 3)
        self.assertFalse(state["ended"])
        self.assertIsNone(state["status"])
        self.press(Keys.ESCAPE)
        state = self.browser.wait_for(lambda s: s["ended"], "the end")
        self.assertEqual(state["status"], 1)
        # At a tick every 70 ms, half a second would bring several more frames.
        time.sleep(0.5)
        self.assertEqual(self.browser.state()["frames"], state["frames"])


if __name__ == "__main__":
    unittest.main()
