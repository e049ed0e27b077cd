"""The page cases of PageCase in WebKit (webkit.py): one browser and one
server for the whole suite, the same checks, and what a person does to the
page done there with real events through WebDriver, as in Chromium. A
folder given to WebKit's folder picker through its driver arrives as one
empty file named after the folder, so every data set reaches the page
through the data files' picker, file by file."""

import os

from browser import Server
from page import PageCase, files_below, placed_by_name
from webkit import WebKit

_shared = {}


def shared():
    """The suite's one WebKit and server, started on first use."""
    if not _shared:
        _shared["server"] = Server()
        try:
            _shared["browser"] = WebKit()
        except Exception:
            _shared.pop("server").stop()
            raise
    return _shared["server"], _shared["browser"]


def stop_shared():
    """Ends them: from the test module's tearDownModule."""
    if _shared:
        try:
            _shared.pop("browser").quit()
        finally:
            _shared.pop("server").stop()


class WebKitCase(PageCase):
    @classmethod
    def setUpClass(cls):
        cls.server, cls.browser = shared()
        cls.driver = cls.browser.driver

    @classmethod
    def tearDownClass(cls):
        pass

    def setUp(self):
        super().setUp()
        # Each case starts with the whole window for the page.
        if self.browser.window_downloads > 0:
            self.browser.fresh_window()

    def pick(self, folder):
        """Picks every file below folder, one by one; gives the folder of the data
        set they make, laid out by the placing rule (for a set whose files are
        already where their names place them, the same set)."""
        paths = files_below(folder)
        shown = os.path.join(self.temp.name, "placed-" + os.path.basename(folder))
        if not os.path.exists(shown):
            placed_by_name(paths, shown)
        self.pick_files(paths)
        return shown

    def click(self, element_id):
        """A real mouse click on the middle of the element, scrolled into view
        first as a person scrolls to it: WebKit's driver, as WebDriver's rules
        have it, moves the pointer to no element outside the view."""
        self.script("document.getElementById('%s').scrollIntoView({ block: 'nearest' })" % element_id)
        super().click(element_id)

    def downloaded(self, name):
        return self.browser.downloaded(name)
