"""brevane-tool gallery on data sets the tests write."""

import html.parser
import os
import shutil
import subprocess
import tempfile
import unittest
import urllib.parse

import dataset
from tool_test import ToolCase, read_png, run
from xsession import TOOL


class GalleryPage(html.parser.HTMLParser):
    """Each li of the page as a dict: class, name (its h2), links, images,
    facts (its dl) and reason."""

    def __init__(self):
        super().__init__()
        self.items = []
        self.item = None
        self.field = None
        self.term = None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "li":
            self.item = {"class": attrs.get("class", "").split(), "name": "", "links": [], "images": [],
                         "facts": {}, "reason": ""}
            self.items.append(self.item)
        elif self.item is None:
            return
        elif tag == "a":
            self.item["links"].append(attrs["href"])
        elif tag == "img":
            self.item["images"].append(attrs)
        elif tag in ("h2", "dt", "dd") or (tag == "p" and attrs.get("class") == "reason"):
            self.field = tag
            if tag == "dt":
                self.term = ""

    def handle_endtag(self, tag):
        if tag == "li":
            self.item = None
        if tag in ("h2", "dt", "dd", "p"):
            self.field = None

    def handle_data(self, data):
        if self.item is None or self.field is None:
            return
        if self.field == "h2":
            self.item["name"] += data
        elif self.field == "p":
            self.item["reason"] += data
        elif self.field == "dt":
            self.term += data
        elif self.field == "dd":
            self.item["facts"][self.term] = self.item["facts"].get(self.term, "") + data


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
        # Bytes: text mode would turn the progress line's carriage returns into newlines.
        result = subprocess.run([TOOL, "gallery", "--data", self.dir, "-o", out], capture_output=True, timeout=120)
        code, stdout, err = result.returncode, result.stdout.decode(), result.stderr.decode()
        self.assertEqual(code, 1, err)  # one level refused
        self.assertIn("level 5 of 5", err.split("\r")[-1], "the progress line reaches the last level")
        problems = [line for line in err.split("\n") if "\r" not in line and line]
        self.assertEqual(problems, ["brevane-tool: levels/short.dat: refused: 191986 bytes, a level needs at "
                                    "least 191987"])
        self.assertIn("wrote 4 of 5 levels", stdout)

        page = GalleryPage()
        with open(os.path.join(out, "index.html"), encoding="utf-8") as source:
            page.feed(source.read())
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
                self.assertEqual(urllib.parse.unquote(thumbnail["src"]), "thumbnails/" + urllib.parse.unquote(link))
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
        self.assertEqual(picture, os.path.join(os.fsencode(self.out()), b"caf\xe9.png"))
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
