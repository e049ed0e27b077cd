"""brevane-tool gallery on data sets the tests write."""

import html.parser
import os
import posixpath
import pty
import re
import shutil
import subprocess
import tempfile
import time
import unittest
import urllib.parse

import dataset
from tool_test import ToolCase, read_png, run
from xsession import TOOL


PROGRESS = "brevane-tool: gallery: level "


class GalleryPage(html.parser.HTMLParser):
    """Each li of the page as a dict: class, name (its h2), links, images,
    facts (its dl), the swatch class before each fact's name, reason and mark
    (its p.viewer); and the page's style and palette line (p.palette)."""

    def __init__(self):
        super().__init__()
        self.items = []
        self.item = None
        self.field = None
        self.term = None
        self.swatch = None
        self.style = ""
        self.palette = None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        classes = attrs.get("class", "").split()
        if tag == "style":
            self.field = "style"
        elif tag == "p" and "palette" in classes and self.item is None:
            self.palette = {"class": classes, "text": ""}
            self.field = "palette"
        elif tag == "li":
            self.item = {"class": classes, "name": "", "links": [], "images": [], "facts": {}, "swatches": {},
                         "reason": "", "mark": None}
            self.items.append(self.item)
        elif self.item is None:
            return
        elif tag == "a":
            self.item["links"].append(attrs["href"])
        elif tag == "img":
            self.item["images"].append(attrs)
        elif tag == "span" and self.field == "dt" and "swatch" in classes:
            self.swatch = [c for c in classes if c != "swatch"]
        elif tag == "p" and "viewer" in classes:
            self.item["mark"] = ""
            self.field = "mark"
        elif tag in ("h2", "dt", "dd") or (tag == "p" and attrs.get("class") == "reason"):
            self.field = tag
            if tag == "dt":
                self.term = ""
                self.swatch = None

    def handle_endtag(self, tag):
        if tag == "li":
            self.item = None
        if tag == "dt" and self.swatch is not None:
            self.item["swatches"][self.term] = self.swatch
        if tag in ("h2", "dt", "dd", "p", "style"):
            self.field = None

    def handle_data(self, data):
        if self.field == "style":
            self.style += data
            return
        if self.field == "palette":
            self.palette["text"] += data
            return
        if self.item is None or self.field is None:
            return
        if self.field == "h2":
            self.item["name"] += data
        elif self.field == "p":
            self.item["reason"] += data
        elif self.field == "mark":
            self.item["mark"] += data
        elif self.field == "dt":
            self.term += data
        elif self.field == "dd":
            self.item["facts"][self.term] = self.item["facts"].get(self.term, "") + data

    def colour_of(self, css_class):
        """The background colour the page's style gives a class, as (r, g, b)."""
        found = re.search(r"\.%s \{ background: #([0-9a-f]{6}); \}" % re.escape(css_class), self.style)
        return tuple(bytes.fromhex(found.group(1))) if found else None


def read_page(path):
    page = GalleryPage()
    with open(path, encoding="utf-8") as source:
        page.feed(source.read())
    return page


def progress_lines(err):
    return [line for line in err.split("\n") if line.startswith(PROGRESS)]


def other_lines(err):
    """What standard error says beside the progress, one line each."""
    return [line for line in err.split("\n") if line and not line.startswith(PROGRESS)]


def run_on_a_terminal(args, cwd=None, timeout=120):
    """Runs args with standard error on a terminal of its own; gives the exit
    status, standard output and what reached the terminal (the terminal turns
    each newline into CR LF)."""
    master, slave = pty.openpty()
    process = subprocess.Popen(args, cwd=cwd, stdout=subprocess.PIPE, stderr=slave)
    os.close(slave)
    seen = b""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            piece = os.read(master, 4096)
        except OSError:  # the terminal is closed once the process has ended
            break
        if not piece:
            break
        seen += piece
    os.close(master)
    out = process.stdout.read()
    process.stdout.close()
    process.wait(timeout=10)
    return process.returncode, out.decode(), seen.decode()


def expected_facts(level):
    """The facts the page gives for a level, counted from its records."""
    units = [0] * 5
    buildings = 0
    for model, kind, owner, x, z in level.records.values():
        if kind == 1:
            units[owner if owner <= 3 else 4] += 1
        buildings += kind == 2
    heights = [h for row in level.heights for h in row]
    facts = {"Units of owner %d" % n: str(units[n]) for n in range(4)}
    facts.update({"Units of other owners": str(units[4]), "Buildings": str(buildings),
                  "Lowest height": str(min(heights)), "Highest height": str(max(heights))})
    return facts


def ramp_level(step, owner):
    level = dataset.Level()
    for y in range(128):
        for x in range(128):
            level.heights[y][x] = (x * step + y) % 1100
    level.records = {0: (1, 1, owner, 10, 10), 5: (2, 1, 9, 200, 100), 7: (0, 2, 1, 30, 30),
                     8: (0, 2, 2, 31, 30), 1999: (4, 1, owner, 255, 255)}
    return level


# Level files whose names differ only in case: each gets a picture of its own,
# told apart from the others in any case, so that a folder that ignores case
# (Windows) cannot let one picture overwrite another.
CASE_NAMES = [["levels/A.dat", "levels/a.dat"], ["levels/Map.DAT", "levels/map.dat", "levels/MAP.dat"]]


def page_items(out):
    page = GalleryPage()
    with open(os.path.join(out, "index.html"), encoding="utf-8") as source:
        page.feed(source.read())
    return {item["name"]: item for item in page.items}


class CaseNamesCases:
    """Run by the Linux and the Wine suites: a suite gives gallery(data,
    out) -> (status, stdout, stderr), and the tool's render makes the
    reference pictures."""

    def test_names_that_differ_only_in_case_get_pictures_of_their_own(self):
        for names in CASE_NAMES:
            with self.subTest(names=names):
                with tempfile.TemporaryDirectory(prefix="brevane-gallery-") as folder, \
                        tempfile.TemporaryDirectory(prefix="brevane-gallery-out-") as outside:
                    dataset.map_data_set(folder)
                    os.remove(os.path.join(folder, "levels", "levl2131.dat"))
                    for step, name in enumerate(names):
                        dataset.write(folder, name, ramp_level(step + 2, step).file())
                    out = os.path.join(outside, "out")  # never inside the data set
                    code, stdout, err = self.gallery(folder, out)
                    self.assertEqual(code, 0, err)
                    items = page_items(out)
                    self.assertEqual(sorted(items), sorted(names))
                    links = [urllib.parse.unquote(items[name]["links"][0]) for name in names]
                    for name, link in zip(names, links):
                        render = os.path.join(folder, "render.png")
                        code, _, err = run("render", "--data", folder, "--level", os.path.join(folder, name),
                                           "-o", render)
                        self.assertEqual(code, 0, err)
                        self.assertIsNone(dataset.first_difference(b"".join(read_png(os.path.join(out, link))[3]),
                                                                   b"".join(read_png(render)[3])), name)
                    self.assertEqual(len({link.lower() for link in links}), len(names), links)


class GalleryTest(CaseNamesCases, ToolCase):
    def setUp(self):
        super().setUp()
        # The gallery is written outside the data set, never into it.
        self.outside = tempfile.TemporaryDirectory(prefix="brevane-gallery-")
        self.addCleanup(self.outside.cleanup)

    def out(self, *parts):
        return os.path.join(self.outside.name, "out", *parts)

    def gallery(self, folder, out):
        return run("gallery", "--data", folder, "-o", out)

    def write_data_set(self):
        """The map data set, and beside its level: two more under levels/, one
        under LEVELS/, one cut short, a folder and a name HTML must escape."""
        _, first = dataset.map_data_set(self.dir)
        levels = {"levels/levl2131.dat": first, "levels/a&b <c>.dat": ramp_level(3, 2),
                  "levels/Z9.DAT": ramp_level(7, 0), "LEVELS/levl2131.dat": ramp_level(1, 3)}
        for name, level in levels.items():
            if name != "levels/levl2131.dat":
                dataset.write(self.dir, name, level.file())
        dataset.write(self.dir, "levels/short.dat", first.file()[:dataset.LEVEL_BYTES - 1])
        os.makedirs(self.path("levels", "not-a-level.dat"))
        return levels

    def test_every_level_is_drawn_and_listed(self):
        levels = self.write_data_set()
        out = self.out()
        # Bytes: text mode would turn carriage returns into newlines.
        result = subprocess.run([TOOL, "gallery", "--data", self.dir, "-o", out], capture_output=True, timeout=120)
        code, stdout, err = result.returncode, result.stdout.decode(), result.stderr.decode()
        self.assertEqual(code, 1, err)  # one level refused
        self.assertNotIn("\r", err, "not a terminal: lines of their own")
        progress = progress_lines(err)
        self.assertEqual(progress[0], PROGRESS + "1 of 5: levels/Z9.DAT")
        self.assertEqual(progress[-1], PROGRESS + "5 of 5: LEVELS/levl2131.dat", "the last level has its line")
        self.assertEqual(other_lines(err), ["brevane-tool: levels/short.dat: refused: 191986 bytes, a level needs "
                                            "at least 191987"])
        self.assertIn("wrote 4 of 5 levels", stdout)

        page = read_page(os.path.join(out, "index.html"))
        items = {item["name"]: item for item in page.items}
        self.assertEqual(sorted(items), sorted(list(levels) + ["levels/short.dat"]))

        refused = items.pop("levels/short.dat")
        self.assertIn("refused", refused["class"])
        self.assertEqual(refused["reason"], "refused: 191986 bytes, a level needs at least 191987")
        self.assertEqual((refused["links"], refused["images"]), ([], []))

        pictures = set()
        for name, item in items.items():
            with self.subTest(level=name):
                self.assertEqual(item["facts"], expected_facts(levels[name]))
                link = item["links"][0]
                self.assertTrue(all(other == link for other in item["links"]), item["links"])
                picture = os.path.join(out, urllib.parse.unquote(link))
                pictures.add(picture)
                render = self.path("render.png")
                code, _, err = run("render", "--data", self.dir, "--level", self.path(name), "-o", render)
                self.assertEqual(code, 0, err)
                width, height, channels, rows = read_png(picture)
                self.assertEqual((width, height, channels), (768, 768, 3))
                self.assertIsNone(dataset.first_difference(b"".join(rows), b"".join(read_png(render)[3])),
                                  "the gallery's picture is render --level's")

                thumbnail = item["images"][0]
                # Beside the picture, in the thumbnails folder of the run's pictures.
                folder, name_png = posixpath.split(urllib.parse.unquote(link))
                self.assertEqual(urllib.parse.unquote(thumbnail["src"]), posixpath.join(folder, "thumbnails", name_png))
                small = read_png(os.path.join(out, urllib.parse.unquote(thumbnail["src"])))
                self.assertEqual(small[:3], (192, 192, 3))
                for x, y in [(0, 0), (191, 191), (37, 120)]:
                    for c in range(3):
                        block = [rows[4 * y + i][(4 * x + j) * 3 + c] for i in range(4) for j in range(4)]
                        self.assertLessEqual(abs(small[3][y][3 * x + c] - sum(block) / 16), 0.5, (x, y, c))
        self.assertEqual(len(pictures), 4, "one picture per level, none shared")

        # The first level's picture is the one its formats give.
        colours, first = dataset.map_data_set(self.dir)
        _, _, _, rows = read_png(os.path.join(out, urllib.parse.unquote(items["levels/levl2131.dat"]["links"][0])))
        self.assertIsNone(dataset.first_difference(b"".join(rows), dataset.expected_picture(colours, first)))

    def test_the_page_marks_the_viewers_level_and_colours_each_owner(self):
        levels = self.write_data_set()
        colours, _ = dataset.map_data_set(self.dir)
        code, _, err = run("gallery", "--data", self.dir, "-o", self.out())
        self.assertEqual(code, 1, err)
        page = read_page(self.out("index.html"))
        self.assertEqual(page.palette["class"], ["palette"])
        self.assertEqual(page.palette["text"], "Units are drawn in the owner colours of data/pal0-c.dat.")
        owners = ["Units of owner %d" % n for n in range(4)] + ["Units of other owners"]
        for n, entry in enumerate(dataset.OWNER_ENTRIES):
            self.assertEqual(page.colour_of("owner%d" % n), colours[entry], "owner %d" % n)
        marked = [item["name"] for item in page.items if item["mark"] is not None]
        # The viewer reads levels/levl2131.dat in that spelling before LEVELS/levl2131.dat.
        self.assertEqual(marked, ["levels/levl2131.dat"])
        for item in page.items:
            with self.subTest(level=item["name"]):
                self.assertEqual("viewer" in item["class"], item["name"] == "levels/levl2131.dat")
                if item["name"] == "levels/levl2131.dat":
                    self.assertEqual(item["mark"], "The level the viewer opens")
                if "refused" in item["class"]:
                    continue
                self.assertEqual(item["swatches"], {name: ["owner%d" % n] for n, name in enumerate(owners)})
                [image] = item["images"]
                self.assertEqual((image["loading"], image["width"], image["height"]), ("lazy", "192", "192"))
        self.assertEqual(len([item for item in page.items if item["images"]]), len(levels))

    def test_the_same_page_pictures_and_lines_on_any_number_of_threads(self):
        self.write_data_set()
        for n in range(6):
            dataset.write(self.dir, "levels/more%d.dat" % n, ramp_level(n + 2, n).file())
        dataset.write(self.dir, "levels/more3.dat", b"\0" * 100)  # refused in the middle of the others
        runs = {}
        for jobs in ("1", "2", "7", None):
            out = self.out(str(jobs))
            result = subprocess.run([TOOL, "gallery", "--data", self.dir, "-o", out] +
                                    (["--jobs", jobs] if jobs else []), capture_output=True, timeout=120)
            self.assertEqual(result.returncode, 1, result.stderr)
            files = {}
            for folder, _, names in os.walk(out):
                for name in names:
                    with open(os.path.join(folder, name), "rb") as f:
                        files[os.path.relpath(os.path.join(folder, name), out)] = f.read()
            err = result.stderr.decode()
            runs[jobs] = (files, other_lines(err), progress_lines(err)[-1], result.stdout.decode().replace(out, "OUT"))
        self.assertEqual(len(runs["1"][0]), 2 * 9 + 2, "nine pictures, their thumbnails, the page and the list")
        self.assertEqual(len(runs["1"][1]), 2, runs["1"][1])
        self.assertIn("brevane-tool: levels/more3.dat: refused: 100 bytes", runs["1"][1][0])
        for jobs, (files, lines, last, out) in runs.items():
            with self.subTest(jobs=jobs):
                self.assertEqual(files["index.html"], runs["1"][0]["index.html"])
                self.assertEqual(files, runs["1"][0])
                self.assertEqual((lines, last), runs["1"][1:3])
                self.assertEqual(out, runs["1"][3])

    def test_on_a_terminal_the_progress_line_is_written_over_at_every_level(self):
        self.write_data_set()
        code, _, err = run_on_a_terminal([TOOL, "gallery", "--data", self.dir, "-o", self.out()])
        self.assertEqual(code, 1, err)
        progress, rest = err.split("\r\n", 1)
        steps = progress.split("\r")
        self.assertEqual(steps[0], "")
        self.assertEqual([re.sub(r"^(brevane-tool: gallery: level \d of 5): .*$", r"\1", step) for step in steps[1:]],
                         [PROGRESS + "%d of 5" % n for n in range(1, 6)])
        self.assertEqual(steps[-1].rstrip(" "), PROGRESS + "5 of 5: LEVELS/levl2131.dat")
        self.assertEqual(rest, "brevane-tool: levels/short.dat: refused: 191986 bytes, a level needs at least "
                               "191987\r\n")

    def test_in_a_log_a_progress_line_comes_every_few_seconds(self):
        code, _, err = run("sample", self.path("many"), "--levels", "120")
        self.assertEqual(code, 0, err)
        start = time.monotonic()
        result = subprocess.run([TOOL, "gallery", "--data", self.path("many"), "-o", self.out(), "--jobs", "1"],
                                capture_output=True, timeout=300)
        elapsed = time.monotonic() - start
        self.assertEqual(result.returncode, 0, result.stderr)
        err = result.stderr.decode()
        self.assertNotIn("\r", err)
        lines = progress_lines(err)
        self.assertEqual(len(lines), len(err.splitlines()), err)
        self.assertEqual(lines[0], PROGRESS + "1 of 120: levels/levl2131.dat")
        self.assertEqual(lines[-1], PROGRESS + "120 of 120: levels/levl2250.dat")
        # The first and the last, and one for each 3 s in between at most.
        self.assertLessEqual(len(lines), 2 + int(elapsed / 3), (elapsed, lines))
        numbers = [int(line.split()[3]) for line in lines]
        self.assertEqual(numbers, sorted(numbers))

    def test_jobs_is_a_whole_number_from_1(self):
        dataset.map_data_set(self.dir)
        for jobs in ("0", "-1", "two", "257"):
            with self.subTest(jobs=jobs):
                self.assert_one_line_error(run("gallery", "--data", self.dir, "-o", self.out(), "--jobs", jobs), 2,
                                           "--jobs", "gallery --help")
        self.assertFalse(os.path.exists(self.out()))

    def test_a_name_that_is_not_utf8(self):
        _, level = dataset.map_data_set(self.dir)
        os.rename(self.path("levels", "levl2131.dat"), os.path.join(os.fsencode(self.dir), b"levels", b"caf\xe9.dat"))
        result = subprocess.run([TOOL, "gallery", "--data", self.dir, "-o", self.out()], capture_output=True,
                                timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        page = GalleryPage()
        with open(self.out("index.html"), "rb") as source:
            page.feed(source.read().decode("utf-8"))  # strict: the page is UTF-8 whatever the names are
        [item] = page.items
        self.assertEqual(item["name"], "levels/caf\ufffd.dat")
        picture = os.path.join(os.fsencode(self.out()), urllib.parse.unquote_to_bytes(item["links"][0]))
        self.assertEqual(picture, os.path.join(os.fsencode(self.out()), b"pictures-1", b"caf\xe9.png"))
        self.assertTrue(os.path.isfile(picture))

    def test_without_a_levels_folder_or_level(self):
        dataset.map_data_set(self.dir)
        shutil.rmtree(self.path("levels"))
        self.assert_one_line_error(run("gallery", "--data", self.dir, "-o", self.out()), 2, "levels folder")
        os.makedirs(self.path("Levels"))
        code, _, err = run("gallery", "--data", self.dir, "-o", self.out())
        self.assertEqual(code, 1, err)
        page = GalleryPage()
        with open(self.out("index.html"), encoding="utf-8") as source:
            page.feed(source.read())
        self.assertEqual(page.items, [])


if __name__ == "__main__":
    unittest.main()
