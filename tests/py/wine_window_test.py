"""The real-window suite against the Windows viewer, brevane.exe, under Wine
under Xvfb: the same cases as on Linux (window_test), the same tables of
what stands where a data file should be and of damaged files, and the
refused video mode the Windows way."""

import os
import time
import unittest

import wine

# xsession reads which viewer to start as it is imported.
os.environ.setdefault("BREVANE_VIEWER", wine.VIEWER_EXE)
os.environ.setdefault("BREVANE_LAUNCHER", "wine")
os.environ.update(wine.env())

import window_test  # noqa: E402
from xsession import Viewer  # noqa: E402


def setUpModule():
    wine.ready_prefix()


class WineStart:
    """A Windows program under Wine may take a few seconds to show its
    window on a busy machine."""

    PLATFORM = "windows"
    RUNS_FOR = 6.0  # Wine's start included

    def start(self, prefix=(), timeout=20.0, folder=None):
        return super().start(prefix=prefix, timeout=timeout, folder=folder)


class WineWindowTest(WineStart, window_test.WindowTest):
    def assert_window_refused(self, env):
        """The viewer ends with status 2 and the one line of a refused window."""
        self.viewer = Viewer(self.server, self.folder.name, env=env)
        status, out, err = self.viewer.wait(timeout=30)
        self.assertEqual(status, 2, err)
        self.assertEqual(out, "")
        lines = err.splitlines()
        self.assertEqual(len(lines), 1, err)
        self.assertIn("could not open the 768 x 768 window", lines[0])

    def test_refused_video_mode_exits_2_with_one_line(self):
        # Wine has no DirectX video for SDL here (it needs libGL), so asking
        # for that driver is a mode the system refuses.
        env = self.server.env()
        env["SDL_VIDEODRIVER"] = "directx"
        self.assert_window_refused(env)

    def test_no_display_to_reach_ends_at_once_with_status_2(self):
        # A Windows program knows no DISPLAY: under Wine with no X server to
        # reach, the window cannot be made, and that is the line.
        for name, display in [("DISPLAY unset", None),
                              ("DISPLAY names a display where no server runs", window_test.dead_display())]:
            with self.subTest(name):
                env = self.server.env()
                env.pop("DISPLAY")
                if display is not None:
                    env["DISPLAY"] = display
                started = time.monotonic()
                self.assert_window_refused(env)
                self.assertLess(time.monotonic() - started, 30)

    def test_the_viewer_is_the_windows_one(self):
        with open(wine.VIEWER_EXE, "rb") as exe:
            self.assertEqual(exe.read(2), b"MZ")
        self.assertEqual(window_test.Viewer.__init__.__globals__["VIEWER"], wine.VIEWER_EXE)


class WineNotFilesTest(WineStart, window_test.NotFilesTest):
    pass


class WineDamagedDataTest(WineStart, window_test.DamagedDataTest):
    pass


if __name__ == "__main__":
    unittest.main()
