"""brevane-tool level copy, the pieces level edit pastes, and level analyse,
run as a user runs them on levels the tests write; the expected bytes, lines
and pictures come from the piece layout and the definitions."""

import os
import struct
import unittest

import png

import dataset
from level_edit_test import RECORD_BYTES, RECORDS_AT, LevelCase, height_at, read, record_bytes, run


def piece_file(width, height, heights, objects):
    """The piece layout: "BVPC", version 1, width, height, the object count,
    the heights row by row, then kind, model, owner, x, z of each object."""
    data = b"BVPC" + struct.pack("<HHHH", 1, width, height, len(objects))
    data += struct.pack("<%dH" % len(heights), *heights)
    for kind, model, owner, x, z in objects:
        data += bytes((kind, model & 0xFF, owner, x, z))
    return data


class PieceTest(LevelCase):
    def setUp(self):
        super().setUp()
        # Cells 10..15 of row 20 hold 1 to 6; busy_level's records 0 and 1
        # stand on cells 10,20 and 15,20 (object coordinates 20,40 and 30,40).
        data = bytearray(self.original)
        for i in range(6):
            struct.pack_into("<H", data, 2 * (20 * 128 + 10 + i), i + 1)
        self.original = bytes(data)
        dataset.write(self.dir, "levl2131.dat", self.original)

    def copy(self, *box, output="island.piece", extra=()):
        return run("level", "copy", self.level, "--box", *map(str, box), "-o", self.path(output), *extra)

    def test_copy_writes_the_box_and_its_objects_as_the_layout_says(self):
        self.assertEqual(self.copy(15, 20, 10, 20),
                         (0, "wrote %s: 6 x 1 cells, 2 objects\n" % self.path("island.piece"), ""))
        self.assertEqual(read(self.path("island.piece")),
                         piece_file(6, 1, [1, 2, 3, 4, 5, 6], [(1, 0, 0, 0, 0), (1, 1, 1, 10, 0)]))

    def test_a_script_pastes_the_piece_turned_with_its_objects(self):
        self.copy(10, 20, 15, 20)
        # Turned a quarter: cell x of the 6 x 1 piece goes to (1 - 1 - 0, x),
        # a column; an object at x, 0 to (2 - 1 - 0, x) = 1, x.
        new = self.edit("paste island.piece at 100 100 turn 90\n".replace("island.piece", self.path("island.piece")))
        self.assertEqual([height_at(new, 100, 100 + i) for i in range(6)], [1, 2, 3, 4, 5, 6])
        self.assertEqual(record_bytes(new, 10)[:7], bytes((0, 1, 0, 0, 201, 0, 200)))
        self.assertEqual(record_bytes(new, 11)[:7], bytes((1, 1, 1, 0, 201, 0, 210)))
        self.assertEqual(record_bytes(new, 11)[7:], bytes(48), "the other bytes zeroed, as add does")
        # Copied and pasted where it was, heights only: the same bytes.
        self.assertEqual(self.edit("copy box 10 20 15 20\npaste at 10 20 heights replace objects none\n"),
                         self.original)

    def test_a_paste_over_the_edge_is_clipped_and_says_so(self):
        self.copy(10, 20, 15, 20)
        script = self.script("paste %s at 124 0 mirror left-right\n" % self.path("island.piece"))
        code, out, err = run("level", "edit", self.level, "--script", script, "-o", self.path("new.dat"))
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(out, "%s:1:1: 2 of 6 cells and 1 of 2 objects fell outside the map\n"
                              "wrote %s: 1 step from %s\n" % (script, self.path("new.dat"), script))
        new = read(self.path("new.dat"))
        # Mirrored: 6 5 4 3 2 1, of which 6 5 4 3 land on x 124..127.
        self.assertEqual([height_at(new, 124 + i, 0) for i in range(4)], [6, 5, 4, 3])

    def test_a_paste_with_no_room_or_a_bad_piece_writes_nothing(self):
        full = bytearray(self.original)
        for k in range(2000):
            full[RECORDS_AT + RECORD_BYTES * k + 1] = 1 if k < 1999 else 0
        dataset.write(self.dir, "full.dat", bytes(full))
        self.copy(10, 20, 15, 20)
        dataset.write(self.dir, "bad.piece", b"BVPC" + bytes(4))
        target = self.path("new.dat")
        cases = [
            (self.path("full.dat"), "paste %s at 0 0\n" % self.path("island.piece"),
             "edit.txt:1:1: no room: 2 records are needed and 1 of the 2000 are free (kind 0)"),
            (self.level, "paste %s at 0 0\n" % self.path("gone.piece"), "gone.piece: missing"),
            (self.level, "paste %s at 0 0\n" % self.path("bad.piece"),
             "bad.piece: no piece file: 8 bytes, a piece file has at least 12"),
            (self.level, "paste at 0 0\n", "edit.txt:1:1: the clipboard is empty: copy or cut first"),
        ]
        for level, text, words in cases:
            with self.subTest(text=text):
                self.assert_one_line(run("level", "edit", level, "--script", self.script(text), "-o", target),
                                     2, words)
                self.assertFalse(os.path.exists(target))

    def test_copy_replaces_only_a_piece_file_and_checks_its_box(self):
        dataset.write(self.dir, "notes.txt", b"my notes")
        self.assert_one_line(self.copy(0, 0, 1, 1, output="notes.txt"), 2, "notes.txt",
                             "is a text, not a piece file", "--force")
        self.assertEqual(read(self.path("notes.txt")), b"my notes")
        dataset.write(self.dir, "other.bin", b"\x00\x01 not text")
        self.assert_one_line(self.copy(0, 0, 1, 1, output="other.bin"), 2, "other.bin",
                             'is no piece file (it does not begin with "BVPC")', "--force")
        self.assertEqual(read(self.path("other.bin")), b"\x00\x01 not text")
        self.assertEqual(self.copy(0, 0, 1, 1, output="notes.txt", extra=("--force",))[0], 0)
        self.assertEqual(self.copy(3, 3, 3, 3, output="notes.txt")[0], 0, "a piece file is replaced")
        self.assertEqual(read(self.path("notes.txt")), piece_file(1, 1, [1000], []))
        self.assert_one_line(self.copy(0, 0, 128, 5), 2, "--box: X 128 is outside 0..127")
        self.assert_one_line(run("level", "copy", self.level, "--box", "1", "2", "-o", self.path("p")), 2, "--box")
        self.assertEqual([n for n in os.listdir(self.dir) if ".part" in n], [])


class AnalyseTest(LevelCase):
    def island(self, *units):
        """Cells 10..40 x 10..20 of land, 1024 high left of x 23 and 65535
        from it, the rest water; units (owner, x, z) in records 0 on."""
        level = dataset.Level()
        for z in range(10, 21):
            for x in range(10, 41):
                level.heights[z][x] = 1024 if x < 23 else 65535
        for k, (owner, x, z) in enumerate(units):
            level.records[k] = (0, 1, owner, x, z)
        dataset.write(self.dir, "island.dat", level.file())
        return level

    def test_two_owners_on_one_island(self):
        self.island((0, 25, 31), (1, 65, 31))
        code, out, err = run("level", "analyse", self.path("island.dat"), "--room", "4")
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(out.split("\n"), [
            "owner 0: 1 unit, starts on cell 12,15; land 132 cells, mean height 1024; room 13 cells within cost 4",
            "owner 1: 1 unit, starts on cell 32,15; land 198 cells, mean height 65535; room 13 cells within cost 4",
            "path 0-1: cost 40.000, 40 steps",
            "verdict paths: 1.00, every path costs 40.000",
            "verdict land: 1.50, owner 1 has 50% more than owner 0 (198 cells against 132)",
            "verdict room: 1.00, every owner has 13 cells within cost 4",
            "verdict height: 64.00, owner 1's land lies 6300% higher than owner 0's (mean 65535 against 1024)",
            "",
        ])
        # The cost the path command gives between the starts' centres.
        self.assertEqual(run("path", "--level", self.path("island.dat"), "--from", "25,31", "--to", "65,31",
                             cwd=self.dir)[1].split("\n")[-2], "cost 40.000")

    def test_the_picture_tints_each_owners_part_and_draws_the_path(self):
        colours = {220: (201, 17, 16), 244: (17, 16, 201)}  # odd sums with the land's (82, 50, 2): halves round up
        dataset.write(self.dir, "data/pal0-c.dat", dataset.palette_file(colours))
        level = self.island((0, 25, 31), (1, 65, 31))
        code, out, err = run("level", "analyse", self.path("island.dat"), "-o", self.path("fair.png"), cwd=self.dir)
        self.assertEqual((code, err), (0, ""))
        expected = bytearray(dataset.expected_picture(colours, level))
        # Half way to the owner's colour, rounded up: column 22 is as far
        # from both starts and stays as it is.
        for z in range(10, 21):
            for x in list(range(10, 22)) + list(range(23, 41)):
                tint = colours[220] if x < 22 else colours[244]
                for y in range(6 * z, 6 * z + 6):
                    for px in range(6 * x, 6 * x + 6):
                        at = (y * 768 + px) * 3
                        expected[at:at + 3] = bytes((c + t + 1) // 2 for c, t in zip(expected[at:at + 3], tint))
        for x in range(25, 66):  # the path: 41 points of row 31, 3 x 3 pixels each
            for y in range(93, 96):
                at = (y * 768 + 3 * x) * 3
                expected[at:at + 9] = b"\xff" * 9
        with open(self.path("fair.png"), "rb") as f:
            width, height, rows, _ = png.Reader(file=f).asRGB8()
            actual = b"".join(bytes(row) for row in rows)
        self.assertEqual((width, height), (768, 768))
        self.assertIsNone(dataset.first_difference(actual, bytes(expected)))

    def test_two_islands_are_unfair_and_owners_are_chosen(self):
        level = self.island((0, 25, 31), (1, 65, 31))
        for z in range(10, 21):
            level.heights[z][26] = 0  # the island cut in two at x 26
        level.records[2] = (0, 1, 3, 21, 21)  # owner 3, on cell 10,10
        dataset.write(self.dir, "island.dat", level.file())
        code, out, err = run("level", "analyse", self.path("island.dat"), "--owners", "1,0")
        self.assertEqual((code, err), (1, ""))
        lines = out.split("\n")
        self.assertEqual(lines[0][:8], "owner 1:", "in the order given")
        self.assertEqual(lines[2], "path 1-0: no path")
        self.assertEqual(lines[3], "verdict paths: unfair: no path between owners 1 and 0")
        self.assertTrue(run("level", "analyse", self.path("island.dat"))[1].startswith("owner 0:"))
        self.assertIn("owner 3:", run("level", "analyse", self.path("island.dat"))[1], "every owner with units")
        self.assertEqual(run("level", "analyse", self.path("island.dat"), "--owners", "1,0,1"),
                         run("level", "analyse", self.path("island.dat"), "--owners", "1,0"), "a repeat counts once")
        for owners, words in (("0,x", '--owners "0,x": "x" is no owner, a whole number from 0 to 255'),
                              ("256", '--owners "256": "256" is no owner'),
                              ("1,,2", '--owners "1,,2": an owner is missing')):
            with self.subTest(owners=owners):
                self.assert_one_line(run("level", "analyse", self.path("island.dat"), "--owners", owners), 2,
                                     words, "(see brevane-tool level analyse --help)")

    def test_help(self):
        for command in ("copy", "analyse"):
            code, out, err = run("level", command, "--help")
            self.assertEqual(code, 0, err)
            self.assertIn("level " + command, out)


if __name__ == "__main__":
    unittest.main()
