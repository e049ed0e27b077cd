"""The viewer in a real window: found by its title under a private Xvfb,
driven with real key presses and the close request, and its pixels compared
with the picture the data files call for."""

import os
import struct
import subprocess
import tempfile
import time
import unittest

import png

import dataset
from xsession import TOOL, Viewer, XServer


def png_pixels(path):
    with open(path, "rb") as file:
        width, height, rows, info = png.Reader(file=file).asRGB8()
        return width, height, b"".join(bytes(row) for row in rows)


class ViewerCase(unittest.TestCase):
    """A private X server for the class, a fresh folder for each test."""

    PLATFORM = "linux"
    # How long a viewer that must keep running is watched before it is ended.
    RUNS_FOR = 2.0

    @classmethod
    def setUpClass(cls):
        cls.server = XServer()

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="brevane-window-")
        self.viewer = None

    def tearDown(self):
        if self.viewer is not None:
            self.viewer.kill()
        self.folder.cleanup()

    def start(self, prefix=(), timeout=5.0, folder=None):
        self.viewer = Viewer(self.server, folder or self.folder.name, prefix=prefix)
        return self.server.find_window("Brevane", timeout=timeout)

    def assert_shows(self, window, expected, timeout=10.0):
        """Waits until every pixel is the expected one; then paints the window
        over from outside and waits for the viewer's next frames to bring the
        picture back, so that a window that was merely never drawn (a new
        window is black) cannot pass."""
        for attempt in ("the first frame", "a frame after the window was painted over"):
            deadline = time.monotonic() + timeout
            while True:
                actual = self.server.screenshot(window)
                difference = dataset.first_difference(actual, expected)
                if difference is None:
                    break
                if time.monotonic() > deadline:
                    self.fail("the window does not show the expected picture in %s: %s" % (attempt, difference))
                time.sleep(0.1)
            self.server.paint(window, (1, 2, 3))

    def escape_ends_with_status_1(self, window):
        self.server.xdotool("windowfocus", "--sync", str(window.id))
        self.server.xdotool("keydown", "Escape")
        self.server.xdotool("keyup", "Escape")
        status, _, err = self.viewer.wait()
        self.assertEqual(status, 1, err)



class WindowTest(ViewerCase):
    def test_escape_press_ends_other_keys_do_not(self):
        window = self.start()
        geometry = window.get_geometry()
        self.assertEqual((geometry.width, geometry.height), (768, 768))
        self.server.xdotool("windowfocus", "--sync", str(window.id))
        self.server.xdotool("keyup", "Escape")  # a release alone
        self.server.xdotool("key", "a", "space", "Return", "F1", "Left")
        time.sleep(0.5)
        self.assertTrue(self.viewer.running(), "the viewer ended on a key other than an Escape press")
        self.escape_ends_with_status_1(window)

    def test_close_request_ends_with_status_1(self):
        window = self.start()
        time.sleep(0.2)
        self.server.close_request(window)
        status, _, err = self.viewer.wait()
        self.assertEqual(status, 1, err)

    def test_refused_video_mode_exits_2_with_one_line(self):
        env = self.server.env()
        env.pop("DISPLAY")
        env["SDL_VIDEODRIVER"] = "x11"
        self.viewer = Viewer(self.server, self.folder.name, env=env)
        status, out, err = self.viewer.wait()
        self.assertEqual(status, 2)
        self.assertEqual(out, "")
        lines = err.splitlines()
        self.assertEqual(len(lines), 1, err)
        self.assertIn("could not open the 768 x 768 window", lines[0])

    def test_no_display_to_reach_ends_at_once_with_status_2(self):
        for name, display, reason in [
                ("DISPLAY unset", None, "DISPLAY is not set"),
                ("DISPLAY names a display where no server runs", dead_display(),
                 "the display \"%s\" named by DISPLAY is not answering" % dead_display())]:
            with self.subTest(name):
                env = self.server.env()
                env.pop("DISPLAY")
                if display is not None:
                    env["DISPLAY"] = display
                # A runtime folder as desktops have, so that the video library's
                # own complaint about a missing one stays out of the way.
                env["XDG_RUNTIME_DIR"] = self.folder.name
                started = time.monotonic()
                self.viewer = Viewer(self.server, self.folder.name, env=env)
                status, out, err = self.viewer.wait(timeout=10)
                self.assertLess(time.monotonic() - started, 10)
                self.assertEqual(status, 2, err)
                self.assertEqual(out, "")
                self.assertEqual(err.splitlines(), ["brevane: no display could be reached: " + reason
                                                    + ("" if display else " (nor WAYLAND_DISPLAY)")])

    def test_a_driver_asked_for_is_taken_as_meant(self):
        # No display, but SDL_VIDEODRIVER names a driver that shows no window:
        # the user asked for it, so the viewer runs (unseen) instead of ending
        # with "no display could be reached".
        env = self.server.env()
        env.pop("DISPLAY")
        env["SDL_VIDEODRIVER"] = "dummy"
        env["XDG_RUNTIME_DIR"] = self.folder.name
        self.viewer = Viewer(self.server, self.folder.name, env=env)
        deadline = time.monotonic() + self.RUNS_FOR
        while time.monotonic() < deadline and self.viewer.running():
            time.sleep(0.1)
        if not self.viewer.running():
            status, _, err = self.viewer.wait()
            self.fail("the viewer ended with status %d: %s" % (status, err))
        self.viewer.kill()

    def test_no_level_file_presents_a_black_frame_every_tick(self):
        # A new window is black too: what this proves is that frames keep being
        # presented (the paint-over is undone) and stay black. That the frame
        # is drawn black over whatever the surface held is the frame unit test's.
        window = self.start()
        time.sleep(0.3)
        self.assert_shows(window, dataset.black_picture())
        self.escape_ends_with_status_1(window)

    def test_map_is_exact_to_the_pixel_and_matches_render(self):
        colours, level = dataset.map_data_set(self.folder.name)
        expected = dataset.expected_picture(colours, level)
        window = self.start()
        self.assert_shows(window, expected)
        self.escape_ends_with_status_1(window)

        rendered = os.path.join(self.folder.name, "render.png")
        subprocess.run([TOOL, "render", "--data", self.folder.name, "-o", rendered], check=True, timeout=30)
        width, height, pixels = png_pixels(rendered)
        self.assertEqual((width, height), (768, 768))
        self.assertIsNone(dataset.first_difference(pixels, expected))

    def test_the_window_is_shown_without_opengl(self):
        """sdl12-compat's SDL 2 would show the surface through Mesa's software
        OpenGL, some 90 MB and a thread per core; the viewer has it use its
        software renderer, and the window shows the same picture."""
        if self.PLATFORM != "linux":
            self.skipTest("the memory map of the Linux viewer")
        colours, level = dataset.map_data_set(self.folder.name)
        window = self.start()
        self.assert_shows(window, dataset.expected_picture(colours, level))
        with open("/proc/%d/maps" % self.viewer.process.pid) as maps:
            mapped = {line.split()[-1].rsplit("/", 1)[-1] for line in maps if "/" in line}
        self.assertEqual([name for name in mapped if name.startswith(("libGL", "libLLVM", "swrast"))], [])
        self.escape_ends_with_status_1(window)

    def test_capitalised_file_names_are_found(self):
        colours, level = dataset.map_data_set(self.folder.name)
        root = self.folder.name
        os.rename(os.path.join(root, "levels", "levl2131.dat"), os.path.join(root, "levels", "LEVL2131.DAT"))
        os.rename(os.path.join(root, "levels"), os.path.join(root, "Levels"))
        os.rename(os.path.join(root, "data", "pal0-c.dat"), os.path.join(root, "data", "PAL0-C.DAT"))
        os.rename(os.path.join(root, "data"), os.path.join(root, "DATA"))
        window = self.start()
        self.assert_shows(window, dataset.expected_picture(colours, level))
        self.escape_ends_with_status_1(window)


def dead_display():
    """A display name on which no X server listens."""
    number = 7000
    while os.path.exists("/tmp/.X11-unix/X%d" % number):
        number += 1
    return ":%d" % number


def not_files():
    """(name, how to lay it out in folder, what the window shows: "map",
    "black" or "black units", whether the viewer runs as another user).
    What stands where a data file should be, and the case-insensitive lookup
    where several spellings or kinds of entry are there. The Linux and the
    Wine suites both run them; Wine runs only as the owner of its prefix, so
    it leaves out the cases of another user."""
    def replace(path, make):
        def lay_out(folder):
            target = os.path.join(folder, path)
            os.remove(target)
            make(target)
        return lay_out

    def loop(target):
        os.symlink(os.path.basename(target), target + ".other")
        os.symlink(os.path.basename(target) + ".other", target)

    def unreadable(target):
        dataset.write(os.path.dirname(target), os.path.basename(target), dataset.palette_file({}))
        os.chmod(target, 0)

    def stray_file_beside_the_folder(folder):
        os.rename(os.path.join(folder, "data"), os.path.join(folder, "Data"))
        dataset.write(folder, "DATA", b"not a folder")

    def empty_exact_folder(folder):
        os.rename(os.path.join(folder, "levels"), os.path.join(folder, "LEVELS"))
        os.mkdir(os.path.join(folder, "levels"))

    def dead_link_beside_the_file(folder):
        os.symlink("nowhere", os.path.join(folder, "data", "PAL0-C.DAT"))

    def folder_beside_the_file(folder):
        os.mkdir(os.path.join(folder, "levels", "LEVL2131.DAT"))

    return [
        ("a folder in place of the level", replace("levels/levl2131.dat", os.mkdir), "black", False),
        ("a folder in place of the palette", replace("data/pal0-c.dat", os.mkdir), "black units", False),
        ("a named pipe in place of the level", replace("levels/levl2131.dat", os.mkfifo), "black", False),
        ("a named pipe in place of the language file", replace("language/lang00.dat", os.mkfifo), "map", False),
        ("a device in place of the palette", replace("data/pal0-c.dat", lambda t: os.symlink("/dev/zero", t)),
         "black units", False),
        ("a dead link in place of a bank", replace("data/hfx0-0.dat", lambda t: os.symlink("gone", t)),
         "map", False),
        ("a loop of links in place of a bank", replace("data/hspr0-0.dat", loop), "map", False),
        ("a palette the user may not read", replace("data/pal0-c.dat", unreadable), "black units", True),
        ("a stray file DATA beside the folder Data", stray_file_beside_the_folder, "map", False),
        ("an empty levels beside LEVELS", empty_exact_folder, "map", False),
        ("a dead link PAL0-C.DAT beside the palette", dead_link_beside_the_file, "map", False),
        ("a folder LEVL2131.DAT beside the level", folder_beside_the_file, "map", False),
    ]


def as_another_user():
    """The command prefix that runs a program as nobody, for whom file
    permissions hold (they do not for root)."""
    return ("setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups")


class NotFilesTest(ViewerCase):
    """Whatever stands where a data file should be, the window opens at once,
    shows what the other files call for, and ends on Escape with status 1."""

    def test_what_is_not_a_file_is_passed_over(self):
        for number, (name, lay_out, shown, other_user) in enumerate(not_files()):
            if other_user and self.PLATFORM != "linux":
                continue
            with self.subTest(name):
                root = os.path.join(self.folder.name, str(number))
                colours, level = dataset.map_data_set(root)
                lay_out(root)
                expected = {"map": lambda: dataset.expected_picture(colours, level),
                            "black": dataset.black_picture,
                            "black units": lambda: dataset.expected_picture({}, level)}[shown]()
                if other_user:
                    os.chmod(self.folder.name, 0o755)
                window = self.start(prefix=as_another_user() if other_user else (), folder=root)
                self.assert_shows(window, expected)
                self.assertTrue(self.viewer.running())
                self.escape_ends_with_status_1(window)


def damaged_cases():
    """(name, file, bytes, what the window shows: "map", "black" or "black units")."""
    wild = bytearray(dataset.sprite_bank([(4, 4, b"\x01\x05\x00" * 4)] * 3))
    struct.pack_into("<I", wild, 8 + 4, 0xFFFFFFF0)
    struct.pack_into("<I", wild, 8 + 8 + 4, 0x7FFFFFFF)
    return [
        ("level one byte short", "levels/levl2131.dat", bytes(dataset.LEVEL_BYTES - 1), "black"),
        ("level of 0 bytes", "levels/levl2131.dat", b"", "black"),
        ("palette of 1023 bytes", "data/pal0-c.dat", bytes(range(256)) * 3 + bytes(255), "black units"),
        ("bank of 3 bytes", "data/hfx0-0.dat", b"PSF", "map"),
        ("bank with count 0xFFFFFFFF", "data/hspr0-0.dat", b"PSFB\xff\xff\xff\xff" + bytes(8), "map"),
        ("bank whose directory runs past its end", "data/hfx0-0.dat",
         b"PSFB" + struct.pack("<I", 40) + bytes(64), "map"),
        ("bank with wild offsets", "data/hspr0-0.dat", bytes(wild), "map"),
        ("bank with reversed magic", "data/hfx0-0.dat", b"BFSP" + bytes(4), "map"),
        ("language of 6000 empty strings", "language/lang00.dat", bytes(2 * 6000), "map"),
        ("language of odd length", "language/lang00.dat", "abc".encode("utf-16-le") + b"\0", "map"),
    ]


class DamagedDataTest(ViewerCase):
    """A damaged file never stops the viewer: it shows what the files that
    loaded call for and ends on Escape with status 1."""

    def test_damaged_files(self):
        for name, path, data, shown in damaged_cases():
            with self.subTest(name):
                colours, level = dataset.map_data_set(self.folder.name)
                dataset.write(self.folder.name, path, data)
                if shown == "black":
                    expected = dataset.black_picture()
                elif shown == "black units":
                    expected = dataset.expected_picture({}, level)
                else:
                    expected = dataset.expected_picture(colours, level)
                window = self.start()
                self.assert_shows(window, expected)
                self.assertTrue(self.viewer.running())
                self.escape_ends_with_status_1(window)


if __name__ == "__main__":
    unittest.main()
