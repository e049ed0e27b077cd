"""The page in headless Firefox, as a user there meets it: the cases of
engine_cases.py (?demo, another data set after the first, a chosen level,
the saved PNG, the keys, the editor's download and the reload) and the sound
and damaged data sets given file by file (one_by_one_cases.py), each canvas
pixel for pixel against brevane-tool render and each file list against
brevane-tool check; the timings, printed as the Chromium suite prints them.
Every data set is given file by file (firefox_page.py says why); one Firefox
serves every case."""

import unittest

from editor_page import EditorCases
from engine_cases import ButtonsCases, DataSetCases, EditorDownloadCases, KeyCases, LevelsCases, NothingKeptCases
from firefox_page import FirefoxCase, stop_shared
from one_by_one_cases import OneByOneCases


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


class FirefoxTimingTest(FirefoxCase):
    def test_the_demo_timings(self):
        self.demo_timings()


class FirefoxEditorTimingTest(EditorCases, FirefoxCase):
    def test_a_dab_to_the_redrawn_map(self):
        self.dab_timing()


if __name__ == "__main__":
    unittest.main()
