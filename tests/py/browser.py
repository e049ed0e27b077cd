"""The page in headless Chromium: a static server of its own on 127.0.0.1 and
a fresh browser profile for every page."""

import functools
import http.server
import os
import shutil
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

SITE = os.path.abspath(os.environ.get(
    "BREVANE_SITE", os.path.join(os.path.dirname(__file__), "..", "..", "build-web", "site")))


def take_download(folder, name, seconds=20):
    """The bytes of the download name in folder once it has ended (while it
    runs, the browser writes a partial file beside it), or None when by then
    the folder holds anything but that file; and the names the folder held.
    The folder is left empty for the next download. Both browsers' suites
    take their downloads so."""
    end = time.monotonic() + seconds
    while sorted(os.listdir(folder)) != [name] and time.monotonic() < end:
        time.sleep(0.05)
    found = sorted(os.listdir(folder))
    data = None
    if found == [name]:
        with open(os.path.join(folder, name), "rb") as saved:
            data = saved.read()
    for other in found:
        os.remove(os.path.join(folder, other))
    return data, found


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


class Server:
    """Serves SITE on a free port of 127.0.0.1 until stop."""

    def __init__(self):
        handler = functools.partial(QuietHandler, directory=SITE)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class SeleniumBrowser:
    """What the page tests ask of a browser driven through Selenium (driver)."""

    def script(self, expression):
        """The value of a JavaScript expression in the page (a promise's once it settles)."""
        return self.driver.execute_script("return (" + expression + ");")

    def run(self, source):
        """Runs a script in the page, as a <script> element would."""
        self.driver.execute_script(source)

    def state(self):
        return self.script("window.brevane || null")

    def wait_for(self, test, what, seconds=30):
        """Polls test(state) until it is true; returns the state."""
        end = time.monotonic() + seconds
        while True:
            state = self.state()
            if state is not None and test(state):
                return state
            if time.monotonic() > end:
                raise AssertionError("the page never got to %s: %s; %s" % (what, state, self.log()))
            time.sleep(0.05)


class Browser(SeleniumBrowser):
    """Headless Chromium at a scale of 1, with a profile of its own."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="brevane-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for argument in ["--headless=new", "--force-device-scale-factor=1", "--window-size=1280,900",
                         "--disable-background-networking", "--disable-component-update", "--disable-sync",
                         "--no-first-run", "--user-data-dir=" + self.profile]:
            options.add_argument(argument)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
        self.driver = webdriver.Chrome(service=service, options=options)

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def name(self):
        return "Chromium " + self.driver.capabilities.get("browserVersion", "?")

    def log(self):
        try:
            return "; ".join(entry["message"] for entry in self.driver.get_log("browser"))
        except Exception:  # the log is a help for reading a failure, nothing more
            return ""
