"""The viewer on classic SDL 1.2.15 (Debian's libsdl1.2debian, unpacked into
the build folder and put first with LD_LIBRARY_PATH): that library is the one
in the process, the window's titles are the viewer's, and the map is the same
as on sdl12-compat. window_test runs the rest of the suite the same way."""

import os
import unittest

import dataset
import window_test

CLASSIC = os.path.abspath(os.environ.get("BREVANE_CLASSIC_SDL", ""))


def mapped_sdl(pid):
    """The paths of every libSDL the process has mapped."""
    with open("/proc/%d/maps" % pid) as maps:
        return {line.split()[-1] for line in maps if "libSDL" in line and "/" in line}


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError("no VmRSS for %d" % pid)


class ClassicSdlTest(window_test.ViewerCase):
    def test_runs_on_classic_sdl_with_its_titles_and_the_exact_map(self):
        self.assertTrue(os.path.isfile(os.path.join(CLASSIC, "libSDL-1.2.so.0")), CLASSIC)
        self.assertIn(CLASSIC, os.environ.get("LD_LIBRARY_PATH", "").split(":"))
        colours, level = dataset.map_data_set(self.folder.name)
        window = self.start()
        self.assert_shows(window, dataset.expected_picture(colours, level))
        libraries = mapped_sdl(self.viewer.process.pid)
        self.assertEqual([os.path.dirname(os.path.realpath(path)) for path in libraries], [CLASSIC], libraries)
        self.assertEqual(window.get_wm_name(), "Brevane")
        icon_name = window.get_wm_icon_name()
        self.assertIn(icon_name, ("", None))
        print("\nclassic SDL: resident %d KiB with the map shown" % resident_kib(self.viewer.process.pid))
        self.escape_ends_with_status_1(window)


if __name__ == "__main__":
    unittest.main()
