"""brevane-tool level edit, level check and level diff, run as a user runs
them, on levels the tests write; the expected bytes and pictures come from
the level layout and the definitions of the operations."""

import copy
import os
import re
import resource
import struct
import subprocess
import tempfile
import unittest

import png

import dataset
from xsession import TOOL

RECORDS_AT = dataset.RECORDS_AT
RECORD_BYTES = dataset.RECORD_BYTES


def run(*args, cwd=None):
    result = subprocess.run([TOOL, *args], cwd=cwd, capture_output=True, text=True, timeout=120)
    return result.returncode, result.stdout, result.stderr


def read(path):
    with open(path, "rb") as f:
        return f.read()


def height_at(data, x, z):
    return struct.unpack_from("<H", data, 2 * (z * 128 + x))[0]


def record_bytes(data, k):
    return data[RECORDS_AT + RECORD_BYTES * k:RECORDS_AT + RECORD_BYTES * (k + 1)]


def busy_level():
    """Heights 1000 everywhere, units of owners 0 to 3 on land, records 0 to 9
    in use, and every byte the viewer does not read set to something."""
    level = dataset.Level()
    level.heights = [[1000] * 128 for _ in range(128)]
    for k in range(10):
        level.records[k] = (k, 1 if k < 8 else 2, k % 4, 20 + 10 * k, 40)
    data = bytearray(level.file())
    for i in range(32768, RECORDS_AT):
        data[i] = (i * 7) % 251
    for k in range(2000):
        at = RECORDS_AT + RECORD_BYTES * k
        for b in (3, 5) + tuple(range(7, 55)):
            data[at + b] = (k + b * 11) % 256 or 1
    return level, bytes(data) + b"past the records"


class LevelCase(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory(prefix="brevane-level-edit-")
        self.dir = self.temp.name
        self.level_model, self.original = busy_level()
        self.level = self.path("levl2131.dat")
        dataset.write(self.dir, "levl2131.dat", self.original)

    def tearDown(self):
        self.temp.cleanup()

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def script(self, text, name="edit.txt"):
        dataset.write(self.dir, name, text.encode())
        return self.path(name)

    def edit(self, text, output="new.dat"):
        code, out, err = run("level", "edit", self.level, "--script", self.script(text), "-o", self.path(output))
        self.assertEqual((code, err), (0, ""), text)
        return read(self.path(output))

    def assert_one_line(self, result, status, *words):
        code, out, err = result
        self.assertEqual(code, status, out + err)
        lines = err.strip("\n").split("\n")
        self.assertEqual(len(lines), 1, err)
        for word in words:
            self.assertIn(word, lines[0])


class EditTest(LevelCase):
    def test_a_raise_of_radius_0_changes_one_cell_and_nothing_else(self):
        code, out, err = run("level", "edit", self.level, "--script", self.script("raise 40 52 radius 0 strength 300\n"),
                             "-o", self.path("new.dat"))
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(out, "wrote %s: 1 step from %s\n" % (self.path("new.dat"), self.path("edit.txt")))
        expected = bytearray(self.original)
        struct.pack_into("<H", expected, 2 * (52 * 128 + 40), 1300)
        self.assertEqual(read(self.path("new.dat")), bytes(expected))
        self.assertEqual(read(self.level), self.original, "LEVEL is only read")

    def test_objects_are_added_deleted_and_changed_by_record(self):
        new = self.edit("add building model -3 owner 7 at 100 60\n"
                        "select records 2 4\n"
                        "delete\n"
                        "select owner 1\n"
                        "set model 9\n")
        expected = bytearray(self.original)
        # Record 10 is the first free one: its five fields, zeros elsewhere.
        at = RECORDS_AT + RECORD_BYTES * 10
        expected[at:at + RECORD_BYTES] = bytes((0xFD, 2, 7, 0, 100, 0, 60)) + bytes(48)
        for k in (2, 4):
            expected[RECORDS_AT + RECORD_BYTES * k + 1] = 0
        for k in (1, 5):  # owner 1's units
            expected[RECORDS_AT + RECORD_BYTES * k] = 9
        self.assertEqual(new, bytes(expected))

    def test_four_way_symmetry_copies_dabs_and_placements(self):
        new = self.edit("symmetry four\nraise 10 10 radius 0 strength 5\nadd unit model 1 owner 2 at 20 30\n")
        changed = {(x, z) for z in range(128) for x in range(128) if height_at(new, x, z) != 1000}
        self.assertEqual(changed, {(10, 10), (117, 10), (10, 117), (117, 117)})
        placed = [(record_bytes(new, k)[4], record_bytes(new, k)[6]) for k in range(10, 14)]
        self.assertEqual(placed, [(20, 30), (235, 30), (20, 225), (235, 225)])

    def test_the_same_script_gives_the_same_bytes(self):
        text = ("noise all strength 400 seed 77\nsmooth 64 64 radius 20 strength 60 falloff smooth\n"
                "noise 30 30 then 31 31 radius 9 strength 999 falloff linear seed 5\n")
        first = self.edit(text, "one.dat")
        self.assertEqual(self.edit(text, "two.dat"), first)
        self.assertNotEqual(first[:32768], self.original[:32768])
        self.assertEqual(first[32768:], self.original[32768:])

    def test_level_is_written_over_only_when_named_as_new(self):
        code, _, err = run("level", "edit", self.level, "--script", self.script("lower 0 0 radius 0 strength 1\n"),
                           "-o", self.level)
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(height_at(read(self.level), 0, 0), 999)
        self.assertEqual([n for n in os.listdir(self.dir) if ".part" in n], [])

    def test_a_fault_names_file_line_and_column_and_writes_nothing(self):
        full = bytearray(self.original)
        for k in range(2000):
            full[RECORDS_AT + RECORD_BYTES * k + 1] = 1
        dataset.write(self.dir, "full.dat", bytes(full))
        cases = [
            (self.level, "raise 1 1 radius 0 strength 1\n\nraise 40 52 radius 70 strength 300\n",
             ["edit.txt:3:20: radius 70 is outside 0..64"]),
            (self.level, "symmetry eight", ['edit.txt:1:10: symmetry "eight" is none of']),
            (self.level, "select all\nmove sideways\n", ['edit.txt:2:6: move goes "to X Z" or "by DX DZ"']),
            (self.path("full.dat"), "add unit model 0 owner 0 at 5 5\n",
             ["edit.txt:1:1: no room: 1 record is needed and 0 of the 2000 are free (kind 0)"]),
            (self.level, "select all\n" * 100000 + "delete\n", ["edit.txt:100001:1: a script holds at most 100000"]),
        ]
        target = self.path("new.dat")
        for level, text, words in cases:
            with self.subTest(text=text[:40]):
                with open(target, "wb") as f:
                    f.write(b"before")
                self.assert_one_line(run("level", "edit", level, "--script", self.script(text), "-o", target),
                                     2, *words)
                self.assertEqual(read(target), b"before")
                self.assertEqual([n for n in os.listdir(self.dir) if ".part" in n], [])

    def test_a_huge_line_is_refused_in_bounded_memory(self):
        # 24 million words on one line; reading stops at the 2001st record,
        # within an address space far smaller than a list of all the words.
        with open(TOOL, "rb") as tool:
            if b"__asan_init" in tool.read():
                self.skipTest("AddressSanitizer reserves more address space than the limit")
        script = self.script("select records" + " 1" * 24000000 + "\n")

        def limit():
            resource.setrlimit(resource.RLIMIT_AS, (300 << 20, 300 << 20))

        result = subprocess.run([TOOL, "level", "edit", self.level, "--script", script, "-o", self.path("new.dat")],
                                capture_output=True, text=True, timeout=120, preexec_fn=limit)
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertEqual(result.stderr, "brevane-tool: %s:1:4016: a selection names at most 2000 records\n" % script)
        self.assertFalse(os.path.exists(self.path("new.dat")))

    def test_a_missing_script_or_a_refused_level_is_named(self):
        dataset.write(self.dir, "short.dat", bytes(191986))
        self.assert_one_line(run("level", "edit", self.level, "--script", self.path("none.txt"), "-o",
                                 self.path("new.dat")), 2, "none.txt", "missing")
        self.assert_one_line(run("level", "edit", self.path("short.dat"), "--script", self.script("delete\n"), "-o",
                                 self.path("new.dat")), 2, "short.dat", "refused: 191986 bytes")
        self.assert_one_line(run("level", "edit", self.level, "-o", self.path("new.dat")), 2, "--script is required",
                             "--help")
        self.assertFalse(os.path.exists(self.path("new.dat")))


class CheckTest(LevelCase):
    def test_nothing_to_say_is_status_0_and_each_finding_a_line_otherwise(self):
        code, out, err = run("level", "check", self.level)
        self.assertEqual((code, out, err), (0, "", ""))
        new = self.edit("set 15 20 radius 0 height 0\n"  # under record 1's unit at 30,40
                        "select records 3\nmove to 20 40\n"  # onto record 0
                        "select owner 2\ndelete\n")
        dataset.write(self.dir, "new.dat", new)
        code, out, err = run("level", "check", self.path("new.dat"), "--owners", "0,1,2,3")
        self.assertEqual((code, err), (1, ""))
        self.assertEqual(out.split("\n"), [
            "record 1: unit of owner 1 at 30,40 stands on water (cell 15,20)",
            "records 0, 3: 2 objects at 20,40",
            "owner 2 has no unit",
            "",
        ])

    def test_owners_names_the_players_and_only_they_are_missed(self):
        # Owner 2's units deleted; the level still has units of owners 0, 1 and 3.
        dataset.write(self.dir, "new.dat", self.edit("select owner 2\ndelete\n"))
        cases = [
            ([], 0, ""),
            (["--owners", "0,1,3"], 0, ""),
            (["--owners", "3, 0"], 0, ""),
            (["--owners", "0,2"], 1, "owner 2 has no unit\n"),
            (["--owners", "255,2,9,2"], 1, "owner 2 has no unit\nowner 9 has no unit\nowner 255 has no unit\n"),
        ]
        for extra, status, out in cases:
            with self.subTest(extra=extra):
                self.assertEqual(run("level", "check", self.path("new.dat"), *extra), (status, out, ""))

    def test_a_wrong_owner_list_is_a_usage_error(self):
        cases = [("", "an owner is missing"), ("0,,2", "an owner is missing"), ("0,x", '"x" is no owner'),
                 ("256", '"256" is no owner'), ("-1", '"-1" is no owner'), ("0;2", '"0;2" is no owner')]
        for text, words in cases:
            with self.subTest(text=text):
                self.assert_one_line(run("level", "check", self.level, "--owners", text), 2,
                                     '--owners "%s": ' % text, words, "(see brevane-tool level check --help)")

    def test_a_refused_level_is_status_2(self):
        dataset.write(self.dir, "short.dat", b"")
        self.assert_one_line(run("level", "check", self.path("short.dat")), 2, "short.dat", "refused: 0 bytes")


class DiffTest(LevelCase):
    def test_a_level_and_itself_say_nothing_and_give_0(self):
        self.assertEqual(run("level", "diff", self.level, self.level), (0, "", ""))

    def test_after_one_edit_it_names_exactly_that_edit(self):
        cases = [
            ("raise 40 52 radius 0 strength 300\n", "heights: 1 cell differs, by at most 300, in cells 40,52 to 40,52"),
            # The bytes of the record that are not read become 0: 50 of them were not.
            ("add unit model 3 owner 1 at 100 60\n",
             "record 10: added unit model 3 owner 1 at 100,60\nnot read by the viewer: 50 bytes differ"),
            ("select records 9\ndelete\n", "record 9: removed building model 9 owner 1 at 110,40"),
            ("select records 2\nmove by -5 0\n", "record 2: moved unit from 40,40 to 35,40"),
            ("select records 3\nset owner 0\n", "record 3: changed unit at 50,40: owner 3 to 0"),
        ]
        for text, line in cases:
            with self.subTest(text=text):
                self.edit(text)
                self.assertEqual(run("level", "diff", self.level, self.path("new.dat")), (1, line + "\n", ""))

    def test_bytes_the_viewer_does_not_read_are_a_line_that_leaves_status_0(self):
        other = bytearray(self.original)
        other[50000] ^= 0xFF
        other[RECORDS_AT + 3] ^= 0xFF
        dataset.write(self.dir, "other.dat", bytes(other[:-2]))
        self.assertEqual(run("level", "diff", self.level, self.path("other.dat")),
                         (0, "not read by the viewer: 4 bytes differ (A has %d bytes, B %d)\n"
                          % (len(self.original), len(self.original) - 2), ""))

    def test_records_that_are_no_object_on_either_side_are_one_line_unless_all(self):
        # Records 10 to 1998 are free (kind 0) in A; in B each has another model, and record 9 a new owner.
        other = bytearray(self.original)
        for k in range(10, 1999):
            other[RECORDS_AT + RECORD_BYTES * k] = 45
        other[RECORDS_AT + RECORD_BYTES * 9 + 2] = 3
        dataset.write(self.dir, "other.dat", bytes(other))
        self.assertEqual(run("level", "diff", self.level, self.path("other.dat")),
                         (1, "record 9: changed building at 110,40: owner 1 to 3\n"
                             "1,989 records that are no object on either side differ in bytes the viewer does not "
                             "read\n", ""))
        code, out, err = run("level", "diff", self.level, self.path("other.dat"), "--all")
        self.assertEqual((code, err), (1, ""))
        lines = out.splitlines()
        self.assertEqual(len(lines), 1990)
        self.assertEqual(lines[1], "record 10: changed, no object: model %d to 45" % self.original[RECORDS_AT +
                                                                                                    RECORD_BYTES * 10])
        self.assertEqual(lines[-1].split(":")[0], "record 1998")

    def test_trouble_is_status_2(self):
        self.assert_one_line(run("level", "diff", self.level, self.path("gone.dat")), 2, "gone.dat", "missing")
        self.assert_one_line(run("level", "diff", self.level), 2, "B is required", "--help")
        self.assert_one_line(run("level", "diff", self.level, self.level, "-o", self.path("no", "such", "d.png")),
                             2, "d.png", "cannot be written")

    def test_the_picture_shows_both_maps_as_the_viewer_draws_them_with_the_changes_marked(self):
        colours, before = dataset.map_data_set(self.dir)
        a = self.path("levels", "levl2131.dat")
        b = self.path("b.dat")
        script = self.script("set 20 10 radius 0 height 1024\nselect records 582\nmove to 150 150\n")
        self.assertEqual(run("level", "edit", a, "--script", script, "-o", b)[0], 0)
        after = copy.deepcopy(before)
        after.heights[10][20] = 1024
        after.records[582] = (0, 1, 2, 150, 150)
        picture = self.path("diff.png")
        code, out, err = run("level", "diff", a, b, "-o", picture, cwd=self.dir)  # the palette: data/pal0-c.dat
        self.assertEqual((code, err), (1, ""))
        self.assertEqual(out.split("\n")[1], "record 582: moved unit from 100,100 to 150,150")
        with open(picture, "rb") as f:
            width, height, rows, info = png.Reader(file=f).asRGB8()
            rows = [bytes(row) for row in rows]
        self.assertEqual((width, height, info["planes"]), (1544, 768, 3))
        magenta, cyan, band = (255, 0, 255), (0, 255, 255), (32, 32, 32)

        def expected_side(level, unit_at):
            side = dataset.expected_picture(colours, level)
            pixels = [[tuple(side[(y * 768 + x) * 3:(y * 768 + x) * 3 + 3]) for x in range(768)] for y in range(768)]
            for i in range(6):  # the outline of cell 20,10: pixels 120..125 by 60..65
                for x, y in ((120 + i, 60), (120 + i, 65), (120, 60 + i), (125, 60 + i)):
                    pixels[y][x] = magenta
            ux, uz = unit_at
            for i in range(8):  # the ring two pixels out round the unit's 4 x 4 square
                for x, y in ((3 * ux - 2 + i, 3 * uz - 2), (3 * ux - 2 + i, 3 * uz + 5),
                             (3 * ux - 2, 3 * uz - 2 + i), (3 * ux + 5, 3 * uz - 2 + i)):
                    pixels[y][x] = cyan
            return pixels

        for left, level, unit_at in ((0, before, (100, 100)), (776, after, (150, 150))):
            expected = expected_side(level, unit_at)
            for y in range(768):
                row = rows[y]
                actual = [tuple(row[3 * (left + x):3 * (left + x) + 3]) for x in range(768)]
                if actual != expected[y]:
                    x = next(x for x in range(768) if actual[x] != expected[y][x])
                    self.fail("side at %d, pixel (%d, %d) is %s, expected %s"
                              % (left, x, y, actual[x], expected[y][x]))
        self.assertEqual({tuple(rows[y][3 * x:3 * x + 3]) for y in range(768) for x in range(768, 776)}, {band})


class ReadmeTest(LevelCase):
    def test_the_readme_example_makes_two_islands_each_with_its_unit(self):
        readme = read(os.path.join(os.path.dirname(__file__), "..", "..", "README.md")).decode()
        block = readme.split("cat > island.txt <<'EOF'\n", 1)[1].split("    EOF\n", 1)[0]
        script = self.script("".join(line[4:] + "\n" for line in block.split("\n") if line), "island.txt")
        self.assertEqual(run("sample", self.path("own-set"))[0], 0)
        level = self.path("own-set", "levels", "levl2131.dat")
        code, _, err = run("level", "edit", level, "--script", script, "-o", self.path("new.dat"))
        self.assertEqual((code, err), (0, ""))
        new = read(self.path("new.dat"))
        self.assertTrue(840 <= height_at(new, 116, 44) <= 960, "900 from water, give or take the noise")
        self.assertEqual(height_at(new, 11, 44), height_at(new, 116, 44), "the mirror island")
        placed = [record_bytes(new, k)[:7] for k in range(2000)
                  if record_bytes(new, k)[1] == 1 and record_bytes(new, k)[4] in (232, 23)
                  and record_bytes(new, k)[6] == 88]
        self.assertEqual(sorted(r[4] for r in placed), [23, 232])
        code, out, _ = run("level", "check", self.path("new.dat"), "--owners", "0,1,2,3")
        self.assertNotIn("at 232,88", out)
        self.assertNotIn("at 23,88", out)
        self.assertIn("owner 2 has no unit", out)
        code, out, _ = run("level", "diff", level, self.path("new.dat"), "-o", self.path("diff.png"),
                           "--palette", self.path("own-set", "data", "pal0-c.dat"))
        self.assertEqual(code, 1)
        self.assertTrue(out.startswith("heights: "))
        self.assertTrue(os.path.exists(self.path("diff.png")))


def script_help():
    """The words of the edit script as level edit --help gives them: the
    paragraphs before the first word, and {tag: the tag's lines} for each
    word, a line indented by 2 whose next line is indented by 6."""
    code, out, err = run("level", "edit", "--help")
    assert code == 0, err
    lines = out.split("\nEdit script:\n", 1)[1].rstrip("\n").split("\n")
    intro, entries, tag = [], {}, None
    for at, line in enumerate(lines):
        if line.startswith("      "):
            entries[tag].append(line.strip())
        elif line.startswith("  ") and at + 1 < len(lines) and lines[at + 1].startswith("      "):
            tag = line.strip()
            entries[tag] = [tag]
        elif tag is None:
            intro.append(line.strip())
        else:
            raise AssertionError("a line after the words that is none of them: %r" % line)
    return " ".join(intro), entries


class HelpTest(LevelCase):
    def test_each_new_subcommand_has_help(self):
        for command in ["edit", "check", "diff"]:
            code, out, err = run("level", command, "--help")
            self.assertEqual(code, 0, err)
            self.assertIn("level " + command, out)

    def fault(self, text):
        """What level edit says of a one-line script, without the place."""
        code, _, err = run("level", "edit", self.level, "--script", self.script(text + "\n"), "-o",
                           self.path("never.dat"))
        self.assertEqual(code, 2, text)
        return err.split(":1:", 1)[1].split(": ", 1)[1].strip()

    def test_the_help_has_every_word_of_the_script_with_its_range(self):
        intro, entries = script_help()
        tags = list(entries)

        def entry(first):
            found = [tag for tag in tags if tag.startswith(first)]
            self.assertEqual(len(found), 1, (first, tags))
            return " ".join(entries[found[0]])

        def listed(message):
            return re.split(r", | or ", message.rsplit("(", 1)[1].rstrip(")") if message.endswith(")")
                            else message.split(" is none of ", 1)[1] if " is none of " in message
                            else message.split(" takes ", 1)[1].split(", not ", 1)[0])

        # The words the script's reader names when it meets one it does not know.
        verbs = listed(self.fault("frob"))
        self.assertIn("symmetry", verbs)
        for verb in verbs:
            with self.subTest(verb=verb):
                self.assertTrue([tag for tag in tags if verb in re.split(r"[| ]", tag)[:6]], verb)
        every = " ".join(" ".join(lines) for lines in entries.values())
        for what in listed(self.fault("select frob")):
            self.assertRegex(every, r"\bselect %s\b" % what)
        for word in listed(self.fault("symmetry frob")):
            self.assertIn(word, entry("symmetry").split(" ")[1].split("|"))
        for word in listed(self.fault("raise 1 1 radius 1 strength 1 falloff frob")):
            self.assertIn(word, entry("falloff").split(" ")[1].split("|"))
        for brush in ["raise", "lower", "flatten", "smooth", "noise", "set"]:
            for option in listed(self.fault(brush + " 1 1 frob")):
                self.assertRegex(entry(brush + " X Z"), r"\b%s\b" % option, brush)
            for option in listed(self.fault(brush + " all frob")):
                self.assertRegex(entry("raise|lower|flatten|smooth|noise|set all"), r"\b%s\b" % option, brush)
        for option in listed(self.fault("add unit frob")):
            self.assertRegex(entry("add"), r"\b%s\b" % option)
        for words in ["then X Z", "unit|building", "move to X Z", "move by DX DZ", "set owner O", "set kind K",
                      "set model M", "delete"]:
            self.assertIn(words, " | ".join(tags), words)

        # Each range the reader holds a number to is in the help, with the word.
        probes = [("raise 1 1 radius 65 strength 1", "raise X Z"), ("raise 1 1 radius 1 strength 65536", "raise X Z"),
                  ("smooth 1 1 radius 1 strength 101", "smooth X Z"),
                  ("flatten 1 1 radius 1 strength 1 height 65536", "flatten X Z"),
                  ("set 1 1 radius 1 height 65536", "set X Z"),
                  ("noise 1 1 radius 1 strength 1 seed 4294967296", "noise X Z"),
                  ("add unit model 128 owner 0 at 0 0", "add"), ("add unit model 0 owner 256 at 0 0", "add"),
                  ("select records 2000", "select records"), ("select box 0 0 0 256", "select box"),
                  ("select owner 256", "select owner"), ("select kind 256", "select kind"),
                  ("move by 256 0", "move"), ("set owner 256", "set owner"), ("set kind 256", "set owner"),
                  ("set model 128", "set owner"), ("raise 128 1 radius 1 strength 1", None),
                  ("add unit model 0 owner 0 at 256 0", None), ("move to 0 256", None)]
        for text, first in probes:
            with self.subTest(text=text):
                span = re.search(r"is outside (-?\d+\.\.-?\d+)$", self.fault(text)).group(1)
                self.assertIn(span, intro if first is None else entry(first))

    def test_every_example_of_the_script_words_runs(self):
        # Each example runs after the ones before it, as a reader of the help
        # would try them: a paste takes what the copy's example put into the
        # clipboard.
        _, entries = script_help()
        before = ""
        for tag, lines in entries.items():
            with self.subTest(tag=tag):
                examples = [line[len("Example: "):] for line in lines if line.startswith("Example: ")]
                self.assertEqual(len(examples), 1, lines)
                before += examples[0] + "\n"
                code, out, err = run("level", "edit", self.level, "--script", self.script(before),
                                     "-o", self.path("new.dat"))
                self.assertEqual((code, err), (0, ""), examples[0])


if __name__ == "__main__":
    unittest.main()
