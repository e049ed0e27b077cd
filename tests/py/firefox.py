"""Headless Firefox for the page tests: one browser, with a fresh profile,
driven by tests/firefox/driver.js (puppeteer-core over WebDriver BiDi) in a
Node process of its own; this side sends it commands and judges what comes
back."""

import json
import os
import shutil
import subprocess
import tempfile
import time

from browser import take_download

HERE = os.path.dirname(os.path.abspath(__file__))
DRIVER_SCRIPT = os.path.join(HERE, "..", "firefox", "driver.js")
# Where scripts/web-deps.sh installs puppeteer-core: beside the page's build.
SITE = os.environ.get("BREVANE_SITE", os.path.join(HERE, "..", "..", "build-web", "site"))
DRIVER_MODULES = os.path.abspath(os.environ.get("BREVANE_FIREFOX_DRIVER",
                                                os.path.join(SITE, "..", "firefox-driver")))


def firefox_program():
    """Debian's firefox-esr, or another Firefox named in BREVANE_FIREFOX or found on PATH."""
    return (os.environ.get("BREVANE_FIREFOX") or shutil.which("firefox-esr") or shutil.which("firefox")
            or "/usr/bin/firefox-esr")


class Firefox:
    """One headless Firefox until quit; every call waits for its answer."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="brevane-firefox-")
        self.downloads = tempfile.mkdtemp(prefix="brevane-firefox-downloads-")
        self.stderr = tempfile.TemporaryFile(prefix="brevane-firefox-log-")
        environment = dict(os.environ, BREVANE_FIREFOX=firefox_program(), BREVANE_FIREFOX_PROFILE=self.profile,
                           BREVANE_FIREFOX_DOWNLOADS=self.downloads, BREVANE_FIREFOX_DRIVER=DRIVER_MODULES)
        self.process = subprocess.Popen([shutil.which("node") or "/usr/bin/node", DRIVER_SCRIPT],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.stderr,
                                        env=environment, text=True, bufsize=1)
        self.next_id = 0
        try:
            self.answer(0)
        except Exception:
            self.quit()
            raise

    def answer(self, wanted):
        line = self.process.stdout.readline()
        if not line:
            raise AssertionError("the Firefox driver ended: " + self.log())
        reply = json.loads(line)
        if reply.get("id") != wanted:
            raise AssertionError("the Firefox driver answered %s to command %d" % (reply, wanted))
        if "error" in reply:
            raise AssertionError("Firefox: " + reply["error"])
        return reply["value"]

    def call(self, op, **arguments):
        self.next_id += 1
        self.process.stdin.write(json.dumps(dict(arguments, id=self.next_id, op=op)) + "\n")
        return self.answer(self.next_id)

    def quit(self):
        try:
            if self.process.poll() is None:
                self.process.stdin.write(json.dumps({"id": 0, "op": "quit"}) + "\n")
                self.process.stdin.close()
                self.process.wait(timeout=30)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()
        finally:
            self.process.stdout.close()
            self.stderr.close()
            shutil.rmtree(self.profile, ignore_errors=True)
            shutil.rmtree(self.downloads, ignore_errors=True)

    def downloaded(self, name, seconds=20):
        """The bytes of the file name once its download has ended (Firefox
        writes name.part meanwhile); the folder must hold nothing else, and
        is left empty for the next download."""
        data, found = take_download(self.downloads, name, seconds)
        assert data is not None, "downloads: %s, not %s alone" % (found, name)
        return data

    def log(self):
        """What the page and the driver wrote, the last lines: a help for reading a failure."""
        self.stderr.flush()
        self.stderr.seek(0)
        return self.stderr.read().decode("utf-8", "replace")[-4000:]

    def name(self):
        """The browser and its version, "Firefox 153.9.0"."""
        return "Firefox " + self.call("version").split("/")[-1]

    def script(self, expression):
        """The value of a JavaScript expression in the page (a promise's once it settles)."""
        return self.call("evaluate", expression=expression)

    def run(self, source):
        """Runs a script in the page, as a <script> element would."""
        self.call("evaluate", expression=source)

    def state(self):
        return self.script("window.brevane || null")

    def wait_for(self, test, what, seconds=30):
        """Polls test(state) until it is true; returns the state."""
        end = time.monotonic() + seconds
        while True:
            try:
                state = self.state()
                if state is not None and test(state):
                    return state
            except AssertionError as error:
                # Between two documents (a reload) the page answers nothing.
                if self.process.poll() is not None:
                    raise
                state = "no answer: %s" % error
            if time.monotonic() > end:
                raise AssertionError("the page never got to %s: %s; %s" % (what, state, self.log()))
            time.sleep(0.05)
