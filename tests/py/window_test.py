"""The viewer in a real window: found by its title under a private Xvfb,
driven with real key presses and the close request, and its pixels compared
with the picture the data files call for."""

import os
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


class WindowTest(unittest.TestCase):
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


if __name__ == "__main__":
    unittest.main()
