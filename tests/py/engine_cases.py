"""The page cases that the Firefox and the WebKit suites run alike
(web_firefox_test.py, web_webkit_test.py): ?demo, another data set after the
first, a chosen level, each canvas pixel for pixel against brevane-tool
render and each file list against brevane-tool check; another data set
where the browser keeps nothing over a reload; the saved PNG; Escape and the
other keys; the editor's dab, placing, undo and redo, its save (a
download: neither engine has the File System Access API) and the edits
brought back after a reload. Each class is mixed into a page case of either
engine, which gives every data set file by file, the real events and the
downloads (downloaded); key names are KeyboardEvent.key's."""

import os
import time

import png

import dataset
from browser import SITE
from editor_page import DOWNLOADED, EditorCases, editor_data_set
from page import checked, facts_text, level_set, opaque_rgb, png_rgba, tool, verdict


class DataSetCases:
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


# A browser that keeps nothing for the page: every put into IndexedDB refused, as a full disk refuses it.
REFUSE_STORAGE = """IDBObjectStore.prototype.put = function () {
  throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
}"""


class NothingKeptCases(EditorCases):
    def test_where_nothing_is_kept_another_data_set_starts_in_the_page(self):
        first = os.path.join(self.temp.name, "first")
        editor_data_set(first)
        second = os.path.join(self.temp.name, "second")
        self.assertEqual(tool("sample", second, "--seed", "4", "--levels", "2").returncode, 0)
        self.open()
        self.pick(first)
        self.wait_for_frames()
        # An edit of the first set's level, which has the second's name.
        self.enter_editor()
        self.brush("raise", radius=2, strength=500)
        self.dab(60, 60)
        self.wait_steps(1)
        self.script(REFUSE_STORAGE)
        self.script("window.firstRun = true")
        runs = self.browser.state()["runs"]
        shown = self.pick(second)
        self.browser.wait_for(lambda s: s["runs"] > runs and s["frames"] >= 2, "the second set's run")
        self.assert_shows(shown)
        self.assertTrue(self.script("window.firstRun"))
        self.assertTrue(self.folder_state().startswith("Files picked one by one, each placed by its name: "),
                        self.folder_state())
        self.assertTrue(self.folder_state().endswith(
            " This browser keeps nothing for the page: edits will not survive a reload."), self.folder_state())
        # The second set's levels have their facts, and its level is edited as it is in the set.
        self.wait_counted()
        self.assertEqual([(value, " \u2014 " in text) for value, text in self.levels()],
                         [("levels/levl2131.dat", True), ("levels/levl2132.dat", True)])
        self.enter_editor()
        with open(os.path.join(second, "levels", "levl2131.dat"), "rb") as level:
            self.assert_map_is(shown, level.read())
        self.assertEqual(self.browser.state()["editSteps"], 0)


class LevelsCases:
    def address_level(self):
        return self.script("new URLSearchParams(location.search).get('level')")

    def test_a_chosen_level_is_drawn_and_remembered(self):
        folder = level_set(os.path.join(self.temp.name, "set"))
        self.open()
        shown = self.pick(folder)
        self.assert_shows(shown)
        # Worked out by a worker, from the page as one file too.
        self.assertTrue(self.wait_counted()["factsAway"])
        # Every level in one levels folder, names in byte order.
        self.assertEqual([value for value, text in self.levels()],
                         ["levels/LEVL9000.DAT", "levels/levl2131.dat", "levels/levl2132.dat", "levels/levl2133.dat",
                          "levels/levl2134.dat", "levels/readme.txt"])
        # Each with the engine's facts of it: a level's counts, or why a file is none.
        listed = dict(self.levels())
        with open(os.path.join(shown, "levels", "LEVL9000.DAT"), "rb") as level:
            self.assertEqual(listed["levels/LEVL9000.DAT"],
                             "levels/LEVL9000.DAT \u2014 " + facts_text(dataset.level_facts(level.read())))
        self.assertEqual(listed["levels/readme.txt"], "levels/readme.txt \u2014 " + verdict(
            checked(shown, os.path.join(shown, "levels", "readme.txt"))[0][4]))
        for path in ["levels/levl2133.dat", "levels/LEVL9000.DAT"]:
            with self.subTest(path):
                self.choose_level(path)
                self.assert_shows(shown, os.path.join(shown, path))
                self.assertEqual(self.address_level(), os.path.basename(path))
        self.open("?level=levl2132.dat")
        self.pick(folder)
        self.assertEqual(self.wait_for_frames()["level"], "levels/levl2132.dat")
        self.assert_shows(shown, os.path.join(shown, "levels", "levl2132.dat"))


class ButtonsCases:
    def test_png_saves_the_map_named_after_the_level(self):
        folder = os.path.join(self.temp.name, "set")
        self.assertEqual(tool("sample", folder, "--seed", "32", "--levels", "3").returncode, 0)
        self.open()
        shown = self.pick(folder)
        self.wait_for_frames()
        self.choose_level("levels/levl2133.dat")
        expected = self.assert_shows(shown, os.path.join(shown, "levels", "levl2133.dat"))[2]
        self.click("png")
        saved = png.Reader(bytes=self.downloaded("levl2133.png"))
        self.assertIsNone(dataset.first_difference(opaque_rgb(png_rgba(saved), "the saved PNG"), expected))


class KeyCases:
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


class EditorDownloadCases(EditorCases):
    def test_a_dab_a_placement_undo_and_redo(self):
        self.dab_place_undo_redo()
        self.assertTrue(self.script("document.getElementById('open-folder-line').hidden"))
        self.assertEqual(self.script("document.getElementById('edit-state').innerText"), DOWNLOADED)

    def test_a_reload_offers_the_edits_back(self):
        self.reload_offers_the_edits_back(self.reload)
