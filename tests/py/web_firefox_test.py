"""The page in headless Firefox, as a user there meets it: the cases of
engine_cases.py (?demo, another data set after the first, a chosen level,
the saved PNG, the keys, the editor's download and the reload), the editor's
workspace (workspace_page.py) and the sound and damaged data sets given file
by file (one_by_one_cases.py), each canvas pixel for pixel against
brevane-tool render and each file list against brevane-tool check; the
timings, printed as the Chromium suite prints them.
Every data set is given file by file (firefox_page.py says why); one Firefox
serves every case."""

import unittest

from editor_page import EditorCases
from engine_cases import ButtonsCases, DataSetCases, EditorDownloadCases, KeyCases, LevelsCases, NothingKeptCases
from firefox_page import FirefoxCase, stop_shared
from one_by_one_cases import OneByOneCases
from workspace_page import WorkspaceCases


def tearDownModule():
    stop_shared()


class FirefoxDataSetTest(DataSetCases, OneByOneCases, FirefoxCase):
    pass


class FirefoxNothingKeptTest(NothingKeptCases, FirefoxCase):
    pass


class FirefoxLevelsTest(LevelsCases, FirefoxCase):
    pass


class FirefoxButtonsTest(ButtonsCases, FirefoxCase):
    pass


class FirefoxKeyTest(KeyCases, FirefoxCase):
    pass


class FirefoxEditorTest(EditorDownloadCases, FirefoxCase):
    pass


class FirefoxWorkspaceCase(WorkspaceCases, EditorCases, FirefoxCase):
    def open_file(self, path):
        self.browser.call("goto", url="file://" + path)


class FirefoxWorkspaceTest(FirefoxWorkspaceCase):
    def test_every_control_in_reach_at_1280_by_800(self):
        self.every_control_in_reach()

    def test_the_heights_view_and_contour_lines(self):
        self.heights_view_and_contours()

    def test_the_overview_moves_the_view(self):
        self.overview_moves_the_view()

    def test_the_key_list_tooltips_and_select_all(self):
        self.keys_and_the_key_list()

    def test_messages_name_the_control_and_its_range(self):
        self.messages_name_the_control()

    def test_every_level_at_hand_while_editing(self):
        self.levels_side_by_side()

    def test_narrow_windows_show_the_whole_map(self):
        for width, height in [(600, 900), (360, 740)]:
            with self.subTest("%d x %d" % (width, height)):
                self.narrow_windows(width, height)
                self.doCleanups()

    def test_axe_finds_nothing(self):
        self.accessibility()

    def test_entering_the_editor(self):
        self.entering_timing()

    def test_each_level_is_offered_on_its_own(self):
        self.each_level_offered_on_its_own(lambda: self.browser.call("goto", url=self.script("location.href")))

    def test_what_the_viewer_would_refuse_is_not_downloaded(self):
        self.refused_level_is_not_saved(lambda: self.browser.call("goto", url=self.script("location.href")))

    def test_the_map_drawn_part_by_part_is_the_whole_map(self):
        self.partly_redrawn_map_is_whole()


class FirefoxTimingTest(FirefoxCase):
    def test_the_demo_timings(self):
        self.demo_timings()


class FirefoxEditorTimingTest(EditorCases, FirefoxCase):
    def test_a_dab_to_the_redrawn_map(self):
        self.dab_timing()


if __name__ == "__main__":
    unittest.main()
