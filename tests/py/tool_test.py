"""brevane-tool, run as a user runs it, on data sets the tests write."""

import os
import re
import struct
import subprocess
import tempfile
import unittest

import png

import check_cases
import dataset
from xsession import TOOL

DATA_FILES = ["data/pal0-c.dat", "data/hfx0-0.dat", "data/hspr0-0.dat", "language/lang00.dat",
              "levels/levl2131.dat"]


def run(*args, cwd=None, prefix=()):
    result = subprocess.run([*prefix, TOOL, *args], cwd=cwd, capture_output=True, text=True, timeout=60)
    return result.returncode, result.stdout, result.stderr


def read_png(path):
    """A picture's pixels as 8-bit RGB or RGBA rows, however the file stores them
    (the tool writes a palette PNG where the colours fit)."""
    with open(path, "rb") as file:
        width, height, rows, info = png.Reader(file=file).asDirect()
        channels = info["planes"]
        return width, height, channels, [bytes(row) for row in rows]


class ToolCase(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory(prefix="brevane-tool-")
        self.dir = self.temp.name

    def tearDown(self):
        self.temp.cleanup()

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def tool(self, *args, cwd=None):
        """(status, stdout, stderr) of the tool this suite runs."""
        return run(*args, cwd=cwd)

    @staticmethod
    def shown(path):
        """An absolute path as the tool of this suite writes it."""
        return path

    def assert_one_line_error(self, result, status, *words):
        code, out, err = result
        self.assertEqual(code, status, err)
        lines = err.strip("\n").split("\n")
        self.assertEqual(len(lines), 1, err)
        for word in words:
            self.assertIn(word, lines[0])


class UsageCases:
    """Run by the Linux and the Wine suites alike (self.tool is the tool of
    the suite)."""

    def test_usage_errors_are_one_line_and_status_2(self):
        cases = [
            (["frobnicate"], "frobnicate"),
            ([], "subcommand"),
            (["render"], "--output"),
            (["render", "-o", "x.png", "--bogus"], "--bogus"),
            (["sample"], "DIR"),
            (["path", "--from", "1,2"], "--to"),
            (["path", "--from", "one,2", "--to", "3,4"], "--from"),
            (["render", "--data", self.path("nowhere"), "-o", "x.png"], "nowhere"),
        ]
        for args, word in cases:
            with self.subTest(args=args):
                self.assert_one_line_error(self.tool(*args, cwd=self.dir), 2, word)

    def test_errors_inside_a_subcommand_point_at_its_help(self):
        cases = [
            ["render"],
            ["render", "-o", "x.png", "--bogus"],
            ["path", "--from", "one,2", "--to", "3,4"],
            ["path", "--from", "0,0", "--to", "0,300"],
            ["sample", "s", "--seed", "x"],
            ["gallery"],
            ["check", "extra"],
            ["level", "export"],
            ["level", "import", "out", "--base"],
            ["level", "edit", "a.dat", "-o", "b.dat"],
            ["level", "check", "a.dat", "--owners", "0,x"],
            ["level", "check", "a.dat", "--bogus"],
            ["level", "diff", "a.dat"],
        ]
        for args in cases:
            with self.subTest(args=args):
                code, _, err = self.tool(*args, cwd=self.dir)
                help_of = " ".join(args[:2] if args[0] == "level" else args[:1])
                self.assert_one_line_error((code, "", err), 2, "(see brevane-tool %s --help)" % help_of)

    def test_a_word_that_is_no_subcommand_is_named_with_the_help_that_lists_them(self):
        cases = [
            (["frob"], 'brevane-tool: "frob" is no subcommand (see brevane-tool --help)'),
            (["level", "frob"], 'brevane-tool: "frob" is no subcommand of level (see brevane-tool level --help)'),
            (["level", "frob", "x.dat"],
             'brevane-tool: "frob" is no subcommand of level (see brevane-tool level --help)'),
            (["level"], "brevane-tool: level needs a subcommand: export, import, edit, copy, check, diff or analyse "
                        "(see brevane-tool level --help)"),
            (["level", "--frob"], 'brevane-tool: unknown option "--frob" of level (see brevane-tool level --help)'),
        ]
        for args, line in cases:
            with self.subTest(args=args):
                code, out, err = self.tool(*args, cwd=self.dir)
                self.assertEqual((code, out, err.replace("\r\n", "\n")), (2, "", line + "\n"))

    def test_an_unwritable_output_is_named(self):
        dataset.map_data_set(self.dir)
        dataset.write(self.dir, "a file", b"")
        os.makedirs(self.path("a folder.png"))
        # The output as it was given; the folder made for it as the tool made it absolute.
        for target, named, why in [(self.path("a folder.png"), self.path("a folder.png"), "is a folder"),
                                   (self.path("a file", "map.png"), self.shown(self.path("a file")), "cannot be made")]:
            with self.subTest(target=target):
                self.assert_one_line_error(self.tool("render", "--data", self.dir, "-o", target), 2, named + ":", why)
        self.assertTrue(os.path.isdir(self.path("a folder.png")), "the folder is left as it was")
        self.assertEqual(os.listdir(self.path("a folder.png")), [])


class BlackMapCases:
    def test_render_without_a_usable_level_writes_the_viewers_black_picture(self):
        # A new picture is black before anything is drawn, so the empty folder
        # proves only the output; a level cut short, beside good files, would
        # show as water if it were read. Each writes over an older file.
        def data_set_and(change=lambda folder: None):
            return lambda folder: (dataset.map_data_set(folder), change(folder))

        cases = [
            ("an empty folder", False, [], lambda folder: None, ["levels/levl2131.dat", "missing"]),
            ("a level one byte short", False, [],
             data_set_and(lambda folder: dataset.write(folder, "levels/levl2131.dat", bytes(dataset.LEVEL_BYTES - 1))),
             ["levels/levl2131.dat", "refused: 191986 bytes"]),
            ("no level file", True, [], data_set_and(lambda folder: os.remove(os.path.join(folder, "levels",
                                                                                          "levl2131.dat"))),
             ["levels/levl2131.dat: missing"]),
            ("a level of 100 bytes", True, [],
             data_set_and(lambda folder: dataset.write(folder, "levels/levl2131.dat", bytes(100))),
             ["levels/levl2131.dat: refused: 100 bytes, a level needs at least 191987"]),
            ("--level names nothing", True, ["--level", "nowhere.dat"], data_set_and(), ["nowhere.dat: missing"]),
            ("--level names a folder", True, ["--level", "a folder"],
             data_set_and(lambda folder: os.makedirs(os.path.join(folder, "a folder"))),
             ["a folder: unreadable"]),
        ]
        for name, with_data, extra, lay_out, words in cases:
            with self.subTest(name):
                with tempfile.TemporaryDirectory(prefix="brevane-tool-") as folder:
                    lay_out(folder)
                    target = os.path.join(folder, "map.png")
                    with open(target, "wb") as old:  # an older picture, which the black map replaces
                        png.Writer(1, 1, greyscale=True).write(old, [[200]])
                    data = ["--data", folder] if with_data else []
                    self.assert_one_line_error(self.tool("render", *data, *extra, "-o", target, cwd=folder), 1,
                                               *words, "black")
                    width, height, _, rows = read_png(target)
                    self.assertEqual((width, height), (768, 768))
                    self.assertEqual(b"".join(rows), dataset.black_picture(), "the viewer's black map")


class SpritesCases:
    def test_every_sprite_becomes_an_rgba_png(self):
        dataset.write(self.dir, "data/pal0-c.dat", dataset.palette_file({n: (n, 255 - n, 7) for n in range(256)}))
        bank = dataset.sprite_bank([
            (2, 2, b"\x02\x05\x06\x00\xFE\x01\x07\x00"),   # reaches column 2: three wide
            (6, 1, b"\x01\x09\x00"),                       # narrower than its directory width
            (4, 0, b""),                                   # height 0: no file
        ])
        dataset.write(self.dir, "bank.dat", bank)
        code, out, err = self.tool("sprites", "bank.dat", "-o", "sprités", cwd=self.dir)
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(out, "wrote 2 of 3 sprites to sprités\n")
        self.assertEqual(sorted(os.listdir(self.path("sprités"))), ["0000.png", "0001.png"])
        t = (0, 0, 0, 0)
        width, height, channels, rows = read_png(self.path("sprités", "0000.png"))
        self.assertEqual((width, height, channels), (3, 2, 4))
        pixels = [tuple(row[i:i + 4]) for row in rows for i in range(0, len(row), 4)]
        self.assertEqual(pixels, [(5, 250, 7, 255), (6, 249, 7, 255), t, t, t, (7, 248, 7, 255)])
        width, height, _, rows = read_png(self.path("sprités", "0001.png"))
        self.assertEqual((width, height), (6, 1))
        self.assertEqual(rows[0][:4], bytes((9, 246, 7, 255)))
        self.assertEqual(rows[0][4:], bytes(20))


class UsageTest(UsageCases, ToolCase):
    def test_help_on_the_tool_and_every_subcommand(self):
        code, out, _ = run("--help")
        self.assertEqual(code, 0)
        for command in ["sample", "render", "sprites", "path", "check", "strings", "palette"]:
            self.assertIn(command, out)
            code, out_sub, err = run(command, "--help")
            self.assertEqual(code, 0, err)
            self.assertIn(command, out_sub)

class SampleTest(ToolCase):
    def sample(self, folder, *extra):
        code, _, err = run("sample", folder, *extra)
        self.assertEqual(code, 0, err)
        return {name: dataset.read(os.path.join(folder, name)) for name in DATA_FILES}

    def test_same_seed_same_files_other_seed_other_level(self):
        first = self.sample(self.path("a"), "--seed", "7")
        again = self.sample(self.path("b"), "--seed", "7")
        other = self.sample(self.path("c"), "--seed", "8")
        self.assertEqual(first, again)
        self.assertNotEqual(first["levels/levl2131.dat"], other["levels/levl2131.dat"])

    def test_the_sample_is_a_complete_valid_data_set(self):
        files = self.sample(self.path("s"))
        palette = files["data/pal0-c.dat"]
        self.assertEqual(len(palette), 1024)
        owners = [palette[4 * e:4 * e + 3] for e in dataset.OWNER_ENTRIES]
        self.assertEqual(len(set(owners)), 5, "five distinct owner colours")
        for colour in owners:
            self.assertGreaterEqual(max(colour) - min(colour), 100, "vivid: %s" % list(colour))

        level = files["levels/levl2131.dat"]
        self.assertGreaterEqual(len(level), dataset.LEVEL_BYTES)
        heights = struct.unpack_from("<16384H", level, 0)
        lightness = {200 if h < 8 else 178 - h // 8 if h < 1024 else 40 for h in heights if h > 0}
        self.assertIn(0, heights, "water")
        self.assertTrue({200, 177, 40} <= lightness, "the shallowest, the first and the darkest shades")
        self.assertGreaterEqual(len(lightness), 100, "most of the 129 shades of land")
        owners_seen, buildings = set(), 0
        for k in range(2000):
            at = dataset.RECORDS_AT + dataset.RECORD_BYTES * k
            kind, owner = level[at + 1], level[at + 2]
            if kind == 1:
                owners_seen.add(owner if owner <= 3 else "other")
            buildings += kind == 2
        self.assertEqual(owners_seen, {0, 1, 2, 3, "other"})
        self.assertGreater(buildings, 0)

        for bank in ["data/hfx0-0.dat", "data/hspr0-0.dat"]:
            self.assertEqual(files[bank][:4], b"PSFB")
            self.assertGreaterEqual(struct.unpack_from("<I", files[bank], 4)[0], 2)
        self.assertGreater(files["language/lang00.dat"].count(b"\0\0"), 3)

        code, out, err = run("check", "--data", self.path("s"))
        self.assertEqual(code, 0, out + err)

    def test_every_level_of_the_sample_passes_its_own_level_check(self):
        # No object on water, none on another's place, and a unit of each of
        # the four players whose colours the palette has.
        for seed in ["1", "7", "18446744073709551615"]:
            folder = self.path("s" + seed)
            self.sample(folder, "--seed", seed, "--levels", "5")
            for name in sorted(os.listdir(os.path.join(folder, "levels"))):
                with self.subTest(seed=seed, level=name):
                    level = os.path.join(folder, "levels", name)
                    self.assertEqual(run("level", "check", level, "--owners", "0,1,2,3"), (0, "", ""))


class RenderTest(BlackMapCases, ToolCase):
    def test_render_draws_the_map_exactly(self):
        colours, level = dataset.map_data_set(self.dir)
        target = self.path("map.png")
        code, _, err = run("render", "--data", self.dir, "-o", target)
        self.assertEqual(code, 0, err)
        width, height, channels, rows = read_png(target)
        self.assertEqual((width, height, channels), (768, 768, 3))
        self.assertIsNone(dataset.first_difference(b"".join(rows), dataset.expected_picture(colours, level)))

class SpritesTest(SpritesCases, ToolCase):
    def write_palette(self):
        colours = {n: (n, 255 - n, 7) for n in range(256)}
        dataset.write(self.dir, "data/pal0-c.dat", dataset.palette_file(colours))

    def test_a_damaged_sprite_is_named_and_the_rest_written(self):
        self.write_palette()
        good = (1, 1, b"\x01\x03\x00")
        bank = bytearray(dataset.sprite_bank([good, (1, 1, b"\x01\x03\x00"), good]))
        struct.pack_into("<I", bank, 8 + 8 + 4, 0x7FFFFFF0)  # sprite 1 points far past the end
        dataset.write(self.dir, "bank.dat", bytes(bank))
        code, _, err = run("sprites", "bank.dat", "-o", "out", cwd=self.dir)
        self.assert_one_line_error((code, "", err), 1, "bank.dat", "sprite 1")
        self.assertEqual(sorted(os.listdir(self.path("out"))), ["0000.png", "0002.png"])

    def test_reading_stops_when_sprites_overlap_without_end(self):
        # 3000 sprites of 65535 empty rows, all over the same 65535 bytes:
        # reading each in turn would take the bank about 3000 times over.
        self.write_palette()
        count, rows = 3000, 65535
        head = struct.pack("<4sI", b"PSFB", count)
        data_at = 8 + 8 * count
        directory = struct.pack("<HHI", 0, rows, data_at) * count
        dataset.write(self.dir, "bank.dat", head + directory + bytes(rows))
        code, out, err = run("sprites", "bank.dat", "-o", "out", cwd=self.dir)
        self.assert_one_line_error((code, out, err), 1, "bank.dat", "not exported", "to 2999")
        self.assertEqual(os.listdir(self.path("out")), [], "width 0 and no run: no files")

    def test_a_missing_or_refused_palette_or_bank_is_an_error(self):
        dataset.write(self.dir, "bank.dat", dataset.sprite_bank([(1, 1, b"\x01\x03\x00")]))
        self.assert_one_line_error(run("sprites", "bank.dat", "-o", "out", cwd=self.dir), 2,
                                   "data/pal0-c.dat", "missing")
        dataset.write(self.dir, "short.pal", bytes(1023))
        self.assert_one_line_error(run("sprites", "bank.dat", "--palette", "short.pal", "-o", "out",
                                       cwd=self.dir), 2, "short.pal", "1023 bytes")
        self.write_palette()
        dataset.write(self.dir, "bad.dat", b"BFSP\0\0\0\0")
        self.assert_one_line_error(run("sprites", "bad.dat", "-o", "out", cwd=self.dir), 2,
                                   "bad.dat", "magic")


class PathTest(ToolCase):
    def write_level(self):
        """Land everywhere but a wall of water at cells x = 10, y = 0..19."""
        level = dataset.Level()
        for y in range(128):
            for x in range(128):
                level.heights[y][x] = 0 if x == 10 and y < 20 else 1024
        level.heights[127][127] = 0
        for i in range(98, 103):  # a ring of water round the land of cell (100, 100)
            for y, x in [(98, i), (102, i), (i, 98), (i, 102)]:
                level.heights[y][x] = 0
        dataset.write(self.dir, "levels/levl2131.dat", level.file())

    def test_prints_the_waypoints_and_the_cost(self):
        self.write_level()
        code, out, err = run("path", "--data", self.dir, "--from", "0,0", "--to", "5,3")
        self.assertEqual(code, 0, err)
        lines = out.splitlines()
        self.assertEqual(lines[0], "0 0")
        self.assertEqual(lines[-2], "5 3")
        self.assertEqual(lines[-1], "cost 6.243")  # 2 straight and 3 diagonal: 2 + 3 * sqrt 2
        self.assertEqual(len(lines), 7)

    def test_goes_around_the_water(self):
        self.write_level()
        code, out, _ = run("path", "--data", self.dir, "--from", "19,0", "--to", "22,0")
        self.assertEqual(code, 0)
        points = [tuple(map(int, line.split())) for line in out.splitlines()[:-1]]
        self.assertTrue(all(not (20 <= x <= 21 and z < 40) for x, z in points))
        self.assertGreaterEqual(max(z for _, z in points), 40)

    def test_no_path_is_status_1_and_writes_no_picture(self):
        self.write_level()
        target = self.path("path.png")
        cases = [
            ("0,0", "20,0", "the goal 20,0 is in water"),
            ("0,0", "254,254", "the goal 254,254 is in water"),
            ("21,1", "0,0", "the start 21,1 is in water"),
            ("0,0", "200,201", "the water parts the start from the goal"),
        ]
        for start, goal, why in cases:
            with self.subTest(start=start, goal=goal):
                code, out, err = run("path", "--data", self.dir, "--from", start, "--to", goal)
                self.assertEqual((code, out), (1, "no path\n"))
                self.assertEqual(err, "" if why.startswith("the water") else "brevane-tool: %s\n" % why)
                self.assert_one_line_error(run("path", "--data", self.dir, "--from", start, "--to", goal,
                                               "-o", target), 1, why, target, "not written")
                self.assertFalse(os.path.exists(target))
        with open(target, "wb") as old:
            old.write(b"keep")
        self.assertEqual(run("path", "--data", self.dir, "--from", "0,0", "--to", "200,201", "-o", target)[0], 1)
        self.assertEqual(dataset.read(target), b"keep", "an existing file is left alone")

    def test_coordinates_outside_the_level_are_usage_errors(self):
        self.write_level()
        for option, point in [("--from", "300,300"), ("--from", "-1,5"), ("--to", "2147483647,5"),
                              ("--to", "0,256"), ("--to", "99999999999,1")]:
            with self.subTest(point=point):
                args = {"--from": "0,0", "--to": "1,1", option: point}
                self.assert_one_line_error(run("path", "--data", self.dir, *[w for o in args.items() for w in o]),
                                           2, option, point, "brevane-tool path --help")
        code, out, _ = run("path", "--data", self.dir, "--from", "255,0", "--to", "254,0")
        self.assertEqual((code, out.splitlines()[-1]), (0, "cost 1.000"), "255 is inside")

    def test_the_readme_example_finds_a_path_on_the_sample(self):
        with open(os.path.join(os.path.dirname(__file__), "..", "..", "README.md")) as source:
            readme = source.read()
        commands = [line.split()[1:] for line in readme.splitlines()
                    if line.strip().startswith("brevane-tool ") and "my-set" in line]
        sample = [c for c in commands if c[0] == "sample"]
        paths = [c for c in commands if c[0] == "path"]
        self.assertTrue(sample and paths, commands)
        for command in sample:
            self.assertEqual(run(*command, cwd=self.dir)[0], 0, command)
        for command in paths:
            with self.subTest(command=command):
                output = os.path.join(self.dir, command[command.index("-o") + 1])
                if os.path.exists(output):
                    os.remove(output)
                code, out, err = run(*command, cwd=self.dir)
                self.assertEqual(code, 0, out + err)
                self.assertTrue(out.splitlines()[-1].startswith("cost "), out)
                self.assertGreater(len(out.splitlines()), 50, "a long way")
                self.assertEqual(read_png(output)[:3], (768, 768, 3))

    def test_a_missing_level_is_named(self):
        self.assert_one_line_error(run("path", "--data", self.dir, "--from", "0,0", "--to", "1,1"), 2,
                                   "levels/levl2131.dat", "missing")

    def test_draws_the_path_over_the_map(self):
        self.write_level()
        target = self.path("path.png")
        code, out, err = run("path", "--data", self.dir, "--from", "0,0", "--to", "5,3", "-o", target)
        self.assertEqual(code, 0, err)
        _, _, _, rows = read_png(target)
        for line in out.splitlines()[:-1]:
            x, z = map(int, line.split())
            self.assertEqual(rows[3 * z + 1][(3 * x + 1) * 3:(3 * x + 1) * 3 + 3], b"\xff\xff\xff")
        self.assertEqual(rows[600][600 * 3:600 * 3 + 3], bytes(dataset.HEIGHT_COLOURS[1024]), "land off the path")


class CheckTest(check_cases.CheckCases, ToolCase):
    def check(self, folder, other_user=False):
        prefix = ("setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups") if other_user else ()
        code, out, err = run("check", "--data", folder, prefix=prefix)
        self.assertEqual(err, "")
        pairs = [line.split(": ", 1) for line in out.splitlines()]
        return code, dict(pairs), [name for name, _ in pairs]


class StringsTest(ToolCase):
    def test_strings_become_one_line_each(self):
        data = (dataset.utf16_strings(["plain", "", "tab\there", "back\\slash\nnext", "wave \U0001F30A"])
                + struct.pack("<HH", 0xD800, 0x41) + b"\0\0"      # a lone high surrogate
                + struct.pack("<H", 0xDC00) + b"\0\0"             # a lone low surrogate
                + "caf\u00e9".encode("utf-16-le"))                # the last, without its zero
        dataset.write(self.dir, "language/lang00.dat", data)
        code, out, err = run("strings", cwd=self.dir)
        self.assertEqual(code, 0, err)
        self.assertEqual(out.split("\n"), [
            "0\tplain", "1\t", "2\ttab\\there", "3\tback\\\\slash\\nnext", "4\twave \U0001F30A",
            "5\t\\uD800A", "6\t\\uDC00", "7\tcaf\u00e9", "no zero unit after the last string", ""])

    def test_a_missing_file_is_an_error(self):
        self.assert_one_line_error(run("strings", "nope.dat", cwd=self.dir), 2, "nope.dat", "missing")


class PaletteTest(ToolCase):
    def test_a_16_by_16_swatch_with_the_owner_entries_framed(self):
        colours = {n: (n, 0, 255 - n) for n in range(256)}
        dataset.write(self.dir, "pal.dat", dataset.palette_file(colours))
        code, out, err = run("palette", "pal.dat", "-o", "swatch.png", cwd=self.dir)
        self.assertEqual(code, 0, err)
        width, height, channels, rows = read_png(self.path("swatch.png"))
        self.assertEqual((width, height, channels), (256, 256, 3))
        side = 16
        for entry in range(256):
            x, y = entry % 16 * side, entry // 16 * side
            centre = rows[y + side // 2][(x + side // 2) * 3:(x + side // 2) * 3 + 3]
            corner = rows[y][x * 3:x * 3 + 3]
            self.assertEqual(centre, bytes(colours[entry]), entry)
            if entry in dataset.OWNER_ENTRIES:
                self.assertNotEqual(corner, bytes(colours[entry]), "entry %d is framed" % entry)
            else:
                self.assertEqual(corner, bytes(colours[entry]), entry)
        self.assertIn("owner 2: entry 236 (236, 0, 19)", out)

    def test_a_refused_palette_is_an_error(self):
        dataset.write(self.dir, "pal.dat", bytes(1000))
        self.assert_one_line_error(run("palette", "pal.dat", "-o", "x.png", cwd=self.dir), 2,
                                   "pal.dat", "1000 bytes")


def project_version():
    with open(os.path.join(os.path.dirname(__file__), "..", "..", "CMakeLists.txt")) as source:
        return re.search(r"project\(Brevane VERSION ([0-9.]+)", source.read()).group(1)


class OptionTest(ToolCase):
    def test_version_and_an_unknown_option(self):
        self.assertEqual(run("--version"), (0, "brevane-tool %s\n" % project_version(), ""))
        for args in [["--frob"], ["--frob", "render"]]:
            with self.subTest(args=args):
                code, _, err = run(*args)
                self.assert_one_line_error((code, "", err), 2, 'unknown option "--frob"', "brevane-tool --help")

    def test_seed_and_levels_must_be_numbers_in_range(self):
        for option, text in [("--seed", "-1"), ("--seed", "99999999999999999999"), ("--seed", "18446744073709551616"),
                             ("--seed", "7x"), ("--seed", ""), ("--seed", "+7"), ("--seed", "0x10"),
                             ("--levels", "0"), ("--levels", "1001"), ("--levels", "-2")]:
            with self.subTest(option=option, text=text):
                self.assert_one_line_error(run("sample", self.path("s"), option, text), 2, option, '"%s"' % text)
                self.assertFalse(os.path.exists(self.path("s")), "nothing written")
        self.assertEqual(run("sample", self.path("max"), "--seed", "18446744073709551615")[0], 0)

    def test_sample_levels_adds_levels_of_their_own(self):
        code, _, err = run("sample", self.path("three"), "--levels", "3")
        self.assertEqual(code, 0, err)
        self.assertEqual(run("sample", self.path("one"))[0], 0)
        names = sorted(os.listdir(self.path("three", "levels")))
        self.assertEqual(names, ["levl2131.dat", "levl2132.dat", "levl2133.dat"])
        levels = [dataset.read(self.path("three", "levels", name)) for name in names]
        self.assertEqual(levels[0], dataset.read(self.path("one", "levels", "levl2131.dat")))
        self.assertEqual(len(set(level[:2 * 128 * 128] for level in levels)), 3, "three different landscapes")
        for name in names[1:]:
            code, out, err = run("check", "--data", self.path("three"), "--level", self.path("three", "levels", name))
            self.assertEqual(code, 0, out + err)


class LevelOptionTest(ToolCase):
    def other_level(self):
        level = dataset.Level()
        for y in range(128):
            for x in range(128):
                level.heights[y][x] = 0 if x < 64 else dataset.LISTED_HEIGHTS[(x + y) % len(dataset.LISTED_HEIGHTS)]
        level.records = {3: (0, 1, 1, 130, 7), 4: (0, 1, 200, 140, 9), 9: (0, 2, 0, 150, 9)}
        dataset.write(self.dir, "other/my level.dat", level.file())
        return level

    def test_render_path_and_check_read_the_level_given(self):
        colours, _ = dataset.map_data_set(self.dir)
        level = self.other_level()
        code, _, err = run("render", "--data", self.dir, "--level", "other/my level.dat", "-o", "map.png",
                           cwd=self.dir)
        self.assertEqual(code, 0, err)
        rows = read_png(self.path("map.png"))[3]
        self.assertIsNone(dataset.first_difference(b"".join(rows), dataset.expected_picture(colours, level)))

        level_file = self.path("other", "my level.dat")
        self.assertEqual(run("path", "--data", self.dir, "--level", level_file, "--from", "130,0", "--to", "133,0")[:2],
                         (0, "130 0\n131 0\n132 0\n133 0\ncost 3.000\n"))
        code, out, err = run("path", "--data", self.dir, "--level", level_file, "--from", "10,0", "--to", "133,0")
        self.assertEqual((code, err), (1, "brevane-tool: the start 10,0 is in water\n"))

        code, out, err = run("check", "--data", self.dir, "--level", level_file)
        self.assertEqual(code, 0, out + err)
        lines = dict(line.split(": ", 1) for line in out.splitlines())
        self.assertNotIn("levels/levl2131.dat", lines)
        self.assertIn("owner 0: 0, 1: 1, 2: 0, 3: 0, other owners: 1; 1 buildings; heights 0 to 65535",
                      lines[level_file])

    def test_path_and_check_name_a_missing_level_file(self):
        dataset.map_data_set(self.dir)
        self.assert_one_line_error(run("path", "--data", self.dir, "--level", "gone.dat", "--from", "0,0",
                                       "--to", "1,1", cwd=self.dir), 2, "gone.dat", "missing")
        code, out, err = run("check", "--data", self.dir, "--level", self.path("gone.dat"))
        self.assertEqual(code, 1, err)
        self.assertIn("%s: missing" % self.path("gone.dat"), out.splitlines())


class SpritesOrderTest(ToolCase):
    def test_the_bank_is_reported_before_the_palette(self):
        self.assert_one_line_error(run("sprites", "nobank.dat", "-o", "out", cwd=self.dir), 2,
                                   "nobank.dat: missing")
        dataset.write(self.dir, "bank.dat", dataset.sprite_bank([(1, 1, b"\x01\x03\x00")]))
        code, _, err = run("sprites", "bank.dat", "-o", "out", cwd=self.dir)
        self.assert_one_line_error((code, "", err), 2, "data/pal0-c.dat: missing", "the default palette", "--palette")
        code, _, err = run("sprites", "bank.dat", "--palette", "nope.pal", "-o", "out", cwd=self.dir)
        self.assert_one_line_error((code, "", err), 2, "nope.pal: missing")
        self.assertNotIn("default", err)


if __name__ == "__main__":
    unittest.main()
