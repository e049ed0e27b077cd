"""What the tool tells a user who starts in the wrong place or lacks a file:
check in a folder without data names it and the data sets below it, a
relative --level is named in full with the file below --data it may have
meant, and a picture drawn without a palette says why its units are black."""

import os
import shlex
import subprocess
import unittest

import dataset
from gallery_test import other_lines, read_page
from tool_test import ToolCase, read_png, run
from xsession import TOOL

FIVE = ["language/lang00.dat", "data/pal0-c.dat", "data/hfx0-0.dat", "data/hspr0-0.dat", "levels/levl2131.dat"]


def sample(folder, *extra):
    code, _, err = run("sample", folder, *extra)
    assert code == 0, err


class WrongFolderTest(ToolCase):
    def check(self, *args, cwd):
        code, out, err = run("check", *args, cwd=cwd)
        self.assertEqual(err, "")
        return code, out.splitlines()

    def assert_commands_work(self, lines, cwd):
        """Each suggested command, run in a shell where it was suggested, finds a usable data set."""
        for line in lines:
            command = line.split(": ", 1)[1]
            with self.subTest(command=command):
                words = shlex.split(command)
                self.assertEqual(words[:2], ["brevane-tool", "check"])
                code, out, err = run(*words[1:], cwd=cwd)
                self.assertEqual(code, 0, out + err)

    def test_one_level_above_the_data_set(self):
        sample(self.path("game"))
        code, lines = self.check(cwd=self.dir)
        self.assertEqual(code, 1)
        self.assertEqual(lines, [name + ": missing" for name in FIVE] + [
            "no data file in " + os.path.realpath(self.dir),
            "a data set is in game/: brevane-tool check --data game"])
        self.assert_commands_work(lines[-1:], self.dir)

    def test_every_data_set_up_to_three_levels_down_in_byte_order(self):
        win = self.path("win")
        sample(os.path.join(win, "My Set"))
        sample(os.path.join(win, "a", "b", "c"))
        dataset.write(win, "Zed/LEVELS/LEVL2131.DAT", bytes(10))      # one file, refused, in capitals
        dataset.write(win, "a/b/c/d/data/pal0-c.dat", bytes(1024))    # below a data set: not looked at
        dataset.write(win, "deep/e/r/s/data/pal0-c.dat", bytes(1024))  # four levels down
        dataset.write(win, "x/data/readme.txt", b"no data file")
        sample(self.path("elsewhere"))
        os.symlink(self.path("elsewhere"), os.path.join(win, "linked"))  # links are not followed
        code, lines = self.check("--data", "win", cwd=self.dir)
        self.assertEqual(code, 1)
        self.assertEqual(lines[5:], [
            "no data file in " + os.path.realpath(win),
            "a data set is in My Set/: brevane-tool check --data 'win/My Set'",
            "a data set is in Zed/: brevane-tool check --data win/Zed",
            "a data set is in a/b/c/: brevane-tool check --data win/a/b/c"])
        self.assert_commands_work([lines[6], lines[8]], self.dir)
        code, out, _ = run("check", "--data", "win/Zed", cwd=self.dir)
        self.assertIn("LEVELS/LEVL2131.DAT: refused", out, "found by its file in capitals")

    def test_the_level_given_goes_into_the_command(self):
        sample(self.path("set"), "--levels", "3")
        code, lines = self.check("--level", "set/levels/levl2133.dat", cwd=self.dir)
        self.assertEqual(code, 1)
        self.assertEqual(lines[-1], "a data set is in set/: brevane-tool check --data set "
                                    "--level set/levels/levl2133.dat")
        level = os.path.join(os.path.realpath(self.dir), "set", "levels", "levl2133.dat")
        self.assertTrue(lines[4].startswith(level + ": ok, 128 x 128"), lines[4])
        self.assert_commands_work(lines[-1:], self.dir)

    def test_nothing_found(self):
        dataset.write(self.dir, "a/b/c/d/levels/levl2131.dat", bytes(dataset.LEVEL_BYTES))
        code, lines = self.check("--data", self.dir, cwd=self.dir)
        self.assertEqual(code, 1)
        self.assertEqual(lines[5:], ["no data file in %s, nor in any folder up to three levels below it"
                                     % os.path.realpath(self.dir)])

    def test_a_folder_with_one_data_file_is_the_data_set(self):
        for name in FIVE:
            with self.subTest(name):
                folder = self.path(name.replace("/", "-"))
                dataset.write(folder, name, b"")
                sample(os.path.join(folder, "below"))
                code, lines = self.check("--data", folder, cwd=self.dir)
                self.assertEqual(code, 1)
                self.assertEqual(len(lines), 5, lines)

    def test_the_search_stops_after_5000_entries(self):
        for n in range(5001):
            os.mkdir(self.path("f%04d" % n))
        sample(self.path("set"))
        code, lines = self.check(cwd=self.dir)
        self.assertEqual(code, 1)
        self.assertEqual(lines[5:], ["no data file in %s, nor in the folders below it read before the search "
                                     "stopped at 5000 entries" % os.path.realpath(self.dir)])

    def test_a_quote_in_the_folder_name(self):
        # What Windows makes of --data "C:\\My Set\\": the quote stays in the name.
        self.assert_one_line_error(run("check", "--data", self.path('My Set"'), cwd=self.dir), 2,
                                   'My Set"', "cannot use this data folder",
                                   'write "C:\\My Set" rather than "C:\\My Set\\"')


class RelativeLevelTest(ToolCase):
    def setUp(self):
        super().setUp()
        sample(self.path("game"), "--levels", "3")
        self.tried = os.path.join(os.path.realpath(self.dir), "levels", "levl2133.dat")
        self.hint = "for the file below --data, give --level game/levels/levl2133.dat"

    def test_render_path_and_check_name_the_full_path_and_the_file_below_data(self):
        level = ["--data", "game", "--level", "levels/levl2133.dat"]
        code, _, err = run("render", *level, "-o", "map.png", cwd=self.dir)
        self.assert_one_line_error((code, "", err), 1, self.tried + ": missing", self.hint, "the map is black")
        code, _, err = run("path", *level, "--from", "100,60", "--to", "101,60", cwd=self.dir)
        self.assert_one_line_error((code, "", err), 2, self.tried + ": missing", self.hint)
        code, out, err = run("check", *level, cwd=self.dir)
        self.assertEqual((code, err), (1, ""))
        self.assertEqual(out.splitlines()[4].split(": ", 1), [self.tried, "missing (a relative --level is read "
                                                              "from the current folder, not from --data; "
                                                              + self.hint + ")"])

        code, _, err = run("render", "--data", "game", "--level", "game/levels/levl2133.dat", "-o", "map.png",
                           cwd=self.dir)
        self.assertEqual(code, 0, err)

    def test_no_hint_without_such_a_file_below_data(self):
        for level in ["levels/levl2139.dat", os.path.join(self.dir, "levels", "levl2133.dat")]:
            with self.subTest(level=level):
                code, _, err = run("render", "--data", "game", "--level", level, "-o", "map.png", cwd=self.dir)
                self.assert_one_line_error((code, "", err), 1, "missing", "the map is black")
                self.assertNotIn("--data", err)


class PaletteTest(ToolCase):
    CASES = [
        ("missing", lambda path: os.remove(path), "data/pal0-c.dat: missing"),
        ("refused", lambda path: open(path, "wb").write(bytes(1000)),
         "data/pal0-c.dat: refused: length 1000 bytes, must be exactly 1024"),
        ("a folder", lambda path: (os.remove(path), os.mkdir(path)), "data/pal0-c.dat: unreadable: is a folder"),
    ]

    def test_render_draws_the_units_black_and_says_why(self):
        for name, damage, words in self.CASES:
            with self.subTest(name):
                folder = self.path(name)
                _, level = dataset.map_data_set(folder)
                damage(os.path.join(folder, "data", "pal0-c.dat"))
                target = self.path(name + ".png")
                self.assert_one_line_error(run("render", "--data", folder, "-o", target), 1, words,
                                           "every unit is drawn black")
                self.assertIsNone(dataset.first_difference(b"".join(read_png(target)[3]),
                                                           dataset.expected_picture({}, level)))

    def test_the_gallery_names_it_and_still_draws_every_level(self):
        for name, damage, words in self.CASES:
            with self.subTest(name):
                folder = self.path(name)
                _, level = dataset.map_data_set(folder)
                damage(os.path.join(folder, "data", "pal0-c.dat"))
                out = self.path(name + "-gallery")
                result = subprocess.run([TOOL, "gallery", "--data", folder, "-o", out], capture_output=True,
                                        timeout=60)
                self.assertEqual(result.returncode, 1, result.stderr)
                problems = other_lines(result.stderr.decode())
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(words, problems[0])
                self.assertIn("every unit is drawn black", problems[0])
                page = read_page(os.path.join(out, "index.html"))
                # The page says it too, and its swatches show the black the units are drawn in.
                self.assertEqual(page.palette["class"], ["palette", "failed"])
                self.assertEqual(page.palette["text"], problems[0][len("brevane-tool: "):] + ".")
                for n in range(5):
                    self.assertEqual(page.colour_of("owner%d" % n), (0, 0, 0))
                [item] = page.items
                self.assertIsNone(dataset.first_difference(b"".join(read_png(os.path.join(out, item["links"][0]))[3]),
                                                           dataset.expected_picture({}, level)))

    def test_with_the_palette_there_is_no_word_of_it(self):
        dataset.map_data_set(self.dir)
        self.assertEqual(run("render", "--data", self.dir, "-o", self.path("map.png")), (0, "", ""))


if __name__ == "__main__":
    unittest.main()
