"""What check says of each data file, case by case: the tables that the Linux
tool suite (tool_test) and the Wine tool suite (wine_tool_test) both run, and
the tests that run them. Each case lays out a data set over the map data set
and gives the lines it is about; every other line must be "ok". Where Windows
says a thing its own way, the case gives the Windows line beside the Linux
one, and says why."""

import os
import shutil
import struct
import tempfile

import dataset

LINUX, WINDOWS = "linux", "windows"
NOT_ON_WINDOWS = object()  # the case cannot be laid out for a Windows program


class Case:
    def __init__(self, name, lay_out, lines, windows=None, status=1, other_user=False):
        """lines: {file as check names it: its verdict}; windows: the same
        where Windows differs, or NOT_ON_WINDOWS; other_user: check runs as a
        user for whom file permissions hold (they do not for root)."""
        self.name = name
        self.lay_out = lay_out
        self.lines = {LINUX: lines, WINDOWS: lines if windows is None else windows}
        self.status = status
        self.other_user = other_user


def write(name, data):
    return lambda folder: dataset.write(folder, name, data)


def replace(name, make):
    """Takes the file away and has make(path) put something else there."""
    def lay_out(folder):
        target = os.path.join(folder, name)
        os.remove(target)
        make(target)
    return lay_out


def loop(target):
    os.symlink("other.dat", target)
    os.symlink(os.path.basename(target), os.path.join(os.path.dirname(target), "other.dat"))


def too_large(target):
    with open(target, "wb") as out:
        out.truncate(64 * 1024 * 1024 + 1)  # sparse: no disk is used


def unreadable(target):
    dataset.write(os.path.dirname(target), os.path.basename(target), dataset.palette_file({}))
    os.chmod(target, 0)
    os.chmod(os.path.dirname(os.path.dirname(target)), 0o755)


def damaged_sprites(folder):
    bank = bytearray(dataset.sprite_bank([(1, 1, b"\x01\x03\x00")] * 4))
    for index in (1, 3):
        struct.pack_into("<I", bank, 8 + 8 * index + 4, 1000)
    dataset.write(folder, "data/hspr0-0.dat", bytes(bank))


VERDICTS = [
    Case("a palette of 1025 bytes", write("data/pal0-c.dat", bytes(1025)),
         {"data/pal0-c.dat": "refused: length 1025 bytes, must be exactly 1024"}),
    Case("a bank with another magic", write("data/hfx0-0.dat", b"XXXX\0\0\0\0"),
         {"data/hfx0-0.dat": 'refused: magic "XXXX", must be "PSFB"'}),
    Case("a bank whose directory does not fit", write("data/hspr0-0.dat", b"PSFB" + struct.pack("<I", 50)),
         {"data/hspr0-0.dat": "refused: directory of 50 sprites needs 408 bytes, the file has 8"}),
    Case("a level one byte short", write("levels/levl2131.dat", bytes(191986)),
         {"levels/levl2131.dat": "refused: 191986 bytes, a level needs at least 191987"}),
    Case("no language file", lambda folder: os.remove(os.path.join(folder, "language", "lang00.dat")),
         {"language/lang00.dat": "missing"}),
    # Windows says "path not found" for a folder that is not there; that is
    # as missing as a file that is not there.
    Case("no levels folder", lambda folder: shutil.rmtree(os.path.join(folder, "levels")),
         {"levels/levl2131.dat": "missing"}),
    Case("no data folder", lambda folder: shutil.rmtree(os.path.join(folder, "data")),
         {"data/pal0-c.dat": "missing", "data/hfx0-0.dat": "missing", "data/hspr0-0.dat": "missing"}),
    Case("no language file and damaged sprites",
         lambda folder: (os.remove(os.path.join(folder, "language", "lang00.dat")), damaged_sprites(folder)),
         {"language/lang00.dat": "missing", "data/hspr0-0.dat": "ok, 4 sprites, largest 1 x 1; damaged: sprites 1, 3"}),
    Case("a folder in place of the level", replace("levels/levl2131.dat", os.mkdir),
         {"levels/levl2131.dat": "unreadable: is a folder"}),
    Case("a folder in place of the palette", replace("data/pal0-c.dat", os.mkdir),
         {"data/pal0-c.dat": "unreadable: is a folder"}),
    Case("a named pipe in place of the language file", replace("language/lang00.dat", os.mkfifo),
         {"language/lang00.dat": "unreadable: is a named pipe"}),
    Case("a device in place of the palette", replace("data/pal0-c.dat", lambda t: os.symlink("/dev/zero", t)),
         {"data/pal0-c.dat": "unreadable: is a device"}),
    # Wine shows a Windows program a link to nothing as nothing at all.
    Case("a link to nothing in place of a bank", replace("data/hfx0-0.dat", lambda t: os.symlink("gone", t)),
         {"data/hfx0-0.dat": "unreadable: is a link to gone, which is not there"},
         windows={"data/hfx0-0.dat": "missing"}),
    Case("a loop of links in place of a bank", replace("data/hspr0-0.dat", loop),
         {"data/hspr0-0.dat": "unreadable: too many levels of symbolic links"},
         windows={"data/hspr0-0.dat": "unreadable: the filename cannot be resolved"}),
    Case("a level larger than a data file may be", replace("levels/levl2131.dat", too_large),
         {"levels/levl2131.dat": "unreadable: 67108865 bytes, more than the 67108864 a data file may hold"}),
    # Wine runs only as the owner of its prefix, and root reads every file.
    Case("a palette the user may not read", replace("data/pal0-c.dat", unreadable),
         {"data/pal0-c.dat": "unreadable: permission denied"}, windows=NOT_ON_WINDOWS, other_user=True),
]


def two_spellings(folder):
    dataset.write(folder, "data/PAL0-C.DAT", bytes(1024))
    dataset.write(folder, "DATA/pal0-c.dat", bytes(1024))


def renamed(*renames):
    """Renames below the folder, in order: (from, to) each."""
    def lay_out(folder):
        for old, new in renames:
            os.rename(os.path.join(folder, old), os.path.join(folder, new))
    return lay_out


def with_stray(lay_out, name, data):
    def both(folder):
        lay_out(folder)
        dataset.write(folder, name, data)
    return both


# Names as found on disk: (name, lay_out, the five names check shows in order,
# the end of the line of the file the case is about: the other spellings).
SPELLINGS = [
    ("capitals in the folder and file names",
     renamed(("data/pal0-c.dat", "data/PAL0-C.DAT"), ("data", "DATA"), ("levels", "Levels")),
     ["language/lang00.dat", "DATA/PAL0-C.DAT", "DATA/hfx0-0.dat", "DATA/hspr0-0.dat", "Levels/levl2131.dat"],
     None),
    ("a stray file beside the folder", with_stray(renamed(("data", "Data")), "DATA", b"not a folder"),
     ["language/lang00.dat", "Data/pal0-c.dat", "Data/hfx0-0.dat", "Data/hspr0-0.dat", "levels/levl2131.dat"],
     None),
    ("an empty exact folder",
     lambda folder: (renamed(("levels", "LEVELS"))(folder), os.mkdir(os.path.join(folder, "levels"))),
     ["language/lang00.dat", "data/pal0-c.dat", "data/hfx0-0.dat", "data/hspr0-0.dat", "LEVELS/levl2131.dat"],
     None),
    ("a dead link beside the file", lambda folder: os.symlink("nowhere", os.path.join(folder, "data", "PAL0-C.DAT")),
     ["language/lang00.dat", "data/pal0-c.dat", "data/hfx0-0.dat", "data/hspr0-0.dat", "levels/levl2131.dat"],
     None),
    ("a folder beside the file", lambda folder: os.mkdir(os.path.join(folder, "levels", "LEVL2131.DAT")),
     ["language/lang00.dat", "data/pal0-c.dat", "data/hfx0-0.dat", "data/hspr0-0.dat", "levels/levl2131.dat"],
     None),
    ("two more spellings", two_spellings,
     ["language/lang00.dat", "data/pal0-c.dat", "data/hfx0-0.dat", "data/hspr0-0.dat", "levels/levl2131.dat"],
     ("data/pal0-c.dat", "; other spellings, not read: data/PAL0-C.DAT, DATA/pal0-c.dat")),
]


class CheckCases:
    """The tests of the tables. A suite mixes this into its TestCase and gives
    PLATFORM and check(folder, other_user) -> (status, {name: verdict}, the
    names in order)."""

    PLATFORM = LINUX

    def test_a_good_data_set(self):
        with tempfile.TemporaryDirectory(prefix="brevane-check-") as folder:
            dataset.map_data_set(folder)
            status, lines, order = self.check(folder, False)
        self.assertEqual(status, 0, lines)
        self.assertEqual(order, ["language/lang00.dat", "data/pal0-c.dat", "data/hfx0-0.dat", "data/hspr0-0.dat",
                                 "levels/levl2131.dat"])
        self.assertEqual(lines["language/lang00.dat"], "ok, 2 strings")
        self.assertEqual(lines["data/pal0-c.dat"], "ok, 256 colours; owner colours 0 (200, 16, 16), 1 (16, 16, 200), "
                         "2 (16, 200, 16), 3 (200, 200, 16), others (150, 16, 150)")
        self.assertEqual(lines["data/hfx0-0.dat"], "ok, 1 sprites, largest 2 x 1")
        self.assertEqual(lines["data/hspr0-0.dat"], "ok, 1 sprites, largest 3 x 2")
        # Units of owners 0, 1, 2, 3 and others: see the data set's records.
        self.assertEqual(lines["levels/levl2131.dat"], "ok, 128 x 128; units of owner 0: 2, 1: 2, 2: 2, 3: 2, "
                         "other owners: 3; 1 buildings; heights 0 to 65535")

    def test_each_file_gets_its_verdict(self):
        for case in VERDICTS:
            expected = case.lines[self.PLATFORM]
            if expected is NOT_ON_WINDOWS:
                continue
            with self.subTest(case.name):
                with tempfile.TemporaryDirectory(prefix="brevane-check-") as folder:
                    dataset.map_data_set(folder)
                    case.lay_out(folder)
                    status, lines, _ = self.check(folder, case.other_user)
                    self.assertEqual(status, case.status, lines)
                    for name, verdict in expected.items():
                        self.assertEqual(lines.get(name), verdict, lines)
                    others = {name: verdict for name, verdict in lines.items() if name not in expected}
                    self.assertEqual(len(others), 5 - len(expected), lines)
                    self.assertTrue(all(v.startswith("ok, ") and "damaged" not in v for v in others.values()), others)

    def test_names_are_shown_as_found_on_disk_and_the_other_spellings_named(self):
        for name, lay_out, names, others in SPELLINGS:
            with self.subTest(name):
                with tempfile.TemporaryDirectory(prefix="brevane-check-") as folder:
                    dataset.map_data_set(folder)
                    lay_out(folder)
                    status, lines, order = self.check(folder, False)
                    self.assertEqual(status, 0, lines)
                    self.assertEqual(order, names)
                    for shown, verdict in lines.items():
                        self.assertTrue(verdict.startswith("ok, "), lines)
                        if others is not None and shown == others[0]:
                            self.assertTrue(verdict.endswith(others[1]), verdict)
                        else:
                            self.assertNotIn("not read", verdict)
