"""What every page test shares: a server and a browser per test class, the
page's canvas and file list, and what brevane-tool says of the same data set."""

import base64
import os
import subprocess
import tempfile
import unittest

import png
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select

import dataset
from browser import Browser, Server
from xsession import TOOL

SIZE = dataset.SIZE


def tool(*args):
    return subprocess.run([TOOL, *args], capture_output=True, text=True, timeout=60)


def level_option(level):
    return ["--level", level] if level else []


def opaque_rgb(pixels, what):
    """r, g, b bytes of 768 x 768 r, g, b, a pixels that must be opaque everywhere."""
    assert pixels[3::4] == b"\xff" * (SIZE * SIZE), what + " is not opaque everywhere"
    rgb = bytearray(SIZE * SIZE * 3)
    for channel in range(3):
        rgb[channel::3] = pixels[channel::4]
    return bytes(rgb)


def png_rgba(reader):
    width, height, rows, info = reader.asRGBA8()
    assert (width, height) == (SIZE, SIZE), (width, height)
    return b"".join(bytes(row) for row in rows)


def png_rgb(path):
    """A 768 x 768 PNG file's pixels as r, g, b rows; an alpha channel must be opaque everywhere."""
    with open(path, "rb") as picture:
        return opaque_rgb(png_rgba(png.Reader(file=picture)), path)


def rendered(folder, level=None):
    """What brevane-tool render draws for folder (with that level file): rows
    of r, g, b bytes."""
    with tempfile.TemporaryDirectory(prefix="brevane-web-render-") as temp:
        out = os.path.join(temp, "map.png")
        result = tool("render", "--data", folder, *level_option(level), "-o", out)
        # Status 1 with a picture: the level or the palette did not load, and the map shows it.
        assert result.returncode in (0, 1) and os.path.exists(out), result.stderr
        return png_rgb(out)


def checked(folder, level=None):
    """brevane-tool check's lines and status for folder (with that level file)."""
    result = tool("check", "--data", folder, *level_option(level))
    return result.stdout.splitlines(), result.returncode


def verdict(line):
    """What a check line says of its file, without the file's name."""
    return line.split(": ", 1)[1]


def sparse(path, size):
    """A file of size bytes that takes no room on disk: reading it costs its size, listing it nothing."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.truncate(size)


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
        return opaque_rgb(png_rgba(png.Reader(bytes=base64.b64decode(url.split(",", 1)[1]))), "the canvas")

    def file_list(self):
        return [(item.text, item.get_attribute("class") == "bad")
                for item in self.driver.find_elements(By.CSS_SELECTOR, "#files li")]

    def assert_shows(self, folder, level=None):
        """The page draws what render draws for folder, and lists what check
        says; with level, what render --level and check --level do (the page
        names the level as found in the set, the tool as it was typed)."""
        self.wait_for_frames()
        expected = rendered(folder, level)
        actual = self.canvas()
        self.assertIsNone(dataset.first_difference(actual, expected))
        lines, status = checked(folder, level)
        self.assertEqual(len(lines), 5, lines)
        listed = self.file_list()
        texts = [text for text, bad in listed]
        if level is None:
            self.assertEqual(texts, lines)
        else:
            self.assertEqual(texts[:4], lines[:4])
            self.assertEqual(verdict(texts[4]), verdict(lines[4]))
        self.assertEqual([bad for text, bad in listed], [not verdict(line).startswith("ok,")
                                                         or "; damaged: " in line for line in lines])
        return lines, status, expected

    def press(self, *keys):
        """Real key presses, to whatever has the focus."""
        actions = ActionChains(self.driver)
        for key in keys:
            actions.send_keys(key)
        actions.perform()

    def click(self, element_id):
        """A real mouse click on the middle of the element."""
        ActionChains(self.driver).click(self.driver.find_element(By.ID, element_id)).perform()

    def active_id(self):
        return self.driver.execute_script("return document.activeElement ? document.activeElement.id : null")

    def wait_counted(self):
        """Waits until every level of the list has its facts."""
        return self.browser.wait_for(lambda s: s["levelsCounted"], "the facts of every level")

    def levels(self):
        """The level list: (value, text) of each option."""
        return [(option.get_attribute("value"), option.text)
                for option in self.driver.find_elements(By.CSS_SELECTOR, "#level option")]

    def choose_level(self, path):
        """Chooses the level in the list and waits for the new run's frames."""
        runs = self.browser.state()["runs"]
        Select(self.driver.find_element(By.ID, "level")).select_by_value(path)
        self.browser.wait_for(lambda s: s["runs"] > runs and s["level"] == path and s["frames"] >= 2,
                              "a run of " + path)
