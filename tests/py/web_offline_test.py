"""The page as one file (build-web/offline/index.html), as a user opens it
from the disk: copied alone into a folder of its own and loaded from file://
in Chromium and Firefox, it runs the shared page cases there (data sets
picked as a folder or file by file, a chosen level, another data set after
the first, the saved PNG, the editor's edits, download and reload), each
canvas pixel for pixel against brevane-tool render; ?demo says in words why
it cannot be. A worker started from a module comes inlined into the one
file. Neither page registers an unload listener, and the served page comes
back from the back/forward cache. make serve's server takes a free port
when 8000 is taken."""

import html.parser
import os
import pathlib
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import unittest
import urllib.request

from browser import SITE, Browser, Server, take_download
from editor_page import EditorCases
from engine_cases import ButtonsCases, DataSetCases, LevelsCases
from firefox_page import FirefoxCase, shared, stop_shared
from one_by_one_cases import OneByOneCases
from page import FileByFile, PageCase, files_below, sound_and_damaged_sets

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "..")
BUILD_WEB = os.path.dirname(SITE)
OFFLINE_PAGE = os.path.abspath(os.environ.get("BREVANE_OFFLINE_PAGE", os.path.join(BUILD_WEB, "offline",
                                                                                  "index.html")))
# Where scripts/web-deps.sh installs esbuild: beside the page's build.
BUNDLER = os.path.join(BUILD_WEB, "bundler")
ONE_FILE = os.path.join(SOURCE, "web", "offline", "one_file.mjs")
NODE = shutil.which("node") or "/usr/bin/node"


def tearDownModule():
    stop_shared()


class OneFile:
    """Mixed into a page case: open() loads the page as one file from
    file://, the file copied alone into a folder of its own, so that nothing
    beside it can be what makes it work."""

    @classmethod
    def copy_alone(cls):
        cls.alone = tempfile.TemporaryDirectory(prefix="brevane-one-file-")
        page = os.path.join(cls.alone.name, "brevane.html")
        shutil.copyfile(OFFLINE_PAGE, page)
        cls.page_url = pathlib.Path(page).as_uri()

    def open(self, query=""):
        self.goto(self.page_url + query)


class OneFileCases:
    """What the page as one file does in either browser beyond the shared cases."""

    test_another_data_set_starts_afresh = DataSetCases.test_another_data_set_starts_afresh

    def test_demo_says_why_a_file_cannot_show_it(self):
        self.open("?demo")
        text = self.browser.wait_for(lambda s: self.script("document.getElementById('state').innerText") != "",
                                     "a word on the sample")
        said = self.script("document.getElementById('state').innerText")
        self.assertIn("A page opened from a file cannot show the sample data set", said)
        self.assertIn("brevane-tool sample my-set makes one; pick that folder.", said)
        self.assertEqual(text["frames"], 0)

    def test_the_editor_edits_saves_by_download_and_keeps_its_edits_over_a_reload(self):
        self.reload_offers_the_edits_back(self.reload)


class ChromiumOneFileCase(OneFile, FileByFile, PageCase):
    """The shared cases give every data set file by file, as the other
    engines must; a folder is picked in test_a_folder_picked_is_drawn_as_render_draws_it."""

    @classmethod
    def setUpClass(cls):
        cls.browser = Browser()
        cls.driver = cls.browser.driver
        cls.downloads = tempfile.mkdtemp(prefix="brevane-one-file-downloads-")
        # The whole map in view beside the panel, as the editor's cases want it.
        cls.driver.set_window_size(1280, 1100)
        cls.driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": cls.downloads})
        cls.copy_alone()

    @classmethod
    def tearDownClass(cls):
        cls.alone.cleanup()
        cls.browser.quit()
        shutil.rmtree(cls.downloads, ignore_errors=True)

    def goto(self, url):
        self.driver.get(url)

    def downloaded(self, name, seconds=20):
        data, found = take_download(self.downloads, name, seconds)
        self.assertIsNotNone(data, "downloads: %s, not %s alone" % (found, name))
        return data


class FirefoxOneFileCase(OneFile, FirefoxCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.copy_alone()

    @classmethod
    def tearDownClass(cls):
        cls.alone.cleanup()
        super().tearDownClass()

    def goto(self, url):
        self.browser.call("goto", url=url)


class ChromiumOneFileTest(OneFileCases, EditorCases, OneByOneCases, LevelsCases, ButtonsCases, ChromiumOneFileCase):
    def test_a_folder_picked_is_drawn_as_render_draws_it(self):
        for name, folder, usable in sound_and_damaged_sets(self.temp.name):
            with self.subTest(name):
                self.open()
                lines, status, _ = self.assert_shows(PageCase.pick(self, folder))
                self.assertEqual(status == 0, usable, lines)

    def test_the_file_names_no_other_file(self):
        names = []

        class Names(html.parser.HTMLParser):
            def handle_starttag(self, tag, attributes):
                names.extend(value for key, value in attributes if key in ("src", "href"))

        with open(OFFLINE_PAGE, encoding="utf-8") as page:
            Names().feed(page.read())
        # The icon is a data: address; ?demo is the page itself.
        self.assertEqual(names, ["data:,", "?demo"])


class FirefoxOneFileTest(OneFileCases, EditorCases, OneByOneCases, LevelsCases, ButtonsCases, FirefoxOneFileCase):
    pass


# A module that starts a worker the way the page's modules do; the worker
# and the module import a third.
WORKER_PAGE = {
    "index.html": '<!doctype html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n<title>Worker</title>\n'
                  '</head>\n<body>\n<script type="module" src="page.js"></script>\n</body>\n</html>\n',
    "words.js": 'export const word = (n) => "worker " + n;\n',
    "page.js": 'import { word } from "./words.js";\n'
               'const worker = new Worker(new URL("./worker.js", import.meta.url)%s);\n'
               'worker.onmessage = (event) => { window.answer = event.data + "; " + word(0); };\n'
               'worker.onerror = (event) => { window.answer = "error: " + event.message; };\n'
               'worker.postMessage(41);\n',
    "worker.js": 'import { word } from "./words.js";\n'
                 'self.onmessage = (event) => postMessage(word(event.data + 1));\n',
}
WORKER_OPTIONS = [("a module worker", ', { type: "module" }'), ("a worker without options", "")]


def one_file(folder, out):
    """one_file.mjs run on the page in folder, as the build runs it; no factory."""
    return subprocess.run([NODE, ONE_FILE, BUNDLER, folder, os.path.join(folder, "none.js"), out],
                          capture_output=True, text=True, timeout=120)


class InlinedWorkerCases:
    def test_a_worker_of_a_module_runs_from_the_one_file(self):
        for name, options in WORKER_OPTIONS:
            with self.subTest(name), tempfile.TemporaryDirectory(prefix="brevane-worker-") as temp:
                source = os.path.join(temp, "source")
                os.mkdir(source)
                for file, text in WORKER_PAGE.items():
                    with open(os.path.join(source, file), "w", encoding="utf-8") as out:
                        out.write(text % options if file == "page.js" else text)
                page = os.path.join(temp, "alone", "page.html")
                made = one_file(source, page)
                self.assertEqual(made.returncode, 0, made.stderr)
                self.goto(pathlib.Path(page).as_uri())
                self.assertEqual(self.wait_script("window.answer"), "worker 42; worker 0")

    def wait_script(self, expression):
        for _ in range(200):
            value = self.browser.script(expression)
            if value is not None:
                return value
            self.browser.script("new Promise((done) => setTimeout(done, 50))")
        raise AssertionError("%s stayed undefined" % expression)


class ChromiumInlinedWorkerTest(InlinedWorkerCases, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.browser = Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def goto(self, url):
        self.browser.driver.get(url)

    def test_a_script_named_by_its_address_stops_the_build(self):
        for name, line in [("a worker by its address", 'new Worker("worker.js");\n'),
                           ("a script imported by a worker", 'importScripts("brevane.js");\n')]:
            with self.subTest(name), tempfile.TemporaryDirectory(prefix="brevane-worker-") as temp:
                for file, text in WORKER_PAGE.items():
                    with open(os.path.join(temp, file), "w", encoding="utf-8") as out:
                        out.write(line if file == "page.js" else text)
                made = one_file(temp, os.path.join(temp, "out", "page.html"))
                self.assertEqual(made.returncode, 1)
                self.assertRegex(made.stderr, r"page\.js loads a script by its address, which a page opened from a "
                                              r"file cannot fetch")
                self.assertFalse(os.path.exists(os.path.join(temp, "out", "page.html")))


class FirefoxInlinedWorkerTest(InlinedWorkerCases, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.browser = shared()[1]

    def goto(self, url):
        self.browser.call("goto", url=url)


# Before any script of the page: every type of event listened for, and
# whether the page came back from the back/forward cache.
LISTENERS = """window.listenedFor = [];
(() => {
  const add = EventTarget.prototype.addEventListener;
  EventTarget.prototype.addEventListener = function (type, ...rest) {
    window.listenedFor.push(String(type));
    return add.call(this, type, ...rest);
  };
})();
addEventListener("pageshow", (event) => { window.fromCache = event.persisted; });"""


class NoUnloadTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server()
        cls.browser = Browser()
        cls.driver = cls.browser.driver
        cls.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": LISTENERS})

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.stop()

    def listened_for(self):
        self.browser.wait_for(lambda s: s["frames"] >= 2, "2 frames")
        listened = set(self.browser.script("window.listenedFor"))
        # The viewer's own listeners are seen: the keys, as its SDL takes them.
        self.assertIn("keydown", listened)
        self.assertIsNone(self.browser.script("window.onunload"))
        return listened

    def test_the_served_page_listens_for_no_unload_and_comes_back_from_the_cache(self):
        self.driver.get(self.server.url + "index.html?demo")
        self.assertNotIn("unload", self.listened_for())
        self.browser.script("window.stayed = true")
        self.driver.get(self.server.url + "demo/files.txt")
        self.driver.back()
        self.assertEqual(self.browser.script("[window.stayed, window.fromCache]"), [True, True])

    def test_the_one_file_listens_for_no_unload(self):
        self.driver.get(pathlib.Path(OFFLINE_PAGE).as_uri())
        self.driver.find_element("id", "data-files").send_keys("\n".join(files_below(os.path.join(SITE, "demo"))))
        self.assertNotIn("unload", self.listened_for())


SERVE = os.path.join(SOURCE, "scripts", "serve.py")


class ServeTest(unittest.TestCase):
    def test_with_port_8000_taken_it_serves_on_a_free_port_and_ends_on_ctrl_c(self):
        taken = socket.socket()
        try:
            try:
                taken.bind(("127.0.0.1", 8000))
                taken.listen()
            except OSError:
                pass  # taken already
            server = subprocess.Popen(["/usr/bin/python3", SERVE, SITE], stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, text=True)
            try:
                line = server.stdout.readline()
                found = re.fullmatch(r"The page of (.*) is at (http://127\.0\.0\.1:(\d+)/) \(the sample data set: "
                                     r"\2\?demo\)\. Ctrl-C ends it\.\n", line)
                self.assertIsNotNone(found, line)
                self.assertEqual(found.group(1), SITE)
                self.assertNotEqual(found.group(3), "8000")
                for name, kind in [("index.html", "text/html"), ("brevane.wasm", "application/wasm")]:
                    with urllib.request.urlopen(found.group(2) + name, timeout=30) as answer, \
                            open(os.path.join(SITE, name), "rb") as built:
                        self.assertEqual(answer.headers["Content-Type"], kind)
                        self.assertEqual(answer.read(), built.read())
            finally:
                server.send_signal(signal.SIGINT)
                out, err = server.communicate(timeout=30)
        finally:
            taken.close()
        self.assertEqual(server.returncode, 0, err)
        self.assertNotIn("Traceback", err)
        self.assertIn("serve: port 8000 is taken (Address already in use); a free one instead\n", err)

    def test_a_folder_without_the_page(self):
        with tempfile.TemporaryDirectory(prefix="brevane-serve-") as empty:
            result = subprocess.run(["/usr/bin/python3", SERVE, empty], capture_output=True, text=True, timeout=30)
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (2, "", "serve: %s holds no page: make web builds it\n" % empty))


if __name__ == "__main__":
    unittest.main()
