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
    width, height, rows, info = png.Reader(filename=path).asRGB8()
    return width, height, b"".join(bytes(row) for row in rows)


class ViewerCase(unittest.TestCase):
    """A private X server for the class, a fresh folder for each test."""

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

    def start(self):
        self.viewer = Viewer(self.server, self.folder.name)
        return self.server.find_window("Brevane")

    def assert_shows(self, window, expected, timeout=10.0):
        """Waits for the first frame, then compares every pixel."""
        deadline = time.monotonic() + timeout
        while True:
            actual = self.server.screenshot(window)
            difference = dataset.first_difference(actual, expected)
            if difference is None:
                return
            if time.monotonic() > deadline:
                self.fail("the window does not show the expected picture: " + difference)
            time.sleep(0.1)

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

    def test_no_level_file_shows_a_black_window(self):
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
