"""The page in WebKit, the engine of Safari (WebKitGTK's MiniBrowser through
its WebDriver, in an X server of its own), as a user there meets it: the
cases of engine_cases.py that Firefox runs too (?demo, another data set
after the first, a chosen level, the saved PNG, the keys, the editor's
download and the reload) and the sound and damaged data sets given file by
file (one_by_one_cases.py), each canvas pixel for pixel against brevane-tool
render and each file list against brevane-tool check. Every data set is
given file by file (webkit_page.py says why); one WebKit serves every case.
Last, the timings of the three engines side by side, each a ratio to
Chromium's measured in the same run."""

import os
import statistics
import unittest

import firefox_page
from browser import Browser, Server
from editor_page import EditorCases, editor_data_set
from engine_cases import ButtonsCases, DataSetCases, EditorDownloadCases, KeyCases, LevelsCases, NothingKeptCases
from firefox_page import FirefoxCase
from one_by_one_cases import OneByOneCases
from page import FRAME_TIMES, PageCase
from webkit_page import WebKitCase, stop_shared


def tearDownModule():
    try:
        stop_shared()
    finally:
        firefox_page.stop_shared()


class WebKitDataSetTest(DataSetCases, OneByOneCases, WebKitCase):
    pass


class WebKitNothingKeptTest(NothingKeptCases, WebKitCase):
    pass


class WebKitLevelsTest(LevelsCases, WebKitCase):
    pass


class WebKitButtonsTest(ButtonsCases, WebKitCase):
    pass


class WebKitKeyTest(KeyCases, WebKitCase):
    pass


class WebKitEditorTest(EditorDownloadCases, WebKitCase):
    pass


class ChromiumSide(EditorCases, PageCase):
    """What the timings do in Chromium; no test of its own."""


class FirefoxSide(EditorCases, FirefoxCase):
    """What the timings do in Firefox; no test of its own."""


class WebKitSide(EditorCases, WebKitCase):
    """What the timings do in WebKit; no test of its own."""


ROUNDS = 3
FRAMES = 10
DABS = 20


class EnginesTimingTest(WebKitCase):
    """?demo's load to first frame, a frame's drawing time and a dab, from the
    mouse event to the redrawn map, in each engine, round by round in turn,
    so that whatever else the machine does falls on all three alike; printed
    with each engine's median over Chromium's. Nothing is asserted of them."""

    def side(self, kind, server, browser):
        side = kind()
        side.server, side.browser, side.driver = server, browser, getattr(browser, "driver", None)
        side.temp = self.temp
        return side

    def test_the_engines_side_by_side(self):
        chromium_server = Server()
        chromium = Browser()
        try:
            firefox_server, firefox = firefox_page.shared()
            sides = [self.side(ChromiumSide, chromium_server, chromium), self.side(FirefoxSide, firefox_server, firefox),
                     self.side(WebKitSide, self.server, self.browser)]
            self.measure(sides)
        finally:
            chromium.quit()
            chromium_server.stop()

    def measure(self, sides):
        loads = {side: [] for side in sides}
        frames = {side: [] for side in sides}
        dabs = {side: [] for side in sides}
        for _ in range(ROUNDS):
            for side in sides:
                side.open("?demo")
                state = side.browser.wait_for(lambda s: s["firstFrameMs"] is not None, "a first frame")
                loads[side].append(state["firstFrameMs"] - state["givenMs"])
                frames[side] += side.script(FRAME_TIMES % FRAMES)
                # No viewer left running to take a core from the next engine.
                side.open()
        folder = os.path.join(self.temp.name, "set")
        editor_data_set(folder)
        for side in sides:
            side.open()
            side.pick(folder)
            side.wait_for_frames()
            side.enter_editor()
            side.brush("raise", radius=3, strength=20, falloff="smooth")
        for round_ in range(ROUNDS):
            for side in sides:
                # Moves as a hand makes them, a few display frames apart, each round on cells of its own.
                side.stroke([(20 + i, 40 + 20 * round_ + i // 2) for i in range(DABS)], pause=0.05)
                state = side.wait_steps(round_ + 1)
                # Every dab reached the page, and its time is there.
                self.assertEqual(len(state["dabMs"]), DABS * (round_ + 1), side.browser.name())
                dabs[side] += state["dabMs"][-DABS:]
        names = [side.browser.name() for side in sides]
        for what, unit, times in [("?demo load to first frame (median of %d)" % ROUNDS, "ms", loads),
                                  ("a frame's drawing (median of %d)" % (ROUNDS * FRAMES), "ms", frames),
                                  ("a dab, the mouse event to the redrawn map (median of %d)" % (ROUNDS * DABS), "ms",
                                   dabs)]:
            medians = [statistics.median(times[side]) for side in sides]
            print("%s: %s %.1f %s; %s" % (what, names[0], medians[0], unit, "; ".join(
                "%s %.1f %s, %.2f times Chromium's" % (name, median, unit, median / medians[0])
                for name, median in zip(names[1:], medians[1:]))))
        for side in sides:
            side.open()


if __name__ == "__main__":
    unittest.main()
