"""WebKit for the page tests: WebKitGTK's WebDriver (Debian's
webkit2gtk-driver) and its MiniBrowser, in an X server of its own (WebKitGTK
has no headless mode), through Debian's Selenium; a home folder of its own
for the browser's storage, and a downloads folder that every download lands
in, unasked."""

import os
import shutil
import tempfile

from selenium.webdriver.remote.webdriver import WebDriver
from selenium.webdriver.webkitgtk.options import Options
from selenium.webdriver.webkitgtk.service import Service

from browser import SeleniumBrowser, take_download
from xsession import XServer

# The browser window: the whole map beside the panel, as in the Chromium
# editor suite, with room above it for MiniBrowser's downloads bar, which
# grows by a line with each download of the window.
WIDTH, HEIGHT = 1280, 1500


class MiniBrowserOptions(Options):
    """Selenium's WebKitGTK capabilities without the "version" and "platform"
    that it adds and the driver refuses ("Failed to match capabilities").
    MiniBrowser is the driver's own browser: naming its binary here makes
    the session hang."""

    def to_capabilities(self):
        capabilities = super().to_capabilities()
        capabilities.pop("version", None)
        capabilities.pop("platform", None)
        return capabilities


def driver_program():
    return os.environ.get("BREVANE_WEBKIT_DRIVER") or shutil.which("WebKitWebDriver") or "/usr/bin/WebKitWebDriver"


class WebKit(SeleniumBrowser):
    """One MiniBrowser session until quit."""

    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="brevane-webkit-home-")
        self.downloads = tempfile.mkdtemp(prefix="brevane-webkit-downloads-")
        # WebKitGTK saves a download in the user's download folder, which the XDG file names.
        os.makedirs(os.path.join(self.home, ".config"))
        with open(os.path.join(self.home, ".config", "user-dirs.dirs"), "w") as dirs:
            dirs.write('XDG_DOWNLOAD_DIR="%s"\n' % self.downloads)
        self.log_path = os.path.join(self.home, "driver.log")
        self.x = XServer(screen="%dx%dx24" % (WIDTH, HEIGHT))
        self.service = None
        self.driver = None
        try:
            environment = self.x.env()
            for name in ["XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"]:
                environment.pop(name, None)
            environment.update(HOME=self.home, GTK_A11Y="none", NO_AT_BRIDGE="1")
            # Started here, not by Selenium's WebKitGTK class, which gives the driver this
            # process's environment: the browser gets the X server and the home of its own.
            self.service = Service(driver_program(), log_path=self.log_path, env=environment)
            self.service.start()
            options = MiniBrowserOptions()
            options.set_capability("browserName", "MiniBrowser")
            options.set_capability("webkitgtk:browserOptions", {"useOverlayScrollbars": True})
            self.driver = WebDriver(command_executor=self.service.service_url, options=options)
            # The driver runs here and reads the files it is given itself, as Selenium's own WebKitGTK
            # class tells it: uploading them first is for a driver on another machine.
            self.driver._is_remote = False
            self.driver.set_window_rect(0, 0, WIDTH, HEIGHT)
            self.window_downloads = 0
        except Exception:
            self.quit()
            raise

    def fresh_window(self):
        """A new browser window in place of the old one, whose downloads bar is gone with it."""
        old = self.driver.current_window_handle
        self.driver.switch_to.new_window("window")
        new = self.driver.current_window_handle
        self.driver.switch_to.window(old)
        self.driver.close()
        self.driver.switch_to.window(new)
        self.driver.set_window_rect(0, 0, WIDTH, HEIGHT)
        self.window_downloads = 0

    def quit(self):
        try:
            if self.driver is not None:
                self.driver.quit()
        finally:
            try:
                if self.service is not None:
                    self.service.stop()
            finally:
                self.x.close()
                shutil.rmtree(self.home, ignore_errors=True)
                shutil.rmtree(self.downloads, ignore_errors=True)

    def name(self):
        """The engine and its version, "WebKitGTK 2.50.6"."""
        return "WebKitGTK " + self.driver.capabilities.get("browserVersion", "?")

    def downloaded(self, name, seconds=20):
        """The bytes of the file name once its download has ended; the folder
        must hold nothing else, and is left empty for the next download."""
        data, found = take_download(self.downloads, name, seconds)
        self.window_downloads += 1
        assert data is not None, "downloads: %s, not %s alone" % (found, name)
        return data

    def log(self):
        """The driver's last lines, where the browser says what went wrong: a help for reading a failure."""
        try:
            with open(self.log_path, "rb") as log:
                return log.read().decode("utf-8", "replace")[-4000:]
        except OSError:
            return ""
