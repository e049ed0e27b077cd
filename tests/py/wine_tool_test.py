"""The Windows tool, brevane-tool.exe, under Wine on data sets the tests
write: the tables of cases the Linux suite runs too (usage errors, the black
map, sprites, every verdict of check and every spelling, the gallery's names
that differ only in case), the same pictures as the Linux tool's to the
pixel, and text that is not ASCII (in the data and in folder names) coming
out as UTF-8."""

import os
import struct
import subprocess
import unittest

import png

import check_cases
import dataset
import gallery_test
import kind_cases
import outside_files_test
import stop_cases
import tool_test
import wine
from xsession import TOOL


def setUpModule():
    wine.ready_prefix()


def exe(*args, cwd=None, stdin=b""):
    """(status, stdout, stderr) of brevane-tool.exe, the output as text with
    the console's CRLF line ends as "\\n"."""
    status, out, err = wine.run(wine.TOOL_EXE, *args, cwd=cwd, stdin=stdin)
    return status, out.decode().replace("\r\n", "\n"), err.decode().replace("\r\n", "\n")


def linux(*args, cwd=None):
    result = subprocess.run([TOOL, *args], cwd=cwd, capture_output=True, text=True, timeout=60)
    return result.returncode, result.stdout, result.stderr


def png_rgb(path):
    with open(path, "rb") as file:
        width, height, rows, _ = png.Reader(file=file).asRGB8()
        return width, height, b"".join(bytes(row) for row in rows)


class WineToolCase(tool_test.ToolCase):
    def tool(self, *args, cwd=None):
        return exe(*args, cwd=cwd)

    @staticmethod
    def shown(path):
        return "Z:" + path.replace("/", "\\")  # Wine's drive for the root of the file system

    def assert_ok(self, result):
        status, out, err = result
        self.assertEqual((status, err), (0, ""), out)
        return out

    def check_lines(self, folder):
        status, out, err = exe("check", "--data", folder)
        self.assertEqual(err, "")
        return status, dict(line.split(": ", 1) for line in out.split("\n") if line)


class UsageTest(tool_test.UsageCases, WineToolCase):
    pass


class RenderTest(tool_test.BlackMapCases, WineToolCase):
    def test_the_map_is_exact_and_the_same_as_on_linux(self):
        colours, level = dataset.map_data_set(self.dir)
        self.assert_ok(exe("render", "--data", self.dir, "-o", self.path("windows.png")))
        self.assert_ok(linux("render", "--data", self.dir, "-o", self.path("linux.png")))
        windows = png_rgb(self.path("windows.png"))
        self.assertEqual(windows[:2], (768, 768))
        self.assertIsNone(dataset.first_difference(windows[2], dataset.expected_picture(colours, level)))
        self.assertEqual(windows, png_rgb(self.path("linux.png")))

    def test_sample_terrain_is_the_same_as_on_linux(self):
        # The sample's islands use every shade of land: each one's colour is
        # computed in floating point, on x87 in the 32-bit Windows build.
        for seed in ["1", "2", "77"]:
            with self.subTest(seed=seed):
                folder = self.path("sample-" + seed)
                self.assert_ok(linux("sample", folder, "--seed", seed))
                self.assert_ok(exe("render", "--data", folder, "-o", self.path(seed + "-windows.png")))
                self.assert_ok(linux("render", "--data", folder, "-o", self.path(seed + "-linux.png")))
                self.assertEqual(png_rgb(self.path(seed + "-windows.png")), png_rgb(self.path(seed + "-linux.png")))

    def test_the_folder_of_the_output_is_made(self):
        dataset.map_data_set(self.dir)
        self.assert_ok(exe("render", "--data", self.dir, "-o", self.path("maps", "new", "map.png")))
        self.assertEqual(png_rgb(self.path("maps", "new", "map.png"))[:2], (768, 768))


class SampleTest(WineToolCase):
    def test_the_same_files_as_on_linux_in_a_folder_named_in_any_script(self):
        folder = self.path("données-ü-Ω")
        out = self.assert_ok(exe("sample", folder, "--seed", "5"))
        self.assertEqual(out, "wrote a sample data set below %s\n" % folder)
        self.assert_ok(linux("sample", self.path("linux"), "--seed", "5"))
        for name in ["data/pal0-c.dat", "data/hfx0-0.dat", "data/hspr0-0.dat", "language/lang00.dat",
                     "levels/levl2131.dat"]:
            with open(os.path.join(folder, name), "rb") as windows, open(self.path("linux", name), "rb") as linux_file:
                self.assertEqual(windows.read(), linux_file.read(), name)
        status, lines = self.check_lines(folder)
        self.assertEqual(status, 0, lines)
        self.assert_ok(exe("render", "--data", folder, "-o", os.path.join(folder, "carte-é.png")))
        self.assertEqual(png_rgb(os.path.join(folder, "carte-é.png"))[:2], (768, 768))


class WriteTest(WineToolCase):
    def test_a_level_taken_apart_and_put_back_in_folders_named_in_any_script(self):
        self.assert_ok(linux("sample", self.path("s")))
        level = self.path("s", "levels", "levl2131.dat")
        self.assert_ok(exe("level", "export", level, "-o", self.path("exporté-Ω")))
        self.assertEqual(sorted(os.listdir(self.path("exporté-Ω"))), ["heights.png", "objects.csv"])
        self.assert_ok(exe("level", "import", self.path("exporté-Ω"), "--base", level,
                           "-o", self.path("niveau-é.dat")))
        with open(level, "rb") as original, open(self.path("niveau-é.dat"), "rb") as again:
            self.assertEqual(original.read(), again.read())

    def test_a_file_is_written_over_whole(self):
        colours, level = dataset.map_data_set(self.dir)
        target = self.path("map.png")
        with open(target, "wb") as old:
            # An older picture (render replaces only PNG files), longer than the new one.
            old.write(b"\x89PNG\r\n\x1a\n" + b"an older file, longer than nothing" * 100000)
        for attempt in range(2):
            with self.subTest(attempt=attempt):
                self.assert_ok(exe("render", "--data", self.dir, "-o", target))
                self.assertIsNone(dataset.first_difference(png_rgb(target)[2],
                                                           dataset.expected_picture(colours, level)))
        self.assertEqual([name for name in os.listdir(self.dir) if ".part" in name], [])


class WriteRulesTest(WineToolCase):
    """The rules of writing that hold on Windows too: refusals by kind and of
    a data set that is there, read-only files, long names with their
    temporaries, exact round trips of the strings, names in any script."""

    def test_refusals_leave_every_file_as_it_was(self):
        self.assert_ok(linux("sample", self.path("set")))
        out = self.assert_ok(linux("palette", self.path("set", "data", "pal0-c.dat"), "--text"))
        with open(self.path("pal.txt"), "w") as f:
            f.write(out.replace("\n", "\r\n"))  # as an editor on Windows saves it
        level = self.path("set", "levels", "levl2131.dat")
        read_only = self.path("ro.dat")
        dataset.write(self.dir, "ro.dat", bytes(1024))
        os.chmod(read_only, 0o444)
        cases = [
            (["render", "--data", self.path("set"), "-o", level], "is named like a data set's level, not a PNG file"),
            (["pack-palette", self.path("pal.txt"), "-o", level], "is named like a data set's level, not a palette file"),
            (["sample", self.path("set")], "is there already"),
            (["pack-palette", self.path("pal.txt"), "-o", read_only, "--force"], "is read-only"),
        ]
        for args, words in cases:
            with self.subTest(args[0]):
                before = {name: dataset.read(os.path.join(root, name))
                          for root, _, names in os.walk(self.dir) for name in names}
                status, out, err = exe(*args)
                self.assertEqual(status, 2, out + err)
                self.assertEqual(len(err.strip("\n").split("\n")), 1, err)
                self.assertIn(words, err)
                after = {name: dataset.read(os.path.join(root, name))
                         for root, _, names in os.walk(self.dir) for name in names}
                self.assertEqual(after, before)
        os.chmod(read_only, 0o644)
        self.assert_ok(exe("pack-palette", self.path("pal.txt"), "-o", read_only))
        with open(read_only, "rb") as made, open(self.path("set", "data", "pal0-c.dat"), "rb") as palette:
            self.assertEqual(made.read(), palette.read())

    def test_long_names_and_no_temporary_left(self):
        self.assert_ok(linux("sample", self.path("set")))
        name = "é" * 100 + ".png"  # 204 bytes of UTF-8, 104 characters
        self.assert_ok(exe("render", "--data", self.path("set"), "-o", self.path(name)))
        self.assertEqual(png_rgb(self.path(name))[:2], (768, 768))
        self.assertEqual([n for n in os.listdir(self.dir) if n.startswith(".brevane-")], [])

    def test_every_language_file_comes_back_byte_for_byte(self):
        data = struct.pack("<5H", 0xD800, 0x41, 0, 0xDC00, 0x42) + b"\x07"
        dataset.write(self.dir, "lang.dat", data)
        status, out, err = wine.run(wine.TOOL_EXE, "strings", "lang.dat", cwd=self.dir)
        self.assertEqual((status, err), (0, b""))
        dataset.write(self.dir, "lang.txt", out)  # with the console's CRLF line ends
        self.assert_ok(exe("pack-strings", "lang.txt", "-o", "back.dat", cwd=self.dir))
        with open(self.path("back.dat"), "rb") as back:
            self.assertEqual(back.read(), data)

    def test_a_gallery_of_levels_named_in_any_script(self):
        self.assert_ok(linux("sample", self.path("set")))
        os.rename(self.path("set", "levels", "levl2131.dat"), self.path("set", "levels", "niveau é.dat"))
        status, out, err = exe("gallery", "--data", self.path("set"), "-o", self.path("galerie-Ω"))
        self.assertEqual(status, 0, out + err)
        self.assertRegex(err.split("\r")[-1], r"^brevane-tool: gallery: level 1 of 1: levels/niveau é\.dat *\n$",
                         "the progress line alone, with the name as it is")
        self.assertIn("wrote 1 of 1 levels to ", out)
        self.assertIn("galerie-Ω", out)
        self.assertTrue(os.path.isfile(self.path("galerie-Ω", "pictures-1", "niveau é.png")))
        with open(self.path("galerie-Ω", "index.html"), encoding="utf-8") as page:
            self.assertIn("levels/niveau é.dat", page.read())


class KindTest(kind_cases.KindCases, WineToolCase):
    """The main rows and columns of what stands where a command writes: the
    level writers, the PNG writer and the palette and language writers
    against a level, a sprite bank, a language file, a PNG, a text and an
    empty file."""

    ROWS = ("level named otherwise", "bank named otherwise", "language", "PNG", "plain text", "empty")
    COLUMNS = ("render", "import", "edit", "pack-palette", "pack-strings")
    FORCE = False


class StopTest(stop_cases.StopCases, WineToolCase):
    """What a kill at each point of an export leaves on Windows, which has no
    exchange of folders: the old folder is moved aside first."""

    KILLED = 137  # the status KillThisProcess gives on Windows
    NO_EXCHANGE = True

    def tool(self, *args, cwd=None, env=None):
        status, out, err = wine.run(wine.TOOL_EXE, *args, cwd=cwd, variables=env)
        return status, out.decode().replace("\r\n", "\n"), err.decode().replace("\r\n", "\n")

    def fixture(self, *args, cwd=None):
        status, out, err = linux(*args, cwd=cwd)
        self.assertEqual(status, 0, out + err)
        return out


class CheckTest(check_cases.CheckCases, WineToolCase):
    PLATFORM = check_cases.WINDOWS

    def check(self, folder, other_user=False):
        self.assertFalse(other_user, "Wine runs only as the owner of its prefix")
        status, out, err = exe("check", "--data", folder)
        self.assertEqual(err, "")
        pairs = [line.split(": ", 1) for line in out.split("\n") if line]
        return status, dict(pairs), [name for name, _ in pairs]


class GalleryTest(gallery_test.CaseNamesCases, WineToolCase):
    def gallery(self, folder, out):
        return exe("gallery", "--data", folder, "-o", out)


class SpritesTest(tool_test.SpritesCases, WineToolCase):
    pass


class WrongFolderTest(WineToolCase):
    def test_a_folder_without_data_is_named_with_the_data_sets_below_it(self):
        self.assert_ok(linux("sample", self.path("My Set")))
        self.assert_ok(linux("sample", self.path("a", "b")))
        status, out, err = exe("check", cwd=self.dir)
        self.assertEqual((status, err), (1, ""))
        lines = out.split("\n")
        self.assertEqual(lines[5:], ["no data file in Z:" + self.dir.replace("/", "\\"),
                                     'a data set is in My Set\\: brevane-tool check --data "My Set"',
                                     "a data set is in a\\b\\: brevane-tool check --data a\\b", ""])
        for command in [["--data", "My Set"], ["--data", "a\\b"]]:
            self.assertEqual(exe("check", *command, cwd=self.dir)[0], 0, command)

    def test_a_quote_left_in_the_folder_by_a_backslash_before_it(self):
        # --data "C:\My Set\" reaches the tool as C:\My Set": what it is told.
        self.assert_ok(linux("sample", self.path("My Set")))
        status, out, err = exe("check", "--data", "My Set\"", cwd=self.dir)
        self.assertEqual((status, out), (2, ""))
        self.assertEqual(len(err.strip("\n").split("\n")), 1, err)
        self.assertIn('My Set": cannot use this data folder', err)
        self.assertIn('write "C:\\My Set" rather than "C:\\My Set\\"', err)


class StringsTest(WineToolCase):
    def test_text_that_is_not_ascii_comes_out_as_utf8(self):
        data = (dataset.utf16_strings(["plain", "caf\u00e9 cr\u00e8me", "\u03a9mega \u0416\u0443\u043a",
                                       "\u65e5\u672c\u8a9e", "wave \U0001F30A", "tab\there"])
                + struct.pack("<HH", 0xD800, 0x41) + b"\0\0")  # a lone high surrogate
        dataset.write(self.dir, "language/lang00.dat", data)
        status, out, err = wine.run(wine.TOOL_EXE, "strings", cwd=self.dir)
        self.assertEqual((status, err), (0, b""))
        self.assertEqual(out.replace(b"\r\n", b"\n").decode("utf-8").split("\n"), [
            "0\tplain", "1\tcaf\u00e9 cr\u00e8me", "2\t\u03a9mega \u0416\u0443\u043a", "3\t\u65e5\u672c\u8a9e",
            "4\twave \U0001F30A", "5\ttab\\there", "6\t\\uD800A", ""])

    def test_a_file_named_in_any_script(self):
        dataset.write(self.dir, "langue-\u00e9\u03a9/lang00.dat", dataset.utf16_strings(["un", "deux"]))
        out = self.assert_ok(exe("strings", "langue-\u00e9\u03a9/lang00.dat", cwd=self.dir))
        self.assertEqual(out, "0\tun\n1\tdeux\n")
        status, out, err = exe("strings", "langue-\u00e9\u03a9/absent.dat", cwd=self.dir)
        self.assertEqual(status, 2)
        self.assertIn("langue-\u00e9\u03a9/absent.dat", err)
        self.assertIn("missing", err)


class EditTest(WineToolCase):
    """Edit scripts replayed by the 32-bit Windows tool, whose floating point
    is x87, give the same bytes as on Linux: the brushes use whole numbers."""

    SCRIPTS = {
        "falloffs": "raise 40 52 radius 6 strength 300 falloff smooth\n"
                    "lower 90 20 then 91 22 then 93 25 radius 17 strength 2500 falloff linear\n"
                    "raise 10 100 radius 64 strength 65535 falloff smooth\n",
        "smoothing": "smooth all strength 37\nsmooth 64 64 radius 30 strength 81 falloff linear\n"
                     "smooth 0 127 radius 5 strength 100 falloff smooth\n",
        "noise": "noise all strength 900 seed 4294967295\nsymmetry four\n"
                 "noise 20 30 then 25 30 radius 12 strength 5000 falloff smooth seed 77\n",
        "flatten and set": "symmetry half-turn\nflatten 50 50 radius 20 strength 400 falloff linear\n"
                           "set 5 5 radius 3 height 65535\nflatten all strength 123 height 700\n",
        "objects": "symmetry left-right\nadd unit model -7 owner 2 at 17 200\nselect owner 1\n"
                   "move by -30 45\nset model 100\nselect box 0 0 120 120\ndelete\n",
        "regions": "copy box 10 20 40 35\nsymmetry four\npaste at 50 40 turn 90 mirror top-bottom heights add\n"
                   "limit box 0 0 70 127\ncut box 60 60 90 90\nsymmetry half-turn\npaste at 100 -5 heights max\n"
                   "fill 30 30 height 777 tolerance 300\nlimit none\n"
                   "clipboard 2 2 heights 1 2 3 65535 objects 2 -5 7 3 3\npaste at 126 126 turn 270\n",
    }

    def test_the_same_scripts_give_the_same_bytes_as_on_linux(self):
        self.assert_ok(linux("sample", self.path("s"), "--seed", "4"))
        level = self.path("s", "levels", "levl2131.dat")
        with open(level, "rb") as f:
            original = f.read()
        for name, script in self.SCRIPTS.items():
            with self.subTest(script=name):
                dataset.write(self.dir, "edit.txt", script.encode())
                self.assert_ok(exe("level", "edit", level, "--script", self.path("edit.txt"),
                                   "-o", self.path("windows.dat")))
                self.assert_ok(linux("level", "edit", level, "--script", self.path("edit.txt"),
                                     "-o", self.path("linux.dat")))
                with open(self.path("windows.dat"), "rb") as w, open(self.path("linux.dat"), "rb") as lx:
                    windows_bytes, linux_bytes = w.read(), lx.read()
                self.assertNotEqual(windows_bytes, original)
                self.assertEqual(windows_bytes, linux_bytes)

    def test_a_piece_and_the_analysis_are_what_they_are_on_linux(self):
        self.assert_ok(linux("sample", self.path("s"), "--seed", "5"))
        level = self.path("s", "levels", "levl2131.dat")
        self.assert_ok(exe("level", "copy", level, "--box", "3", "90", "60", "20", "-o", self.path("windows.piece")))
        self.assert_ok(linux("level", "copy", level, "--box", "3", "90", "60", "20", "-o", self.path("linux.piece")))
        with open(self.path("windows.piece"), "rb") as w, open(self.path("linux.piece"), "rb") as lx:
            self.assertEqual(w.read(), lx.read())
        dataset.write(self.dir, "paste.txt", ("paste %s at 70 70 turn 180\n" % self.path("linux.piece")).encode())
        for run, name in ((exe, "windows.dat"), (linux, "linux.dat")):
            self.assert_ok(run("level", "edit", level, "--script", self.path("paste.txt"), "-o", self.path(name)))
        with open(self.path("windows.dat"), "rb") as w, open(self.path("linux.dat"), "rb") as lx:
            self.assertEqual(w.read(), lx.read())
        for args in (["level", "analyse", level], ["level", "analyse", level, "--owners", "0,2", "--room", "77"]):
            with self.subTest(args=args[2:]):
                self.assertEqual(exe(*args), linux(*args))

    def test_check_diff_and_a_fault_say_what_they_say_on_linux(self):
        self.assert_ok(linux("sample", self.path("s"), "--seed", "6"))
        level = self.path("s", "levels", "levl2131.dat")
        dataset.write(self.dir, "edit.txt", self.SCRIPTS["objects"].encode() + self.SCRIPTS["falloffs"].encode())
        self.assert_ok(linux("level", "edit", level, "--script", self.path("edit.txt"), "-o", self.path("new.dat")))
        for args in (["level", "check", self.path("new.dat")], ["level", "diff", level, self.path("new.dat")]):
            with self.subTest(args=args[:2]):
                status, out, err = exe(*args)
                self.assertEqual((status, out, err), linux(*args))
                self.assertEqual(status, 1)
        palette = self.path("s", "data", "pal0-c.dat")
        exe("level", "diff", level, self.path("new.dat"), "--palette", palette, "-o", self.path("windows.png"))
        linux("level", "diff", level, self.path("new.dat"), "--palette", palette, "-o", self.path("linux.png"))
        self.assertEqual(png_rgb(self.path("windows.png")), png_rgb(self.path("linux.png")))
        dataset.write(self.dir, "bad.txt", b"raise 1 1 radius 0 strength 1\nsmooth 1 1 radius 2 strength 101\n")
        status, out, err = exe("level", "edit", level, "--script", "bad.txt", "-o", "never.dat", cwd=self.dir)
        self.assertEqual((status, err), (2, "brevane-tool: bad.txt:2:30: strength 101 is outside 0..100\n"))
        self.assertFalse(os.path.exists(self.path("never.dat")))


class OutsideFilesTest(outside_files_test.TextCases, outside_files_test.PictureCases,
                       outside_files_test.OutsideCase):
    """Texts in every encoding and line end, scripts on standard input (read
    in binary mode: a Ctrl-Z byte or a CRLF stays as it came) and heights.png
    of every PNG type, read by the Windows tool as by the Linux one."""

    def tool(self, *args, stdin=b""):
        return exe(*args, cwd=self.dir, stdin=stdin)

    @staticmethod
    def shown(relative):
        return relative.replace("/", "\\")


if __name__ == "__main__":
    unittest.main()
