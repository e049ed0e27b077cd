"""The page in headless Chromium, as a user meets it: the canvas pixel for
pixel against brevane-tool render, the file list against brevane-tool check,
and the keys that end the viewer and those that do not."""

import base64
import os
import subprocess
import tempfile
import time
import unittest

import png
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import dataset
from browser import SITE, Browser, Server
from xsession import TOOL

SIZE = dataset.SIZE


def tool(*args):
    return subprocess.run([TOOL, *args], capture_output=True, text=True, timeout=60)


def rendered(folder):
    """What brevane-tool render draws for folder: rows of r, g, b bytes."""
    with tempfile.TemporaryDirectory(prefix="brevane-web-render-") as temp:
        out = os.path.join(temp, "map.png")
        result = tool("render", "--data", folder, "-o", out)
        # A palette that does not load is named, with status 1; the picture is still drawn.
        assert result.returncode == 0 or (result.returncode == 1 and "every unit is drawn black" in result.stderr), \
            result.stderr
        with open(out, "rb") as picture:
            width, height, rows, info = png.Reader(file=picture).asRGB8()
            assert (width, height) == (SIZE, SIZE)
            return b"".join(bytes(row) for row in rows)


def checked(folder):
    """brevane-tool check's lines and status for folder."""
    result = tool("check", "--data", folder)
    return result.stdout.splitlines(), result.returncode


def upper_case_names(folder):
    """Renames every folder and file below folder to capitals: data/pal0-c.dat -> DATA/PAL0-C.DAT."""
    for root, dirs, files in os.walk(folder, topdown=False):
        for name in files + dirs:
            os.rename(os.path.join(root, name), os.path.join(root, name.upper()))


class PageCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server()
        cls.browser = Browser()
        cls.driver = cls.browser.driver

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.stop()

    def setUp(self):
        self.temp = tempfile.TemporaryDirectory(prefix="brevane-web-")

    def tearDown(self):
        self.temp.cleanup()

    def open(self, query=""):
        self.driver.get(self.server.url + "index.html" + query)

    def pick(self, folder):
        self.driver.find_element(By.ID, "folder").send_keys(folder)

    def wait_for_frames(self, count=2):
        return self.browser.wait_for(lambda s: s["frames"] >= count, "%d frames" % count)

    def canvas(self):
        """The canvas's pixels as r, g, b rows; every pixel must be opaque."""
        url = self.driver.execute_script("return document.getElementById('canvas').toDataURL('image/png')")
        data = base64.b64decode(url.split(",", 1)[1])
        width, height, rows, info = png.Reader(bytes=data).asRGBA8()
        self.assertEqual((width, height), (SIZE, SIZE))
        pixels = b"".join(bytes(row) for row in rows)
        self.assertEqual(pixels[3::4], b"\xff" * (SIZE * SIZE), "the canvas is not opaque everywhere")
        rgb = bytearray(SIZE * SIZE * 3)
        for channel in range(3):
            rgb[channel::3] = pixels[channel::4]
        return bytes(rgb)

    def file_list(self):
        return [(item.text, item.get_attribute("class") == "bad")
                for item in self.driver.find_elements(By.CSS_SELECTOR, "#files li")]

    def assert_shows(self, folder):
        """The page draws what render draws for folder, and lists what check says."""
        self.wait_for_frames()
        expected = rendered(folder)
        actual = self.canvas()
        self.assertIsNone(dataset.first_difference(actual, expected))
        lines, status = checked(folder)
        self.assertEqual(len(lines), 5, lines)
        listed = self.file_list()
        self.assertEqual([text for text, bad in listed], lines)
        self.assertEqual([bad for text, bad in listed], [not line.split(": ", 1)[1].startswith("ok,")
                                                         or "; damaged: " in line for line in lines])
        return lines, status, expected


class DataSetTest(PageCase):
    def test_demo_shows_the_sample(self):
        self.open("?demo")
        lines, status, picture = self.assert_shows(os.path.join(SITE, "demo"))
        self.assertEqual(status, 0, lines)
        self.assertNotEqual(picture, dataset.black_picture())
        state = self.browser.state()
        print("load to first frame %.0f ms, last frame %.2f ms" % (state["firstFrameMs"], state["frameMs"]))

    def test_picked_folders(self):
        sample = os.path.join(self.temp.name, "capitals")
        self.assertEqual(tool("sample", sample, "--seed", "7").returncode, 0)
        upper_case_names(sample)
        mapped = os.path.join(self.temp.name, "map")
        dataset.map_data_set(mapped)
        damaged = os.path.join(self.temp.name, "damaged")
        dataset.map_data_set(damaged)
        with open(os.path.join(damaged, "data", "pal0-c.dat"), "r+b") as palette:
            palette.truncate(1000)
        os.remove(os.path.join(damaged, "language", "lang00.dat"))
        bank = dataset.sprite_bank([(4, 1, b"\x09\x01")])  # a row that runs past its sprite
        dataset.write(damaged, "data/hspr0-0.dat", bank)

        pictures = {}
        for name, folder, usable in [("capitals", sample, True), ("map", mapped, True),
                                     ("damaged", damaged, False)]:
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


class KeyTest(PageCase):
    def press(self, *keys):
        actions = ActionChains(self.driver)
        for key in keys:
            actions.send_keys(key)
        actions.perform()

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
