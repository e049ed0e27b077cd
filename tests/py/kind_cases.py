"""What stands where a command writes: every writing command of the tool run
against every kind of file that may be there already, each cell with the
answer the rules of writing give. The Linux write suite runs the whole table;
the Wine suite runs its main rows and columns (KindCases.ROWS, COLUMNS).

The rules, as the README's "What the tool writes" gives them: a file named
like a data file of the set that the command does not write, an empty file, a
file that begins with another format's signature (the PNG signature, "PSFB",
a byte-order mark) or that is text (valid UTF-8 without a NUL) is never
replaced without --force; past that each command replaces its own kind."""

import hashlib
import os
import re
import shutil
import struct
import subprocess
import tempfile

import png

import dataset
from xsession import TOOL

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
TEMPORARY = re.compile(r"(^|/)\.brevane-[0-9a-f]{8}-[0-9a-f]{8}-[0-9a-f]{4}$")
PROGRESS = "brevane-tool: gallery: level "
OBJECTS_HEADER = "record,kind,model,owner,x,z"

# What the line says each kind of file is (the codes of ANSWERS).
WORDS = {
    "L": "is named like a data set's level, not",
    "B": "is named like a data set's sprite bank, not",
    "P": "is named like a data set's palette, not",
    "S": "is named like a data set's language file, not",
    "E": "is empty, not",
    "G": "is a PNG picture, not",
    "K": 'is a sprite bank (it begins with "PSFB"), not',
    "U": "is a text (it begins with a UTF-16 byte-order mark), not",
    "T": "is a text, not",
    "nP": "is not a PNG file",
    "nL": "too short for a level file",
    "nC": "does not begin with the line " + OBJECTS_HEADER,
    "nH": "is not an HTML page",
    "nK": 'is no sprite bank (it does not begin with "PSFB")',
    "nA": "bytes, not a palette file",
    "X": "is there already",
}


def noise(length, seed):
    """length bytes that no compression shrinks, the same on every run."""
    out = b""
    while len(out) < length:
        out += hashlib.sha256(seed + str(len(out)).encode()).digest()
    return out[:length]


def large_png():
    """A PNG of 300 x 300 pixels of noise: some 270 kB, more than a level."""
    rows = [noise(900, b"row%d" % y) for y in range(300)]
    with tempfile.TemporaryFile() as f:
        png.Writer(300, 300, greyscale=False).write(f, [list(row) for row in rows])
        f.seek(0)
        return f.read()


# The kinds of existing file: row -> (its name, how its bytes are made from
# the sample set's files). The files other than the set's are all larger than
# a level, so that a size rule alone would take each of them for one.
def kinds(set_files):
    big_bank = dataset.sprite_bank([(400, 500, noise(200000, b"bank"))])
    return {
        "level": ("levl2131.dat", set_files["levels/levl2131.dat"]),
        "level named otherwise": ("mine.dat", set_files["levels/levl2131.dat"]),
        "short file named like a level": ("levl0007.dat", bytes(range(256)) * 4),
        "short file": ("short.dat", bytes(range(250)) * 4),
        "bank": ("hspr0-0.dat", set_files["data/hspr0-0.dat"]),
        "bank named otherwise": ("big-bank.dat", big_bank),
        "palette": ("pal0-c.dat", set_files["data/pal0-c.dat"]),
        "language": ("lang00.dat", dataset.utf16_strings(["string %d of a long list" % n for n in range(4000)])),
        "PNG": ("picture.png", large_png()),
        "CSV": ("table.csv", b"name,x,y\n" + b"".join(b"item %d,%d,%d\n" % (n, n, 2 * n) for n in range(14000))),
        "HTML": ("page.html", b"<!DOCTYPE html>\n<html><body>\n" + b"<p>a paragraph of my page</p>\n" * 7000
                 + b"</body></html>\n"),
        "plain text": ("notes.txt", "my notes, with a caf\u00e9 and an \u2126\n".encode() * 7000),
        "UTF-16 text": ("unicode.txt", "\ufeffnotes saved by Notepad\r\n".encode("utf-16-le") * 5000),
        "empty": ("empty.dat", b""),
    }


COLUMNS_ALL = ("render", "path", "palette", "diff", "heights", "objects", "sprites", "gallery", "sample", "import",
               "edit", "pack-palette", "pack-sprites", "pack-strings")

# The answer in each cell: "ok" (replaced) or the code of what the line says
# the file is, in the order of COLUMNS_ALL. The columns that write a name of
# their own (heights.png and objects.csv of level export, sprites' 0000.png,
# the gallery's index.html, sample's language/lang00.dat) put the row's bytes
# under that name: there the file's name is not the row's.
ANSWERS = {
    #                                render path palette diff heights objects sprites gallery sample
    #                                import edit pack-palette pack-sprites pack-strings
    "level":                         "L    L    L    L    nP   nC   nP   nH   X    ok   ok   L    L    L",
    "level named otherwise":         "nP   nP   nP   nP   nP   nC   nP   nH   X    ok   ok   nA   nK   ok",
    "short file named like a level": "L    L    L    L    nP   nC   nP   nH   X    ok   ok   L    L    L",
    "short file":                    "nP   nP   nP   nP   nP   nC   nP   nH   X    nL   nL   nA   nK   ok",
    "bank":                          "B    B    B    B    K    K    K    K    X    B    B    B    ok   B",
    "bank named otherwise":          "K    K    K    K    K    K    K    K    X    K    K    K    ok   K",
    "palette":                       "P    P    P    P    nP   nC   nP   nH   X    P    P    ok   P    P",
    "language":                      "S    S    S    S    nP   nC   nP   nH   X    S    S    S    S    ok",
    "PNG":                           "ok   ok   ok   ok   ok   G    ok   G    X    G    G    G    G    G",
    "CSV":                           "T    T    T    T    T    nC   T    nH   X    T    T    T    T    T",
    "HTML":                          "T    T    T    T    T    nC   T    ok   X    T    T    T    T    T",
    "plain text":                    "T    T    T    T    T    nC   T    nH   X    T    T    T    T    T",
    "UTF-16 text":                   "U    U    U    U    U    U    U    U    X    U    U    U    U    U",
    "empty":                         "E    E    E    E    E    E    E    E    X    E    E    E    E    E",
}


def read(path):
    with open(path, "rb") as f:
        return f.read()


def linux(*args, cwd):
    """The fixtures are made by the Linux tool, whichever tool the table runs."""
    result = subprocess.run([TOOL, *args], cwd=cwd, capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise AssertionError(" ".join(args) + ": " + result.stderr)
    return result.stdout


class KindCases:
    """Needs self.tool(*args, cwd=...) -> (status, stdout, stderr), self.dir,
    and FORCE: whether a refused cell is run again with --force."""

    ROWS = tuple(ANSWERS)
    COLUMNS = COLUMNS_ALL
    FORCE = True

    def make_inputs(self):
        """The sample set, and what each command reads, in self.dir/in."""
        inputs = os.path.join(self.dir, "in")
        linux("sample", "in/set", cwd=self.dir)
        set_files = {name: read(os.path.join(inputs, "set", name)) for name in
                     ("levels/levl2131.dat", "data/hspr0-0.dat", "data/pal0-c.dat", "language/lang00.dat")}
        dataset.write(inputs, "pal.txt", linux("palette", "in/set/data/pal0-c.dat", "--text", cwd=self.dir).encode())
        dataset.write(inputs, "str.txt", linux("strings", "in/set/language/lang00.dat", cwd=self.dir).encode())
        dataset.write(inputs, "nothing.txt", b"# an edit that changes nothing\n")
        linux("sprites", "in/set/data/hspr0-0.dat", "--palette", "in/set/data/pal0-c.dat", "-o", "in/sprites",
              cwd=self.dir)
        linux("level", "export", "in/set/levels/levl2131.dat", "-o", "in/pair", cwd=self.dir)
        heights = struct.unpack_from("<16384H", set_files["levels/levl2131.dat"])
        land = next(i for i, h in enumerate(heights) if h > 0)
        self.point = "%d,%d" % (2 * (land % 128), 2 * (land // 128))
        # A gallery of the set outside it, into whose index.html a row's bytes go.
        linux("gallery", "--data", "in/set", "-o", "in/gallery", cwd=self.dir)
        return set_files

    def cell(self, column, name, data, folder):
        """Lays the row's file out for column in folder (relative to self.dir)
        and gives (arguments, the target, its kind: what an ok cell holds)."""
        if column in ("heights", "objects"):
            target = os.path.join(folder, "out", "heights.png" if column == "heights" else "objects.csv")
            dataset.write(self.dir, target, data)
            return ["level", "export", "in/set/levels/levl2131.dat", "-o", folder + "/out"], target, column
        if column == "sprites":
            target = os.path.join(folder, "sprites", "0000.png")
            dataset.write(self.dir, target, data)
            return ["sprites", "in/set/data/hspr0-0.dat", "--palette", "in/set/data/pal0-c.dat", "-o",
                    folder + "/sprites"], target, "png"
        if column == "gallery":
            shutil.copytree(self.path("in", "gallery"), self.path(folder, "gallery"))
            target = os.path.join(folder, "gallery", "index.html")
            dataset.write(self.dir, target, data)
            return ["gallery", "--data", "in/set", "-o", folder + "/gallery"], target, "html"
        if column == "sample":
            target = os.path.join(folder, "new", "language", "lang00.dat")
            dataset.write(self.dir, target, data)
            return ["sample", folder + "/new"], target, "sample"
        target = os.path.join(folder, name)
        dataset.write(self.dir, target, data)
        args = {
            "render": ["render", "--data", "in/set", "-o", target],
            "path": ["path", "--data", "in/set", "--from", self.point, "--to", self.point, "-o", target],
            "palette": ["palette", "in/set/data/pal0-c.dat", "-o", target],
            "diff": ["level", "diff", "in/set/levels/levl2131.dat", "in/set/levels/levl2131.dat", "-o", target],
            "import": ["level", "import", "in/pair", "--base", "in/set/levels/levl2131.dat", "-o", target],
            "edit": ["level", "edit", "in/set/levels/levl2131.dat", "--script", "in/nothing.txt", "-o", target],
            "pack-palette": ["pack-palette", "in/pal.txt", "-o", target],
            "pack-sprites": ["pack-sprites", "in/sprites", "--palette", "in/set/data/pal0-c.dat", "-o", target],
            "pack-strings": ["pack-strings", "in/str.txt", "-o", target],
        }[column]
        kind = {"import": "level", "edit": "level", "pack-palette": "palette", "pack-sprites": "bank",
                "pack-strings": "language"}.get(column, "png")
        return args, target, kind

    def assert_written(self, kind, target, set_files):
        """The target holds what the command writes."""
        written = read(self.path(target))
        expected = {
            "png": lambda: written[:8] == PNG_SIGNATURE,
            "heights": lambda: written[:8] == PNG_SIGNATURE,
            "objects": lambda: written.startswith(OBJECTS_HEADER.encode() + b"\n"),
            "html": lambda: written.startswith(b"<!DOCTYPE html>"),
            "level": lambda: written == set_files["levels/levl2131.dat"],
            "palette": lambda: written == set_files["data/pal0-c.dat"],
            "bank": lambda: written[:4] == b"PSFB",
            "language": lambda: written == set_files["language/lang00.dat"],
            "sample": lambda: written == set_files["language/lang00.dat"],
        }[kind]()
        self.assertTrue(expected, "%s holds %r..." % (target, written[:16]))

    def test_every_writer_against_every_kind_of_existing_file(self):
        set_files = self.make_inputs()
        made = kinds(set_files)
        number = 0
        for row in self.ROWS:
            name, data = made[row]
            answers = dict(zip(COLUMNS_ALL, ANSWERS[row].split()))
            for column in self.COLUMNS:
                answer = answers[column]
                with self.subTest(row=row, column=column, answer=answer):
                    number += 1
                    folder = "c%03d" % number
                    args, target, kind = self.cell(column, name, data, folder)
                    before = dataset.tree(self.path(folder))
                    status, out, err = self.tool(*args, cwd=self.dir)
                    if answer == "ok":
                        self.assertEqual(status, 0, out + err)
                        self.assert_written(kind, target, set_files)
                        self.assertEqual([n for n in dataset.tree(self.path(folder)) if TEMPORARY.search(n)], [])
                        continue
                    self.assertEqual(status, 2, out + err)
                    lines = [line for line in err.strip("\n").split("\n") if not line.startswith(PROGRESS)]
                    self.assertEqual(len(lines), 1, err)
                    self.assertIn(os.path.basename(target) + ": ", lines[0])
                    self.assertIn(WORDS[answer], lines[0])
                    if column not in ("gallery", "sample"):
                        self.assertTrue(lines[0].endswith("so it is not replaced (--force replaces it)"), lines[0])
                    self.assertEqual(dataset.tree(self.path(folder)), before, "every file as it was")
                    if self.FORCE and column != "gallery":
                        status, out, err = self.tool(*args, "--force", cwd=self.dir)
                        self.assertEqual(status, 0, out + err)
                        self.assert_written(kind, target, set_files)
