"""The page cases of PageCase in WebKit (webkit.py): one browser and one
server for the whole suite, the same checks, and what a person does to the
page done there with real events through WebDriver, as in Chromium. A
folder given to WebKit's folder picker through its driver arrives as one
empty file named after the folder, so every data set reaches the page
through the data files' picker, file by file."""

from page import FileByFile, PageCase, SharedBrowser
from webkit import WebKit

_shared = SharedBrowser(WebKit)


def shared():
    """The suite's one server and WebKit, started on first use."""
    return _shared.start()


def stop_shared():
    """Ends them: from the test module's tearDownModule."""
    _shared.stop()


class WebKitCase(FileByFile, PageCase):
    # WebKit's driver lets a middle button go as a left one: the page sees the
    # middle button held from then on, every later press only a change of the
    # buttons held (no pointerdown) and a button's click a middle one. The
    # editor's cases focus the map another way here (EditorCases.focus_map).
    MIDDLE_BUTTON_STICKS = True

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

    def click(self, element_id):
        """A real mouse click on the middle of the element, scrolled into view
        first as a person scrolls to it: WebKit's driver, as WebDriver's rules
        have it, moves the pointer to no element outside the view."""
        self.script("document.getElementById('%s').scrollIntoView({ block: 'nearest' })" % element_id)
        super().click(element_id)

    def downloaded(self, name):
        return self.browser.downloaded(name)
