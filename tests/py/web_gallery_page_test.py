"""The gallery page (brevane-tool gallery's index.html) as its visitors meet
it, opened from the disk in headless Chromium: on a phone's screen it is laid
out at the phone's width at a scale of 1, and nothing runs off its side;
axe-core, with every rule of WCAG 2.0, 2.1 and 2.2 at levels A and AA and its
best practices, finds nothing on it, on a phone or a desktop screen."""

import os
import pathlib
import tempfile
import unittest

import dataset
from browser import SITE, Browser
from page import tool

# Where scripts/web-deps.sh installs axe-core: beside the page's build.
AXE = os.path.abspath(os.environ.get("BREVANE_AXE", os.path.join(os.path.dirname(SITE), "axe")))
# Every rule of WCAG 2.0, 2.1 and 2.2 at levels A and AA, and axe's best practices.
AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"]
# A phone's screen: CSS pixels, and device pixels to each.
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}
DESKTOP = {"width": 1280, "height": 900, "deviceScaleFactor": 1, "mobile": False}
# A data folder and a level whose names have no room to break in.
LONG_FOLDER = "TheIslandsAsTheyWereCopiedFromTheOldMachineBeforeTheRidgeWasRaised"
LONG_NAME = "levl2131-the-first-island-copied-before-the-ridge-was-raised.dat"


def axe_violations(browser):
    """What axe-core, put into the page as it is now, finds against AXE_TAGS:
    a line per rule broken, naming the elements."""
    with open(os.path.join(AXE, "node_modules", "axe-core", "axe.min.js"), encoding="utf-8") as source:
        browser.driver.execute_script(source.read())
    return browser.script("axe.run(document, {runOnly: {type: 'tag', values: %s}, resultTypes: ['violations']})"
                          ".then((r) => r.violations.map((v) => v.id + ': ' + v.help + ': ' + v.nodes.map("
                          "(n) => n.target.join(' ')).join(', ')))" % AXE_TAGS)


class GalleryPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory(prefix="brevane-gallery-page-")
        data = os.path.join(cls.temp.name, LONG_FOLDER)
        assert tool("sample", data, "--seed", "5", "--levels", "3").returncode == 0
        with open(os.path.join(data, "levels", "levl2131.dat"), "rb") as level:
            dataset.write(data, "levels/" + LONG_NAME, level.read())
        # A file cut short, which the page lists with its reason.
        dataset.write(data, "levels/levl2199.dat", b"cut short")
        gallery = os.path.join(cls.temp.name, "gallery")
        # Status 1: a file is no level.
        assert tool("gallery", "--data", data, "-o", gallery).returncode == 1
        cls.page = pathlib.Path(gallery, "index.html").as_uri()
        cls.browser = Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.temp.cleanup()

    def open_on(self, screen):
        self.browser.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", screen)
        self.addCleanup(self.browser.driver.execute_cdp_cmd, "Emulation.clearDeviceMetricsOverride", {})
        self.browser.driver.get(self.page)
        # Every thumbnail in, as a visitor who has scrolled down has them.
        self.browser.script("Promise.all([...document.images].map((image) => "
                            "(image.loading = 'eager', image.decode().catch(() => null))))")

    def test_on_a_phone_it_is_laid_out_at_the_phones_width(self):
        self.open_on(PHONE)
        layout = self.browser.script(
            "({width: innerWidth, scale: visualViewport.scale, wide: document.documentElement.scrollWidth, "
            "right: Math.max(...[...document.querySelectorAll('main *')].map((e) => e.getBoundingClientRect().right)),"
            " font: getComputedStyle(document.querySelector('dl')).fontSize})")
        # Not the 980 pixels of a page that says nothing of its viewport, shrunk to fit.
        self.assertEqual((layout["width"], layout["scale"]), (390, 1), layout)
        self.assertLessEqual(layout["wide"], 390, "the page scrolls sideways")
        self.assertLessEqual(layout["right"], 390, "something runs off the side")
        # The smallest text, the facts, at 0.85 of the browser's 16 pixels: as on a desktop.
        self.assertEqual(layout["font"], "13.6px")
        self.assertEqual(self.browser.script("document.querySelectorAll('main li.level').length"), 5)

    def test_axe_finds_nothing(self):
        for name, screen in [("phone", PHONE), ("desktop", DESKTOP)]:
            with self.subTest(name):
                self.open_on(screen)
                self.assertEqual(axe_violations(self.browser), [])


if __name__ == "__main__":
    unittest.main()
