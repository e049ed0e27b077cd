"""What people's own programs hand the tool, made by those programs: texts
in UTF-8 with and without a byte-order mark and in UTF-16 of both byte
orders, with LF, CRLF or CR line ends, and scripts on standard input (the
Wine suite runs these too); tables quoted by Python's csv module; heights
and sprite pictures from ImageMagick, PIL and pypng. What each must give
comes from the data formats: the level, palette and language bytes are
worked out here."""

import csv
import io
import os
import re
import struct
import subprocess
import tempfile
import unittest

import png
from PIL import Image

import dataset
from xsession import TOOL

CONVERT = "/usr/bin/convert"  # ImageMagick's own, whatever else is first on PATH
RECORDS_AT = dataset.RECORDS_AT
RECORD_BYTES = dataset.RECORD_BYTES


def run(*args, cwd=None, stdin=b""):
    result = subprocess.run([TOOL, *args], cwd=cwd, input=stdin, capture_output=True, timeout=120)
    return result.returncode, result.stdout.decode(), result.stderr.decode()


def height_at(data, x, z):
    return struct.unpack_from("<H", data, 2 * (z * 128 + x))[0]


def with_height(data, x, z, height):
    data = bytearray(data)
    struct.pack_into("<H", data, 2 * (z * 128 + x), height)
    return bytes(data)


# Each text as an editor saves it: (name, what the bytes are, line end).
ENCODINGS = [
    ("UTF-8 with a byte-order mark, CRLF (Notepad's \"UTF-8 with BOM\")", lambda t: b"\xef\xbb\xbf" + t.encode(),
     "\r\n"),
    ("UTF-16 LE, CRLF (Excel's and Notepad's \"Unicode\")", lambda t: b"\xff\xfe" + t.encode("utf-16-le"), "\r\n"),
    ("UTF-16 BE, LF", lambda t: b"\xfe\xff" + t.encode("utf-16-be"), "\n"),
    ("UTF-8, CR alone (old Mac programs)", lambda t: t.encode(), "\r"),
]


class OutsideCase(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory(prefix="brevane-outside-")
        self.dir = self.temp.name
        code, _, err = run("sample", self.path("set"))
        self.assertEqual(code, 0, err)
        self.level = self.path("set", "levels", "levl2131.dat")
        self.level_bytes = dataset.read(self.level)

    def tearDown(self):
        self.temp.cleanup()

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def tool(self, *args, stdin=b""):
        """(status, stdout, stderr) of the tool this suite runs, in self.dir."""
        return run(*args, cwd=self.dir, stdin=stdin)

    @staticmethod
    def shown(relative):
        """A relative path made by the tool, as the tool of this suite writes it."""
        return relative

    def ok(self, *args, stdin=b""):
        code, out, err = self.tool(*args, stdin=stdin)
        self.assertEqual((code, err), (0, ""), out)
        return out

    def refused(self, args, line, stdin=b"", target="new.dat"):
        """Status 2, exactly line on standard error, and target not made."""
        code, out, err = self.tool(*args, stdin=stdin)
        self.assertEqual((code, err), (2, "brevane-tool: " + line + "\n"), out)
        self.assertFalse(os.path.exists(self.path(target)))

    def export(self):
        if not os.path.exists(self.path("out", "heights.png")):
            self.ok("level", "export", self.level, "-o", "out")

    def import_level(self, *options):
        self.ok("level", "import", "out", *options, "--base", self.level, "-o", "new.dat")
        return dataset.read(self.path("new.dat"))


class TextCases:
    """Every text the tool reads, in every encoding and line end an editor
    gives it; run by the Linux and the Wine suites alike."""

    STRINGS = ["Water", "caf\u00e9 \u0162", "\U0001F30A wave", ""]

    def objects_table(self, end):
        rows = ["record,kind,model,owner,x,z"] + ["%d,0,0,0,0,0" % k for k in range(2000)]
        rows[1 + 5] = "5,1,-7,3,200,17"
        rows[1 + 1999] = "1999,2,127,255,1,2"
        return end.join(rows) + end

    def expected_objects(self):
        data = bytearray(self.level_bytes)
        for k in range(2000):
            at = RECORDS_AT + RECORD_BYTES * k
            data[at:at + 3] = bytes((0, 0, 0))
            data[at + 4], data[at + 6] = 0, 0
        for k, (model, kind, owner, x, z) in {5: (-7, 1, 3, 200, 17), 1999: (127, 2, 255, 1, 2)}.items():
            at = RECORDS_AT + RECORD_BYTES * k
            data[at:at + 3] = bytes((model & 0xFF, kind, owner))
            data[at + 4], data[at + 6] = x, z
        return bytes(data)

    def palette_lines(self, end):
        return end.join("%d %d %d %d %d" % (n, 255 - n, n, n // 2, n % 3) for n in range(256)) + end

    def expected_palette(self):
        return b"".join(bytes((255 - n, n, n // 2, n % 3)) for n in range(256))

    def script(self, end):
        # Both raises change the map; a comment between them holds U+021A,
        # whose UTF-16 LE code unit is the bytes 1A 02: Ctrl-Z, where a
        # standard input in text mode would end.
        return end.join(["raise 40 52 radius 0 strength 300", "# \u021a", "", "raise 41 52 radius 0 strength 7"]) + end

    def expected_script(self):
        data = with_height(self.level_bytes, 40, 52, height_at(self.level_bytes, 40, 52) + 300)
        return with_height(data, 41, 52, height_at(data, 41, 52) + 7)

    def test_every_text_is_read_in_every_encoding_and_line_end(self):
        self.export()
        kinds = [
            ("objects.csv", "out/objects.csv", self.objects_table, self.expected_objects(),
             ["level", "import", "out", "--base", self.level, "-o", "new.dat"]),
            ("palette text", "palette.txt", self.palette_lines, self.expected_palette(),
             ["pack-palette", "palette.txt", "-o", "new.dat"]),
            ("strings text", "strings.txt",
             lambda end: end.join("%d\t%s" % (n, text) for n, text in enumerate(self.STRINGS)) + end,
             dataset.utf16_strings(self.STRINGS), ["pack-strings", "strings.txt", "-o", "new.dat"]),
            ("edit script", "edit.txt", self.script, self.expected_script(),
             ["level", "edit", self.level, "--script", "edit.txt", "-o", "new.dat"]),
        ]
        for kind, name, text, expected, args in kinds:
            for encoding, encode, end in ENCODINGS:
                with self.subTest(kind=kind, encoding=encoding):
                    if os.path.exists(self.path("new.dat")):
                        os.remove(self.path("new.dat"))
                    dataset.write(self.dir, name, encode(text(end)))
                    self.ok(*args)
                    self.assertEqual(dataset.read(self.path("new.dat")), expected)

    def test_a_script_comes_from_standard_input_as_it_was_written(self):
        for encoding, encode, end in ENCODINGS:
            with self.subTest(encoding=encoding):
                out = self.ok("level", "edit", self.level, "--script", "-", "-o", "new.dat",
                              stdin=encode(self.script(end)))
                self.assertEqual(out, "wrote new.dat: 2 steps from standard input\n")
                self.assertEqual(dataset.read(self.path("new.dat")), self.expected_script())
                os.remove(self.path("new.dat"))
        self.refused(["level", "edit", self.level, "--script", "-", "-o", "new.dat"],
                     "standard input:2:18: radius 70 is outside 0..64",
                     stdin=b"\xff\xfe" + "delete\r\nraise 1 1 radius 70 strength 1\r\n".encode("utf-16-le"))

    def test_what_cannot_be_seen_in_a_script_is_shown(self):
        everything = ("(raise, lower, flatten, smooth, noise, set, add, delete, move, select, symmetry, copy, cut, paste, "
                      "fill, limit, clipboard)")
        cases = [
            ("a no-break space", "raise\u00a0 1 1 radius 0 strength 1\n".encode(),
             'edit.txt:1:1: unknown operation "raise\\u{00A0}" ' + everything),
            ("a byte that is no UTF-8", b"select all\nde\xfflete\n",
             'edit.txt:2:1: unknown operation "de\\xFFlete" ' + everything),
            ("a byte-order mark inside", "select all\n\ufeffdelete\n".encode(),
             'edit.txt:2:1: unknown operation "\\u{FEFF}delete" ' + everything),
            ("a zero-width space in a number", "set owner 1\u200b2\n".encode(),
             'edit.txt:1:11: owner must be a whole number, not "1\\u{200B}2"'),
        ]
        for name, script, line in cases:
            with self.subTest(name):
                dataset.write(self.dir, "edit.txt", script)
                self.refused(["level", "edit", self.level, "--script", "edit.txt", "-o", "new.dat"], line)


class TextTest(TextCases, OutsideCase):
    def test_standard_input_holds_at_most_what_a_file_may(self):
        # The first 64 MiB are all blank lines: nothing of them is read as a script.
        self.refused(["level", "edit", self.level, "--script", "-", "-o", "new.dat"],
                     "standard input: more than the 67108864 bytes a script may hold",
                     stdin=b"\n" * (64 * 1024 * 1024 + 1))
        self.ok("level", "edit", self.level, "--script", "-", "-o", "new.dat",
                stdin=b"\n" * (64 * 1024 * 1024 - 6) + b"delete")

    def test_half_a_surrogate_pair_in_utf16_is_named_where_it_stands(self):
        self.export()
        table = ("record,kind,model,owner,x,z\r\n0,1,0,0,0,0\r\n1,1,0,").encode("utf-16-le") + b"\x00\xd8"
        dataset.write(self.dir, "out/objects.csv", b"\xff\xfe" + table + "5,0,0\r\n".encode("utf-16-le"))
        self.refused(["level", "import", "out", "--base", self.level, "-o", "new.dat"],
                     self.shown("out/objects.csv") + ":3:7: the UTF-16 code unit D800 is half of a surrogate pair, and its other half "
                     "is missing")


class TableTest(OutsideCase):
    """objects.csv and the palette text as Python's csv module writes them."""

    def test_every_quoting_of_pythons_csv_module_is_read(self):
        self.export()
        with open(self.path("out", "objects.csv"), newline="") as f:
            rows = list(csv.reader(f))
        rows[1 + 7] = ["7", "1", "-5", "255", "17", "33"]
        rows[1 + 8] = ["8", "2", "3", "4", "5", "6"]
        expected = bytearray(self.level_bytes)
        for k, (model, kind, owner, x, z) in {7: (-5, 1, 255, 17, 33), 8: (3, 2, 4, 5, 6)}.items():
            at = RECORDS_AT + RECORD_BYTES * k
            expected[at:at + 3] = bytes((model & 0xFF, kind, owner))
            expected[at + 4], expected[at + 6] = x, z
        quotings = [("QUOTE_ALL (csvformat -U 1)", csv.QUOTE_ALL), ("QUOTE_MINIMAL", csv.QUOTE_MINIMAL),
                    ("QUOTE_NONNUMERIC (LibreOffice's \"quote all text cells\")", csv.QUOTE_NONNUMERIC)]
        for name, quoting in quotings:
            with self.subTest(name):
                with open(self.path("out", "objects.csv"), "w", newline="") as f:
                    writer = csv.writer(f, quoting=quoting)  # CRLF, as the module writes by default
                    writer.writerow(rows[0])
                    for row in rows[1:]:
                        writer.writerow([int(v) for v in row] if quoting == csv.QUOTE_NONNUMERIC else row)
                if quoting == csv.QUOTE_ALL:
                    self.assertTrue(dataset.read(self.path("out", "objects.csv")).startswith(b'"record","kind"'))
                self.assertEqual(self.import_level(), bytes(expected))
                os.remove(self.path("new.dat"))

    def test_a_quoted_palette_text_is_read(self):
        out = self.ok("palette", "set/data/pal0-c.dat", "--text")
        rows = [line.split(" ") for line in out.splitlines()]
        rows[220][1:4] = ["1", "2", "3"]
        text = io.StringIO()
        csv.writer(text, delimiter=" ", quoting=csv.QUOTE_ALL).writerows(rows)
        self.assertTrue(text.getvalue().startswith('"0" "'))
        dataset.write(self.dir, "palette.txt", text.getvalue().encode())
        self.ok("pack-palette", "palette.txt", "-o", "new.dat")
        expected = bytearray(dataset.read(self.path("set", "data", "pal0-c.dat")))
        expected[4 * 220:4 * 220 + 3] = bytes((1, 2, 3))
        self.assertEqual(dataset.read(self.path("new.dat")), bytes(expected))

    def test_a_quoted_field_that_does_not_end_is_named(self):
        self.export()
        lines = dataset.read(self.path("out", "objects.csv")).split(b"\n")
        lines[4] = b'3,1,"0,0,1,1'
        dataset.write(self.dir, "out/objects.csv", b"\n".join(lines))
        self.refused(["level", "import", "out", "--base", self.level, "-o", "new.dat"],
                     "out/objects.csv:5:5: the quoted field that begins here has no closing quote")


def picture_heights(path, scale=4):
    """The heights a picture stands for, read with pypng from its PNG: the
    grey of each pixel (a palette entry's, a grey of fewer bits widened to 8
    as PNG has it), as it is at 16 bits, times scale at 8."""
    with open(path, "rb") as f:
        width, height, rows, info = png.Reader(file=f).read()
        rows = [list(row) for row in rows]
    planes, depth = info["planes"], info["bitdepth"]
    heights = []
    for row in rows:
        for x in range(width):
            value = row[x * planes]
            if info.get("palette"):
                value = info["palette"][value][0]
            elif depth < 8:
                value = value * 255 // ((1 << depth) - 1)
            heights.append(value if depth == 16 else value * scale)
    return heights


def level_heights(data):
    return list(struct.unpack_from("<16384H", data, 0))


def png_kind(path):
    """(bit depth, colour type) from a PNG's header."""
    with open(path, "rb") as f:
        header = f.read(26)
    return header[24], header[25]


GREY, RGB, PALETTE, GREY_ALPHA, RGBA = 0, 2, 3, 4, 6


class PictureCases:
    """heights.png as PIL saves it, each PNG type as the type it says it is;
    run by the Linux and the Wine suites alike."""

    def gradient(self):
        return Image.frombytes("L", (128, 128), bytes((x + 2 * y) % 256 for y in range(128) for x in range(128)))

    def pil_pictures(self):
        grey = self.gradient()
        wide = Image.frombytes("I;16", (128, 128), b"".join(
            struct.pack("<H", (x * 517 + y * 129) % 65536) for y in range(128) for x in range(128)))
        palette = grey.convert("P", palette=Image.ADAPTIVE, colors=256)
        return [
            ("PIL L: 8-bit grey", grey, (8, GREY)),
            ("PIL I;16: 16-bit grey", wide, (16, GREY)),
            ("PIL LA: 8-bit grey with an opaque alpha channel", grey.convert("LA"), (8, GREY_ALPHA)),
            ("PIL RGB of greys", grey.convert("RGB"), (8, RGB)),
            ("PIL RGBA of opaque greys", grey.convert("RGBA"), (8, RGBA)),
            ("PIL P: a palette of greys", palette, (8, PALETTE)),
            ("PIL 1: 1-bit grey", grey.point(lambda v: 255 if v > 127 else 0).convert("1"), (1, GREY)),
        ]

    def test_heights_png_as_pil_saves_it(self):
        self.export()
        heights = self.path("out", "heights.png")
        for name, picture, kind in self.pil_pictures():
            with self.subTest(name):
                picture.save(heights)
                self.assertEqual(png_kind(heights), kind, "PIL wrote the type this case is for")
                self.assertEqual(level_heights(self.import_level()), picture_heights(heights))
                os.remove(self.path("new.dat"))

    def test_a_picture_that_is_not_grey_and_opaque_is_refused_saying_what_to_change(self):
        self.export()
        transparent = self.gradient().convert("LA")
        transparent.putpixel((3, 4), (10, 0))
        red = self.gradient().convert("RGB")
        red.putpixel((5, 6), (255, 0, 0))
        cases = [
            (transparent, self.shown("out/heights.png") + ": 8-bit grey with an alpha channel that is not opaque: remove the alpha "
                          "channel (pixel (3, 4) has alpha 0)"),
            (red, self.shown("out/heights.png") + ": 8-bit RGB whose pixels are not all grey: make it greyscale (pixel (5, 6) is "
                  "(255, 0, 0))"),
        ]
        for picture, line in cases:
            with self.subTest(line):
                picture.save(self.path("out", "heights.png"))
                self.refused(["level", "import", "out", "--base", self.level, "-o", "new.dat"], line)


class PictureTest(PictureCases, OutsideCase):
    def convert(self, *args):
        subprocess.run([CONVERT, *args], cwd=self.dir, check=True, capture_output=True, timeout=60)

    def test_heights_png_as_imagemagick_writes_it(self):
        self.export()
        self.convert("-size", "128x128", "gradient:black-white", "-depth", "16", "PNG:g16.png")
        self.convert("-size", "128x128", "gradient:black-white", "-depth", "8", "PNG:g8.png")
        cases = [
            ("16-bit grey", ["g16.png", "-depth", "16"], (16, GREY)),
            ("-depth 16 of 8-bit values: ImageMagick writes 8 bits", ["g8.png", "-depth", "16"], (8, GREY)),
            ("grey with alpha, 16 bits, as after drawing", ["g16.png", "-alpha", "on", "-define",
                                                            "png:color-type=4", "-depth", "16"], (16, GREY_ALPHA)),
            ("PNG8: a palette of greys", ["g8.png", "PNG8:"], (8, PALETTE)),
            ("PNG24: RGB of greys", ["g8.png", "PNG24:"], (8, RGB)),
            ("PNG48: 16-bit RGB of greys", ["g16.png", "PNG48:"], (16, RGB)),
            ("PNG32: RGBA of opaque greys", ["g8.png", "PNG32:"], (8, RGBA)),
        ]
        for name, args, kind in cases:
            with self.subTest(name):
                prefix = args[-1] if args[-1].endswith(":") else "PNG:"
                self.convert(*(args[:-1] if args[-1] == prefix else args), prefix + "out/heights.png")
                heights = self.path("out", "heights.png")
                self.assertEqual(png_kind(heights), kind, "ImageMagick wrote the type this case is for")
                self.assertEqual(level_heights(self.import_level()), picture_heights(heights))
                os.remove(self.path("new.dat"))
        # A red dot drawn on a grey picture: ImageMagick makes it a palette picture.
        self.convert("g8.png", "-fill", "red", "-draw", "point 3,4", "PNG:out/heights.png")
        self.assertEqual(png_kind(self.path("out", "heights.png")), (8, PALETTE))
        self.refused(["level", "import", "out", "--base", self.level, "-o", "new.dat"],
                     "out/heights.png: 8-bit palette picture whose colours are not all grey: make it greyscale "
                     "(pixel (3, 4) is (255, 0, 0))")

    def test_16_bit_grey_with_a_transparent_pixel_is_refused(self):
        self.export()
        rows = [[v for x in range(128) for v in (x * 300, 0 if (x, y) == (9, 2) else 65535)] for y in range(128)]
        with open(self.path("out", "heights.png"), "wb") as f:
            png.Writer(128, 128, greyscale=True, alpha=True, bitdepth=16).write(f, rows)
        self.refused(["level", "import", "out", "--base", self.level, "-o", "new.dat"],
                     "out/heights.png: 16-bit grey with an alpha channel that is not opaque: remove the alpha channel "
                     "(pixel (9, 2) has alpha 0)")

    def test_the_height_scale_of_8_bit_values(self):
        self.export()
        heights = self.path("out", "heights.png")
        self.gradient().save(heights)
        for scale in ["1", "7", "257"]:
            with self.subTest(scale=scale):
                new = self.import_level("--height-scale", scale)
                self.assertEqual(level_heights(new), picture_heights(heights, int(scale)))
                self.assertEqual(max(level_heights(new)), 255 * int(scale))
                os.remove(self.path("new.dat"))
        for scale in ["0", "258", "x", "4.5", ""]:
            with self.subTest(scale=scale):
                code, _, err = self.tool("level", "import", "out", "--height-scale", scale, "--base", self.level,
                                         "-o", "new.dat")
                self.assertEqual(code, 2, err)
                self.assertIn("--height-scale", err)
                self.assertFalse(os.path.exists(self.path("new.dat")))
        self.ok("level", "export", self.level, "-o", "out")
        code, _, err = self.tool("level", "import", "out", "--height-scale", "4", "--base", self.level,
                                 "-o", "new.dat")
        self.assertEqual(code, 2, err)
        self.assertIn("out/heights.png is 16-bit and holds the heights as they are; a scale is for 8-bit pictures",
                      err)
        self.assertFalse(os.path.exists(self.path("new.dat")))


class SpriteTest(OutsideCase):
    """Sprite pictures as paint programs save them."""

    def setUp(self):
        super().setUp()
        colours = {n: (n, n, n) for n in range(256)}
        dataset.write(self.dir, "grey.pal", dataset.palette_file(colours))
        os.mkdir(self.path("sprites"))

    def pack(self, *options):
        return self.tool("pack-sprites", "sprites", "--palette", "grey.pal", *options, "-o", "bank.dat")

    def test_a_picture_with_no_transparency_at_all_is_refused_unless_opaque(self):
        # What a paint program writes when it flattens an export: RGB, no tRNS.
        picture = Image.new("RGB", (3, 1), (9, 9, 9))
        picture.putpixel((1, 0), (0, 0, 0))
        picture.save(self.path("sprites", "0000.png"))
        code, out, err = self.pack()
        self.assertEqual((code, err), (2, "brevane-tool: sprites/0000.png: has no transparency at all (no alpha "
                                          "channel, no tRNS chunk), so every pixel would be drawn and none left a "
                                          "gap; save it with its transparency, or give --opaque if the sprite is "
                                          "meant to have no gaps\n"), out)
        self.assertFalse(os.path.exists(self.path("bank.dat")))
        code, out, err = self.pack("--opaque")
        self.assertEqual((code, err), (0, ""), out)
        bank = dataset.read(self.path("bank.dat"))
        self.assertEqual(struct.unpack_from("<4sIHHI", bank), (b"PSFB", 1, 3, 1, 16))
        self.assertEqual(bank[16:], bytes((3, 9, 0, 9, 0)), "every pixel drawn: the black one as entry 0")

    def test_pictures_that_can_hold_transparency_need_no_opaque(self):
        cases = []
        clear = Image.new("RGBA", (3, 1), (9, 9, 9, 255))
        clear.putpixel((1, 0), (0, 0, 0, 0))
        cases.append(("PIL RGBA with a gap", clear, bytes((1, 9, 0xFF, 1, 9, 0))))
        indexed = Image.new("P", (3, 1), 1)
        indexed.putpalette([0, 0, 0, 9, 9, 9])
        indexed.putpixel((1, 0), 0)
        indexed.info["transparency"] = 0  # PIL writes it as tRNS
        cases.append(("PIL P with a transparent entry", indexed, bytes((1, 9, 0xFF, 1, 9, 0))))
        cases.append(("PIL RGBA, every pixel opaque", Image.new("RGBA", (2, 1), (9, 9, 9, 255)), bytes((2, 9, 9, 0))))
        for name, picture, rows in cases:
            with self.subTest(name):
                picture.save(self.path("sprites", "0000.png"), **({"transparency": 0} if picture.mode == "P" else {}))
                code, out, err = self.pack()
                self.assertEqual((code, err), (0, ""), out)
                self.assertEqual(dataset.read(self.path("bank.dat"))[16:], rows)
                os.remove(self.path("bank.dat"))

    def test_what_sprites_writes_is_taken_back_even_without_a_gap(self):
        self.ok("sprites", "set/data/hspr0-0.dat", "--palette", "set/data/pal0-c.dat", "-o", "out")
        opaque = []
        for name in sorted(os.listdir(self.path("out"))):
            with Image.open(self.path("out", name)) as picture:
                if picture.convert("RGBA").getextrema()[3] == (255, 255):
                    opaque.append(name)
        self.assertTrue(opaque, "the sample has a sprite without gaps")
        self.ok("pack-sprites", "out", "--palette", "set/data/pal0-c.dat", "-o", "bank.dat")
        self.ok("sprites", "bank.dat", "--palette", "set/data/pal0-c.dat", "-o", "again")
        for name in opaque:
            with Image.open(self.path("out", name)) as before, Image.open(self.path("again", name)) as after:
                self.assertEqual(list(after.convert("RGBA").getdata()), list(before.convert("RGBA").getdata()), name)


class WordsTest(unittest.TestCase):
    """The helps and the README say what is taken and what is written."""

    def help(self, *command):
        code, out, err = run(*command, "--help")
        self.assertEqual((code, err), (0, ""))
        return " ".join(out.split())

    def test_the_helps_say_what_is_taken_and_written(self):
        words = {
            ("level", "import"): ["--height-scale K", "16-bit grey (what export writes) holds the heights as they are",
                                  "each times 4", "every one grey (R = G = B) and opaque", "UTF-16",
                                  "quoted", "LF, CRLF or CR"],
            ("level", "edit"): ["--script - reads it from standard input", "UTF-16", "LF, CRLF or CR"],
            ("pack-sprites",): ["--opaque", "no transparency at all (no alpha channel, no tRNS)"],
            ("pack-strings",): ["UTF-16", "LF, CRLF or CR"],
            ("pack-palette",): ["UTF-16", "LF, CRLF or CR", "quoted"],
            ("sprites",): ["palette PNG with transparency", "tRNS"],
            ("render",): ["palette PNG"],
        }
        for command, expected in words.items():
            text = self.help(*command)
            for word in expected:
                with self.subTest(command=command, word=word):
                    self.assertIn(word, text)
            self.assertEqual(re.findall(r"\ban? RGBA? PNG", text), [], command)

    def test_the_readme_calls_the_pictures_what_they_are(self):
        readme = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")
        with open(readme, encoding="utf-8") as f:
            text = " ".join(f.read().split())
        self.assertEqual(re.findall(r".{40}\ban? RGBA? PNG", text), [])
        self.assertIn("as a 768 x 768 palette PNG", text)
        self.assertIn("every sprite of a bank as a palette PNG with transparency", text)
        for word in ["--height-scale K", "UTF-16", "CR alone ends a line", "QUOTE_ALL", "--opaque",
                     "--script -` reads the script from standard input"]:
            with self.subTest(word=word):
                self.assertIn(word, text)


if __name__ == "__main__":
    unittest.main()
