"""Every file of a data set taken apart into ordinary files by the tool and
put back: the round trips over the sample set and files the tests write,
damaged ones among them, and the errors of the putting back."""

import os
import resource
import signal
import struct
import subprocess
import tempfile
import unittest

import png

import dataset
from xsession import TOOL

LEVEL_BYTES = dataset.LEVEL_BYTES


def run(*args, cwd=None):
    result = subprocess.run([TOOL, *args], cwd=cwd, capture_output=True, text=True, timeout=120)
    return result.returncode, result.stdout, result.stderr


def read(path):
    with open(path, "rb") as f:
        return f.read()


def rgba_pixels(path):
    with open(path, "rb") as f:
        width, height, rows, info = png.Reader(file=f).asRGBA8()
        return width, height, [bytes(row) for row in rows]


def write_png(path, width, height, rows, **kinds):
    kinds.setdefault("greyscale", False)
    with open(path, "wb") as out:
        png.Writer(width, height, **kinds).write(out, rows)


def written_level():
    """A level with every kind of record value at its edges, noise in every
    byte the viewer does not read, and bytes past the records."""
    level = dataset.Level()
    for y in range(128):
        for x in range(128):
            level.heights[y][x] = (x * 517 + y * 129) % 65536
    level.heights[0][0] = 65535
    level.records = {0: (-128, 1, 0, 0, 0), 1: (127, 2, 255, 255, 255), 2: (-1, 9, 7, 1, 2),
                     1000: (5, 255, 200, 128, 64), 1999: (0, 1, 3, 254, 1)}
    data = bytearray(level.file())
    for i in range(32768, dataset.RECORDS_AT):
        data[i] = (i * 7) % 251
    for k in range(2000):
        at = dataset.RECORDS_AT + dataset.RECORD_BYTES * k
        for b in (3, 5) + tuple(range(7, 55)):
            data[at + b] = (k + b * 11) % 256
    return bytes(data) + b"past the records"


class FormatsCase(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory(prefix="brevane-formats-")
        self.dir = self.temp.name
        code, _, err = run("sample", self.path("sample"))
        self.assertEqual(code, 0, err)

    def tearDown(self):
        self.temp.cleanup()

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def ok(self, *args):
        code, out, err = run(*args, cwd=self.dir)
        self.assertEqual(code, 0, err)
        return out, err

    def assert_refused(self, args, target, *words):
        """Status 2, one line on stderr holding the words, and target (which
        holds b"before") left as it was, with nothing written beside it."""
        with open(target, "wb") as f:
            f.write(b"before")
        code, out, err = run(*args, cwd=self.dir)
        self.assertEqual(code, 2, out + err)
        lines = err.strip("\n").split("\n")
        self.assertEqual(len(lines), 1, err)
        for word in words:
            self.assertIn(word, lines[0])
        self.assertEqual(read(target), b"before")
        folder = os.path.dirname(target)
        self.assertEqual([n for n in os.listdir(folder) if ".part" in n], [], "no half-written file")


class UsageTest(FormatsCase):
    def test_help_and_usage_errors_of_the_new_subcommands(self):
        for command in [["level", "export"], ["level", "import"], ["pack-sprites"], ["pack-strings"],
                        ["pack-palette"], ["palette"]]:
            code, out, err = run(*command, "--help")
            self.assertEqual(code, 0, err)
            self.assertIn(command[-1], out)
        for args, word in [(["level"], "subcommand"), (["level", "export", "x.dat"], "--output"),
                           (["level", "import", "dir", "-o", "new.dat"], "--base"),
                           (["palette", "sample/data/pal0-c.dat"], "--text"),
                           (["palette", "--text", "-o", "x.png"], "--text"),
                           (["pack-strings", "missing.txt", "-o", "x.dat"], "missing.txt"),
                           (["pack-sprites", "no-folder", "--palette", "sample/data/pal0-c.dat", "-o", "x.dat"],
                            "no-folder")]:
            with self.subTest(args=args):
                code, out, err = run(*args, cwd=self.dir)
                self.assertEqual(code, 2, out + err)
                self.assertEqual(len(err.strip().split("\n")), 1, err)
                self.assertIn(word, err)
        self.assertFalse(os.path.exists(self.path("x.dat")))

    def test_a_level_the_viewer_refuses_is_neither_exported_nor_a_base(self):
        dataset.write(self.dir, "short.dat", bytes(LEVEL_BYTES - 1))
        code, _, err = run("level", "export", "short.dat", "-o", "out", cwd=self.dir)
        self.assertEqual(code, 2, err)
        self.assertIn("short.dat: refused: 191986 bytes", err)
        self.assertFalse(os.path.exists(self.path("out")))
        self.ok("level", "export", "sample/levels/levl2131.dat", "-o", "out")
        self.assert_refused(["level", "import", "out", "--base", "short.dat", "-o", "new.dat"],
                            self.path("new.dat"), "short.dat: refused")


class NamesTest(FormatsCase):
    def test_the_tools_name_a_file_as_it_was_found_on_disk(self):
        dataset.write(self.dir, "set/LEVELS/Levl2131.DAT", bytes(100))
        code, _, err = run("path", "--data", "set", "--from", "1,1", "--to", "2,2", cwd=self.dir)
        self.assertEqual(code, 2, err)
        self.assertIn("LEVELS/Levl2131.DAT: refused: 100 bytes", err)
        code, _, err = run("level", "export", "set/levels/levl2131.dat", "-o", "out", cwd=self.dir)
        self.assertEqual(code, 2, err)
        self.assertIn("set/LEVELS/Levl2131.DAT: refused", err)


class RoundTripTest(FormatsCase):
    def test_levels_come_back_byte_for_byte(self):
        dataset.write(self.dir, "written.dat", written_level())
        dataset.write(self.dir, "empty.dat", bytes(LEVEL_BYTES))
        for name, level in [("sample", "sample/levels/levl2131.dat"), ("written", "written.dat"),
                            ("empty", "empty.dat")]:
            with self.subTest(level=name):
                self.ok("level", "export", level, "-o", name + "-export")
                self.ok("level", "import", name + "-export", "--base", level, "-o", name + ".new")
                self.assertEqual(read(self.path(name + ".new")), read(self.path(level)))

    def test_the_export_holds_what_the_loader_reads(self):
        data = written_level()
        dataset.write(self.dir, "written.dat", data)
        self.ok("level", "export", "written.dat", "-o", "out")
        with open(self.path("out", "heights.png"), "rb") as f:
            width, height, rows, info = png.Reader(file=f).read()
            self.assertEqual((width, height, info["bitdepth"], info["greyscale"]), (128, 128, 16, True))
            heights = [list(row) for row in rows]
        self.assertEqual(heights, [list(struct.unpack_from("<128H", data, 256 * y)) for y in range(128)])
        lines = read(self.path("out", "objects.csv")).decode().splitlines()
        self.assertEqual(lines[0], "record,kind,model,owner,x,z")
        self.assertEqual(len(lines), 2001)
        self.assertEqual(lines[1], "0,1,-128,0,0,0")
        self.assertEqual(lines[2], "1,2,127,255,255,255")
        self.assertEqual(lines[3], "2,9,-1,7,1,2")
        self.assertEqual(lines[1001], "1000,255,5,200,128,64")

    def test_an_edited_export_changes_only_what_was_edited(self):
        base = "sample/levels/levl2131.dat"
        self.ok("level", "export", base, "-o", "out")
        with open(self.path("out", "heights.png"), "rb") as f:
            rows = [list(row) for row in png.Reader(file=f).read()[2]]
        rows[5][9] = 4660
        write_png(self.path("out", "heights.png"), 128, 128, rows, greyscale=True, bitdepth=16)
        csv = read(self.path("out", "objects.csv")).decode().splitlines()
        csv[1 + 7] = "7,1,-5,255,17,33"
        with open(self.path("out", "objects.csv"), "w") as f:
            f.write("\r\n".join(csv) + "\r\n")  # as a spreadsheet saves it
        self.ok("level", "import", "out", "--base", base, "-o", "new.dat")
        old, new = bytearray(read(self.path(base))), read(self.path("new.dat"))
        struct.pack_into("<H", old, 2 * (5 * 128 + 9), 4660)
        at = dataset.RECORDS_AT + dataset.RECORD_BYTES * 7
        old[at:at + 3] = bytes((251, 1, 255))
        old[at + 4], old[at + 6] = 17, 33
        self.assertEqual(new, bytes(old))

    def test_sprite_banks_come_back_pixel_for_pixel(self):
        colours = {n: (n, (n * 3) % 256, 255 - n) for n in range(256)}
        colours[77] = colours[3]  # two entries of one colour: either is that pixel
        dataset.write(self.dir, "pal.dat", dataset.palette_file(colours))
        damaged = bytearray(dataset.sprite_bank([
            (3, 2, b"\x02\x05\x06\x00\xFE\x01\x4D\x00"),
            (1, 1, b"\x01\x03\x00"),
            (200, 1, b"\x80\x7F" + bytes(range(127)) + b"\x00"),
        ]))
        struct.pack_into("<I", damaged, 8 + 8 + 4, 0x7FFFFFF0)  # sprite 1 leaves the file
        dataset.write(self.dir, "damaged.dat", bytes(damaged))
        cases = [("hfx", "sample/data/hfx0-0.dat", "sample/data/pal0-c.dat"),
                 ("hspr", "sample/data/hspr0-0.dat", "sample/data/pal0-c.dat"),
                 ("damaged", "damaged.dat", "pal.dat")]
        for name, bank, palette in cases:
            with self.subTest(bank=name):
                code, _, err = run("sprites", bank, "--palette", palette, "-o", name, cwd=self.dir)
                self.assertEqual(code, 1 if name == "damaged" else 0, err)
                self.ok("pack-sprites", name, "--palette", palette, "-o", name + ".dat")
                self.ok("sprites", name + ".dat", "--palette", palette, "-o", name + "-again")
                files = sorted(os.listdir(self.path(name)))
                self.assertEqual(sorted(os.listdir(self.path(name + "-again"))), files)
                for file in files:
                    self.assertEqual(rgba_pixels(self.path(name + "-again", file)),
                                     rgba_pixels(self.path(name, file)), file)
        self.assertEqual(sorted(os.listdir(self.path("damaged"))), ["0000.png", "0002.png"])
        # The damaged sprite, missing from the sequence, became an empty one.
        packed = read(self.path("damaged.dat"))
        self.assertEqual(struct.unpack_from("<4sI", packed), (b"PSFB", 3))
        self.assertEqual(struct.unpack_from("<HH", packed, 16), (0, 0))

    def test_language_files_come_back_byte_for_byte(self):
        units = lambda *u: struct.pack("<%dH" % len(u), *u)
        files = {
            "sample": read(self.path("sample", "language", "lang00.dat")),
            "written": dataset.utf16_strings(["", "tab\there", "new\nline", "back\\slash", "caf\u00e9",
                                              "\U0001F30A", "  spaces  ", "", "line end\r", "\r\n"]),
            "empty": b"",
            "no final zero": units(0x41, 0, 0x42),
        }
        for name, data in files.items():
            with self.subTest(language=name):
                dataset.write(self.dir, name + ".dat", data)
                out, _ = self.ok("strings", name + ".dat")
                with open(self.path(name + ".txt"), "w", newline="") as f:
                    f.write(out)
                self.ok("pack-strings", name + ".txt", "-o", name + ".new")
                self.assertEqual(read(self.path(name + ".new")), data)

    def test_palettes_come_back_byte_for_byte_fourth_byte_kept(self):
        written = b"".join(bytes((n * 7 % 256, n, 255 - n, n ^ 0x5A)) for n in range(256))
        dataset.write(self.dir, "written.pal", written)
        for name, palette in [("sample", "sample/data/pal0-c.dat"), ("written", "written.pal")]:
            with self.subTest(palette=name):
                out, _ = self.ok("palette", palette, "--text")
                lines = out.splitlines()
                self.assertEqual(len(lines), 256)
                data = read(self.path(palette))
                self.assertEqual(lines[255], "255 %d %d %d %d" % tuple(data[1020:1024]))
                with open(self.path(name + ".txt"), "w") as f:
                    f.write(out)
                self.ok("pack-palette", name + ".txt", "-o", name + ".new")
                self.assertEqual(read(self.path(name + ".new")), data)


class RefusalTest(FormatsCase):
    def export(self):
        self.ok("level", "export", "sample/levels/levl2131.dat", "-o", "out")
        return read(self.path("out", "objects.csv")).decode().split("\n")

    def test_a_row_out_of_range_or_missing_names_file_line_and_column(self):
        lines = self.export()
        cases = [
            ("owner 300", 5, lambda row: "4,1,0,300,1,1", "objects.csv:6:7:", "owner 300"),
            ("x -1", 5, lambda row: "4,1,0,0,-1,1", "objects.csv:6:9:", "x -1"),
            ("a word", 5, lambda row: "4,1,0,0,1,north", "objects.csv:6:11:", "north"),
            ("model 128", 5, lambda row: "4,1,128,0,1,1", "objects.csv:6:5:", "model 128"),
            ("a missing record", 5, None, "objects.csv:6:1:", "record 4"),
            ("a field short", 5, lambda row: "4,1,0,0,1", "objects.csv:6:1:", "5 fields"),
            ("the header", 0, lambda row: "record,kind,owner,model,x,z", "objects.csv:1:1:", "record,kind"),
        ]
        for name, index, change, where, word in cases:
            with self.subTest(name):
                edited = list(lines)
                if change is None:
                    del edited[index]
                else:
                    edited[index] = change(edited[index])
                with open(self.path("out", "objects.csv"), "w") as f:
                    f.write("\n".join(edited))
                self.assert_refused(["level", "import", "out", "--base", "sample/levels/levl2131.dat",
                                     "-o", "new.dat"], self.path("new.dat"), where, word)
        with open(self.path("out", "objects.csv"), "w") as f:
            f.write("\n".join(lines[:1500]))
        self.assert_refused(["level", "import", "out", "--base", "sample/levels/levl2131.dat", "-o", "new.dat"],
                            self.path("new.dat"), "objects.csv:1501:1:", "record 1499 is missing")

    def test_heights_png_must_be_128_by_128_grey_and_opaque(self):
        self.export()
        cases = [
            ("127 x 128", 127, 128, dict(greyscale=True, bitdepth=16), "127 x 128"),
            ("8-bit, a pixel transparent", 128, 128, dict(greyscale=True, alpha=True, bitdepth=8),
             "8-bit grey with an alpha channel that is not opaque: remove the alpha channel (pixel (0, 0) has alpha 0)"),
            ("colour", 128, 128, dict(greyscale=False, bitdepth=16),
             "16-bit RGB whose pixels are not all grey: make it greyscale (pixel (0, 0) is (0, 0, 1))"),
        ]
        for name, width, height, kinds, word in cases:
            with self.subTest(name):
                planes = (1 if kinds["greyscale"] else 3) + (1 if kinds.get("alpha") else 0)
                rows = [[0] * (width * planes)] * height
                if kinds.get("alpha"):
                    rows = [[0, 0] + [0, 255] * (width - 1)] + [[0, 255] * width] * (height - 1)
                elif not kinds["greyscale"]:
                    rows = [[0, 0, 1] + [0] * (width * 3 - 3)] + rows[1:]
                write_png(self.path("out", "heights.png"), width, height, rows, **kinds)
                self.assert_refused(["level", "import", "out", "--base", "sample/levels/levl2131.dat",
                                     "-o", "new.dat"], self.path("new.dat"), "heights.png", word)
        with open(self.path("out", "heights.png"), "wb") as f:
            f.write(b"not a picture")
        self.assert_refused(["level", "import", "out", "--base", "sample/levels/levl2131.dat", "-o", "new.dat"],
                            self.path("new.dat"), "heights.png", "not a PNG")

    def test_a_colour_no_entry_has_names_the_file_and_pixel_unless_nearest(self):
        colours = {n: (n, n, n) for n in range(256)}
        dataset.write(self.dir, "grey.pal", dataset.palette_file(colours))
        os.mkdir(self.path("sprites"))
        write_png(self.path("sprites", "0000.png"), 2, 1, [[10, 10, 10, 255, 0, 0, 0, 0]], alpha=True)
        write_png(self.path("sprites", "0002.png"), 3, 2, [[1, 1, 1, 255] * 3, [5, 5, 5, 255, 9, 10, 11, 255,
                                                                               0, 0, 0, 0]], alpha=True)
        self.assert_refused(["pack-sprites", "sprites", "--palette", "grey.pal", "-o", "bank.dat"],
                            self.path("bank.dat"), "0002.png", "pixel (1, 1)", "(9, 10, 11)")
        os.remove(self.path("bank.dat"))  # no bank: what assert_refused left there is kept from any writer
        code, out, err = run("pack-sprites", "sprites", "--palette", "grey.pal", "--nearest", "-o", "bank.dat",
                             cwd=self.dir)
        self.assertEqual(code, 0, err)
        self.assertIn("1 pixels", err)
        bank = read(self.path("bank.dat"))
        count = struct.unpack_from("<I", bank, 4)[0]
        self.assertEqual(count, 3, "the missing 0001 is an empty sprite")
        self.assertEqual(struct.unpack_from("<HH", bank, 16), (0, 0))
        width, height, offset = struct.unpack_from("<HHI", bank, 24)
        self.assertEqual((width, height), (3, 2))
        # Row 1: 5, then (9, 10, 11) as the nearest grey 10; the gap at the end takes no bytes.
        self.assertEqual(bank[offset:offset + 9], b"\x03\x01\x01\x01\x00\x02\x05\x0A\x00")
        write_png(self.path("sprites", "0000.png"), 1, 1, [[10, 10, 10, 128]], alpha=True)
        self.assert_refused(["pack-sprites", "sprites", "--palette", "grey.pal", "--nearest", "-o", "bank.dat"],
                            self.path("bank.dat"), "0000.png", "pixel (0, 0)", "alpha 128")

    def test_text_tables_name_file_line_and_column(self):
        out, _ = self.ok("palette", "sample/data/pal0-c.dat", "--text")
        palette_lines = out.splitlines()
        strings_out, _ = self.ok("strings", "sample/language/lang00.dat")
        string_lines = strings_out.split("\n")
        cases = [
            ("pack-palette", palette_lines[:3] + ["3 1 2 256 0"] + palette_lines[4:], "pal.txt:4:7:", "256"),
            ("pack-palette", palette_lines[:255], "pal.txt:256:1:", "entry 255 is missing"),
            ("pack-palette", palette_lines[:9] + ["9 1 2 3"] + palette_lines[10:], "pal.txt:10:1:", "4 fields"),
            ("pack-strings", string_lines[:2] + ["3\tskipped"] + string_lines[3:], "str.txt:3:1:", "string 2"),
            ("pack-strings", string_lines[:1] + ["1\tbad \\q escape"], "str.txt:2:7:", "backslash"),
            ("pack-strings", ["0 no tab"], "str.txt:1:2:", "tab"),
        ]
        for command, lines, where, word in cases:
            with self.subTest(command=command, where=where):
                name = "pal.txt" if command == "pack-palette" else "str.txt"
                with open(self.path(name), "w") as f:
                    f.write("\n".join(lines) + "\n")
                self.assert_refused([command, name, "-o", "made.dat"], self.path("made.dat"), where, word)

    def test_a_write_that_fails_midway_leaves_the_old_file_whole(self):
        self.ok("level", "export", "sample/levels/levl2131.dat", "-o", "out")
        dataset.write(self.dir, "new.dat", b"the old file")

        def small_files():  # the disk fills after 100,000 bytes of any one file
            resource.setrlimit(resource.RLIMIT_FSIZE, (100000, 100000))
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)

        result = subprocess.run([TOOL, "level", "import", "out", "--base", "sample/levels/levl2131.dat",
                                 "-o", "new.dat"], cwd=self.dir, capture_output=True, text=True,
                                timeout=60, preexec_fn=small_files)
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertIn("new.dat", result.stderr)
        self.assertEqual(read(self.path("new.dat")), b"the old file")
        self.assertEqual([n for n in os.listdir(self.dir) if ".part" in n], [])

    def test_a_refused_write_harms_no_file_of_that_name(self):
        # The output is a folder: nothing is written into or over it.
        os.mkdir(self.path("taken"))
        code, _, err = run("pack-palette", "missing.txt", "-o", "taken", cwd=self.dir)
        self.assertEqual(code, 2)
        self.assertIn("missing.txt", err)
        out, _ = self.ok("palette", "sample/data/pal0-c.dat", "--text")
        with open(self.path("pal.txt"), "w") as f:
            f.write(out)
        code, _, err = run("pack-palette", "pal.txt", "-o", "taken", cwd=self.dir)
        self.assertEqual(code, 2, err)
        self.assertIn("taken", err)
        self.assertEqual(os.listdir(self.path("taken")), [])
        self.assertEqual(sorted(n for n in os.listdir(self.dir) if ".part" in n), [])
        # Into a folder that does not exist: an error, and nothing made.
        code, _, err = run("pack-palette", "pal.txt", "-o", "no/such/pal.dat", cwd=self.dir)
        self.assertEqual(code, 2, err)
        self.assertFalse(os.path.exists(self.path("no")))
        # A good write replaces the file whole.
        dataset.write(self.dir, "old.dat", bytes(range(256)) * 4)
        self.ok("pack-palette", "pal.txt", "-o", "old.dat")
        self.assertEqual(read(self.path("old.dat")), read(self.path("sample", "data", "pal0-c.dat")))


if __name__ == "__main__":
    unittest.main()
