"""What every page test shares: a server and a browser per test class, the
page's canvas and file list, what brevane-tool says of the same data set, and
the data sets that both browsers' suites give the page. PageCase drives
headless Chromium; the Firefox suite's cases (firefox_page.py) do the same
things to the page in Firefox and judge it by the same checks."""

import base64
import os
import statistics
import subprocess
import tempfile
import unittest

import png
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.mouse_button import MouseButton
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

import dataset
from browser import Browser, Server
from xsession import TOOL

SIZE = dataset.SIZE
# Where scripts/web-deps.sh installs axe-core: beside the page's build.
AXE = os.path.abspath(os.environ.get("BREVANE_AXE", os.path.join(os.path.dirname(__file__), "..", "..", "build-web",
                                                                 "axe")))
# Every rule of WCAG 2.0, 2.1 and 2.2 at levels A and AA, and axe's best practices.
AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"]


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


def without_alpha(rgba):
    """r, g, b bytes of r, g, b, a ones."""
    rgb = bytearray(len(rgba) // 4 * 3)
    for channel in range(3):
        rgb[channel::3] = rgba[channel::4]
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


def facts_text(facts):
    """The words the level list gives to dataset.level_facts."""
    units = facts[:5]
    return ("units of owner 0: %d, 1: %d, 2: %d, 3: %d, other owners: %d; %d buildings; heights %d to %d"
            % (*units, facts[5], facts[6], facts[7]))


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


def files_below(folder):
    """Every file below folder, in byte order of their paths."""
    found = []
    for root, dirs, files in os.walk(folder):
        found += [os.path.join(root, name) for name in files]
    return sorted(found, key=os.fsencode)


def sound_and_damaged_sets(root):
    """Data sets the page must show as brevane-tool does: a sample in capitals,
    the map set with every listed height, and the map set with a palette cut
    short, no language file and a sprite that runs past its end. Gives
    (name, folder, whether check finds every file usable) each."""
    sample = os.path.join(root, "capitals")
    assert tool("sample", sample, "--seed", "7").returncode == 0
    upper_case_names(sample)
    mapped = os.path.join(root, "map")
    dataset.map_data_set(mapped)
    damaged = os.path.join(root, "damaged")
    dataset.map_data_set(damaged)
    with open(os.path.join(damaged, "data", "pal0-c.dat"), "r+b") as palette:
        palette.truncate(1000)
    os.remove(os.path.join(damaged, "language", "lang00.dat"))
    bank = dataset.sprite_bank([(4, 1, b"\x09\x01")])  # a row that runs past its sprite
    dataset.write(damaged, "data/hspr0-0.dat", bank)
    return [("capitals", sample, True), ("map", mapped, True), ("damaged", damaged, False)]


def level_set(folder):
    """Four sample levels, a second levels folder in capitals and a file that is no level."""
    assert tool("sample", folder, "--seed", "21", "--levels", "4").returncode == 0
    dataset.write(folder, "levels/readme.txt", b"levels of the sample")
    level = dataset.Level()
    for y in range(128):
        for x in range(128):
            level.heights[y][x] = 40 + x * 7 + y
    level.records = {0: (3, 1, 2, 60, 60), 1: (0, 1, 9, 100, 20), 2: (5, 2, 0, 30, 200), 7: (1, 1, 2, 8, 8)}
    dataset.write(folder, "LEVELS/LEVL9000.DAT", level.file())
    return folder


# The viewer's five files by name (ASCII letters folded), each in its folder.
VIEWER_FOLDERS = {"lang00.dat": "language", "pal0-c.dat": "data", "hfx0-0.dat": "data", "hspr0-0.dat": "data",
                  "levl2131.dat": "levels"}
ASCII_LOWER = str.maketrans("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz")


def placed_by_name(paths, folder):
    """The data set that files picked one by one make, laid out in folder: each
    of the viewer's five names, in any case, in that file's folder, and every
    other file in levels/, where each file is a level file. Each is a link to
    the file picked, which the tool follows. Gives the placed paths below
    folder, in byte order."""
    placed = []
    for path in paths:
        name = os.path.basename(path)
        below = VIEWER_FOLDERS.get(name.translate(ASCII_LOWER), "levels") + "/" + name
        os.makedirs(os.path.join(folder, os.path.dirname(below)), exist_ok=True)
        os.symlink(os.path.abspath(path), os.path.join(folder, below))
        placed.append(below)
    return sorted(placed, key=os.fsencode)


class SharedBrowser:
    """A suite's one browser (made by make) and server, started on first use
    and ended from the test module's tearDownModule."""

    def __init__(self, make):
        self.make = make
        self.pair = None

    def start(self):
        """The server and the browser."""
        if self.pair is None:
            server = Server()
            try:
                self.pair = (server, self.make())
            except Exception:
                server.stop()
                raise
        return self.pair

    def stop(self):
        if self.pair is not None:
            server, browser = self.pair
            self.pair = None
            try:
                browser.quit()
            finally:
                server.stop()


class FileByFile:
    """Mixed into a page case whose browser's folder picker cannot be given
    a folder: every data set reaches the page through the data files'
    picker."""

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


# The drawing times (ms) of the next N frames, as the page reports each.
FRAME_TIMES = """new Promise((done) => {
    const times = [];
    let seen = window.brevane.frames;
    const look = () => {
      if (window.brevane.frames !== seen) { seen = window.brevane.frames; times.push(window.brevane.frameMs); }
      if (times.length >= %d) done(times); else setTimeout(look, 1);
    };
    look();
  })"""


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

    # What is done to the page: in Chromium through Selenium, with real events.

    def open(self, query=""):
        self.driver.get(self.server.url + "index.html" + query)

    def pick(self, folder):
        """Picks the folder in the folder picker; gives the folder whose data set the page must show."""
        self.driver.find_element(By.ID, "folder").send_keys(folder)
        return folder

    def pick_files(self, paths):
        """Picks the files one by one in the data files' picker."""
        self.driver.find_element(By.ID, "data-files").send_keys("\n".join(paths))

    def press(self, *keys):
        """Real key presses, to whatever has the focus: Selenium's keys, or
        their names as KeyboardEvent.key has them ("Escape", "a")."""
        actions = ActionChains(self.driver)
        for key in keys:
            actions.send_keys(self.SELENIUM_KEYS.get(key, key))
        actions.perform()

    def reload(self):
        self.driver.refresh()

    def click(self, element_id):
        """A real mouse click on the middle of the element, scrolled into view as a person scrolls to it."""
        element = self.driver.find_element(By.ID, element_id)
        self.driver.execute_script("arguments[0].scrollIntoView({block: 'nearest'})", element)
        ActionChains(self.driver).click(element).perform()

    def select(self, element_id, value):
        Select(self.driver.find_element(By.ID, element_id)).select_by_value(value)

    def fill(self, element_id, text):
        """What a person types into a field: its text replaced, then Tab."""
        field = self.driver.find_element(By.ID, element_id)
        field.clear()
        field.send_keys(text + Keys.TAB)

    # Key names as KeyboardEvent.key has them, as Selenium sends them.
    SELENIUM_KEYS = {"Shift": Keys.SHIFT, "Control": Keys.CONTROL, "Escape": Keys.ESCAPE, "Delete": Keys.DELETE,
                     "Tab": Keys.TAB, "Enter": Keys.ENTER, "PageDown": Keys.PAGE_DOWN, "ArrowLeft": Keys.LEFT,
                     "F1": Keys.F1, "Backspace": Keys.BACKSPACE}

    def map_actions(self, steps, on="map"):
        """The mouse and the keys over the map (or the element of id on), in
        order, as one sequence of real input events: ("move", x, y) to the
        point (x, y) of its box (the map's is 768 x 768 where the window has
        the room), ("down", button) and ("up", button) (0 left, 1 middle),
        ("key_down", key), ("key_up", key) and ("press", key) with key names
        as KeyboardEvent.key has them, ("wheel", x, y, delta_y), ("pause",
        seconds). A move is one event, at once."""
        # The whole map in view first, as a person scrolls to it.
        left, top = self.script("(() => { const map = document.getElementById('%s'); map.scrollIntoView(); "
                                "const box = map.getBoundingClientRect(); return [box.left, box.top]; })()" % on)
        actions = ActionChains(self.driver, duration=0)
        builder = actions.w3c_actions
        sources = [builder.pointer_action, builder.key_action, builder.wheel_action]

        def tick(source, act):
            # One action of one input source; the others wait the tick out.
            act()
            for other in sources:
                if other is not source:
                    other.pause(0)

        buttons = [MouseButton.LEFT, MouseButton.MIDDLE]
        for step in steps:
            op = step[0]
            key = self.SELENIUM_KEYS.get(step[1], step[1]) if op in ("key_down", "key_up", "press") else None
            if op == "move":
                tick(builder.pointer_action,
                     lambda: builder.pointer_action.move_to_location(round(left + step[1]), round(top + step[2])))
            elif op == "down":
                tick(builder.pointer_action, lambda: builder.pointer_action.pointer_down(buttons[step[1]]))
            elif op == "up":
                tick(builder.pointer_action, lambda: builder.pointer_action.pointer_up(buttons[step[1]]))
            elif op == "key_down":
                tick(builder.key_action, lambda: builder.key_action.key_down(key))
            elif op == "key_up":
                tick(builder.key_action, lambda: builder.key_action.key_up(key))
            elif op == "press":
                tick(builder.key_action, lambda: builder.key_action.key_down(key))
                tick(builder.key_action, lambda: builder.key_action.key_up(key))
            elif op == "pause":
                tick(builder.pointer_action, lambda: builder.pointer_action.pause(step[1]))
            elif op == "wheel":
                tick(builder.wheel_action, lambda: builder.wheel_action.scroll(
                    round(left + step[1]), round(top + step[2]), 0, step[3], 0, "viewport"))
            else:
                raise ValueError(op)
        actions.perform()

    def viewport(self, width, height):
        """The page's viewport in CSS pixels, as a window of that size gives it; back at the test's end."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        self.addCleanup(self.driver.execute_cdp_cmd, "Emulation.clearDeviceMetricsOverride", {})

    # What the page shows, read alike in every browser.

    def screenshot(self):
        """What the viewport shows: (width, r, g, b bytes row by row)."""
        reader = png.Reader(bytes=self.driver.get_screenshot_as_png())
        width, height, rows, _ = reader.asRGBA8()
        return width, without_alpha(b"".join(bytes(row) for row in rows))

    def script(self, expression):
        return self.browser.script(expression)

    def wait_for_frames(self, count=2):
        return self.browser.wait_for(lambda s: s["frames"] >= count, "%d frames" % count)

    def canvas(self):
        """The canvas's pixels as r, g, b rows; every pixel must be opaque."""
        url = self.script("document.getElementById('canvas').toDataURL('image/png')")
        return opaque_rgb(png_rgba(png.Reader(bytes=base64.b64decode(url.split(",", 1)[1]))), "the canvas")

    def file_list(self):
        return [(text, bad) for text, bad in self.script(
            "[...document.querySelectorAll('#files li')].map((item) => [item.innerText, item.className === 'bad'])")]

    def folder_state(self):
        return self.script("document.getElementById('folder-state').innerText")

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

    def accessibility_violations(self):
        """What axe-core, put into the page as it is now, finds against AXE_TAGS:
        a line per rule broken, naming the elements."""
        with open(os.path.join(AXE, "node_modules", "axe-core", "axe.min.js"), encoding="utf-8") as source:
            self.browser.run(source.read())
        return self.script("axe.run(document, {runOnly: {type: 'tag', values: %s}, resultTypes: ['violations']})"
                           ".then((r) => r.violations.map((v) => v.id + ': ' + v.help + ': ' + v.nodes.map("
                           "(n) => n.target.join(' ')).join(', ')))" % AXE_TAGS)

    def active_id(self):
        return self.script("document.activeElement ? document.activeElement.id : null")

    def wait_counted(self):
        """Waits until every level of the list has its facts."""
        return self.browser.wait_for(lambda s: s["levelsCounted"], "the facts of every level")

    def levels(self):
        """The level list: (value, text) of each option."""
        return [(value, text) for value, text in self.script(
            "[...document.querySelectorAll('#level option')].map((option) => [option.value, option.text])")]

    def demo_timings(self, rounds=3, frames=20):
        """Prints, beside the browser's name and version, ?demo's load to first
        frame (ms from the page's start, median of rounds loads), the drawing
        time of a frame (median over frames frames) and the tick period."""
        loads = []
        for _ in range(rounds):
            self.open("?demo")
            state = self.browser.wait_for(lambda s: s["firstFrameMs"] is not None, "a first frame")
            loads.append(state["firstFrameMs"] - state["givenMs"])
        drawn = self.script(FRAME_TIMES % frames)
        tick = self.browser.wait_for(lambda s: s["tickMs"] is not None, "a tick period")["tickMs"]
        print("%s: ?demo load to first frame %.0f ms (median of %d), frame %.1f ms (median of %d), tick %.0f ms"
              % (self.browser.name(), statistics.median(loads), rounds, statistics.median(drawn), frames, tick))
        return loads, drawn

    def choose_level(self, path):
        """Chooses the level in the list and waits for the new run's frames."""
        runs = self.browser.state()["runs"]
        self.select("level", path)
        self.browser.wait_for(lambda s: s["runs"] > runs and s["level"] == path and s["frames"] >= 2,
                              "a run of " + path)
