"""The page cases of PageCase in headless Firefox: one browser and one server
for the whole suite, the same checks, and what a person does to the page done
there with real events. WebDriver BiDi cannot give a folder to the folder
picker of Firefox, so every data set reaches the page through the data files'
picker, file by file."""

import base64
import os

import png

from firefox import Firefox
from page import FileByFile, PageCase, SharedBrowser, without_alpha

_shared = SharedBrowser(Firefox)


def shared():
    """The suite's one server and Firefox, started on first use."""
    return _shared.start()


def stop_shared():
    """Ends them: from the test module's tearDownModule."""
    _shared.stop()


class FirefoxCase(FileByFile, PageCase):
    @classmethod
    def setUpClass(cls):
        cls.server, cls.browser = shared()
        cls.driver = None

    @classmethod
    def tearDownClass(cls):
        pass

    def open(self, query=""):
        self.browser.call("goto", url=self.server.url + "index.html" + query)

    def reload(self):
        self.browser.call("goto", url=self.script("location.href"))

    def pick_files(self, paths):
        self.browser.call("upload", selector="#data-files", files=[os.path.abspath(path) for path in paths])

    def press(self, *keys):
        """Real key presses, named as KeyboardEvent.key names them ("Escape", "a")."""
        self.browser.call("press", keys=list(keys))

    def click(self, element_id):
        self.browser.call("click", selector="#" + element_id)

    def select(self, element_id, value):
        self.browser.call("select", selector="#" + element_id, value=value)

    def fill(self, element_id, text):
        self.browser.call("fill", selector="#" + element_id, text=text)

    def downloaded(self, name):
        return self.browser.downloaded(name)

    def map_actions(self, steps, on="map"):
        self.browser.call("pointer", selector="#" + on, steps=[list(step) for step in steps])

    def viewport(self, width, height):
        self.browser.call("viewport", width=width, height=height)
        self.addCleanup(self.browser.call, "viewport", width=1280, height=900)

    def screenshot(self):
        reader = png.Reader(bytes=base64.b64decode(self.browser.call("screenshot")))
        width, height, rows, _ = reader.asRGBA8()
        return width, without_alpha(b"".join(bytes(row) for row in rows))
