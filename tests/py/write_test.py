"""What brevane-tool writes, and above all what it will not: each case runs
the real tool on files the test lays out and checks the status, the line on
stderr, and that every file that was there before is byte for byte and mode
for mode as it was."""

import ctypes
import os
import pty
import re
import resource
import shutil
import signal
import stat
import struct
import subprocess
import tempfile
import time
import unittest
import urllib.parse
import zlib

import png

import dataset
import kind_cases
import stop_cases
from xsession import TOOL

SANITIZED = os.environ.get("BREVANE_SANITIZED") == "1"
TEMPORARY = re.compile(r"^\.brevane-[0-9a-f]{8}-[0-9a-f]{8}-[0-9a-f]{4}$")
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
NOBODY = ("setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups")


def run(*args, cwd=None, prefix=(), preexec_fn=None, env=None, timeout=120):
    result = subprocess.run([*prefix, TOOL, *args], cwd=cwd, capture_output=True, timeout=timeout,
                            preexec_fn=preexec_fn, env=env)
    return result.returncode, result.stdout.decode(errors="replace"), result.stderr.decode(errors="replace")


def stoppable():
    """For a child that the test stops: SIGINT and SIGTERM as a shell's
    foreground job has them, even where the test itself was started with them
    ignored (a background job of a shell without job control), which the tool
    keeps."""
    for number in (signal.SIGINT, signal.SIGTERM):
        signal.signal(number, signal.SIG_DFL)


def exchange_offered(folder):
    """Whether the file system of folder exchanges two folders in one step
    (renameat2 with RENAME_EXCHANGE), as the tool asks it to."""
    libc = ctypes.CDLL(None, use_errno=True)
    first, second = os.path.join(folder, "exchange-a"), os.path.join(folder, "exchange-b")
    os.mkdir(first)
    os.mkdir(second)
    try:
        return libc.renameat2(-100, first.encode(), -100, second.encode(), 2) == 0  # AT_FDCWD, RENAME_EXCHANGE
    finally:
        os.rmdir(first)
        os.rmdir(second)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def snapshot(folder):
    """Every entry below folder: relative path -> (kind, bytes or link target, mode, owner)."""
    entries = {}
    for root, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(root, name)
            info = os.lstat(path)
            if stat.S_ISLNK(info.st_mode):
                content = ("link", os.readlink(path))
            elif stat.S_ISDIR(info.st_mode):
                content = ("folder", None)
            else:
                content = ("file", read(path))
            entries[os.path.relpath(path, folder)] = content + (stat.S_IMODE(info.st_mode), info.st_uid)
    return entries


def temporaries(folder):
    return [os.path.join(root, name) for root, folders, files in os.walk(folder) for name in files
            if TEMPORARY.match(name)]


def png_bytes(width, height, rows, **kinds):
    with tempfile.TemporaryFile() as f:
        png.Writer(width, height, **kinds).write(f, rows)
        f.seek(0)
        return f.read()


def chunk(kind, data, length=None):
    crc = zlib.crc32(kind + data) & 0xFFFFFFFF
    return struct.pack(">I", len(data) if length is None else length) + kind + data + struct.pack(">I", crc)


def hostile_png(width, height, depth=16, colour=0, extra=b""):
    """A PNG whose header claims width x height, with chunks of extra and a
    tiny image stream: a few dozen bytes."""
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", zlib.compress(b"\0" * 64))
            + chunk(b"IEND", b""))


# Runs the tool and prints its peak resident memory. A fresh, small process
# starts it, because a child's peak counts the process it was forked from.
MEASURE = """
import resource, subprocess, sys
result = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
sys.stderr.buffer.write(result.stderr)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
sys.exit(result.returncode)
"""


def peak_kb(args, cwd):
    """(status, stderr, peak resident memory of the tool in KiB)."""
    result = subprocess.run(["/usr/bin/python3", "-c", MEASURE, TOOL, *args], cwd=cwd, capture_output=True,
                            timeout=300)
    return result.returncode, result.stderr.decode(errors="replace"), int(result.stdout)


class WriteCase(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory(prefix="brevane-write-")
        self.dir = self.temp.name
        os.chmod(self.dir, 0o755)

    def tearDown(self):
        subprocess.run(["chmod", "-R", "u+w", self.dir])
        self.temp.cleanup()

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def ok(self, *args, **kinds):
        code, out, err = run(*args, cwd=self.dir, **kinds)
        self.assertEqual(code, 0, out + err)
        return out, err

    def sample(self, name="set", *extra):
        self.ok("sample", name, *extra)
        return self.path(name)

    def assert_refused(self, args, *words, status=2, prefix=(), unchanged=None):
        """Status 2 and one line holding words; every file below unchanged (the
        test folder by default) as it was, and no temporary left."""
        folder = unchanged or self.dir
        before = snapshot(folder)
        code, out, err = run(*args, cwd=self.dir, prefix=prefix)
        self.assertEqual(code, status, out + err)
        lines = err.strip("\n").split("\n")
        self.assertEqual(len(lines), 1, err)
        for word in words:
            self.assertIn(word, lines[0])
        self.assertEqual(snapshot(folder), before, "every file as it was")
        self.assertEqual(temporaries(folder), [])
        return lines[0]


class KindTest(WriteCase):
    """Case 16: a command replaces only a file of the kind it writes, unless
    --force; and case 1, sample over a data set."""

    def test_each_writer_replaces_only_its_own_kind(self):
        self.sample()
        self.ok("level", "export", "set/levels/levl2131.dat", "-o", "out")
        self.ok("palette", "set/data/pal0-c.dat", "--text")
        out, _ = self.ok("palette", "set/data/pal0-c.dat", "--text")
        dataset.write(self.dir, "pal.txt", out.encode())
        out, _ = self.ok("strings", "set/language/lang00.dat")
        dataset.write(self.dir, "str.txt", out.encode())
        self.ok("sprites", "set/data/hfx0-0.dat", "--palette", "set/data/pal0-c.dat", "-o", "fx")
        dataset.write(self.dir, "data/notes.txt", b"my notes")
        level, palette = "set/levels/levl2132.dat", "set/data/pal0-c.dat"
        heights = struct.unpack_from("<16384H", read(self.path("set/levels/levl2131.dat")))
        land = next(i for i, h in enumerate(heights) if h > 0)
        point = "%d,%d" % (2 * (land % 128), 2 * (land // 128))
        dataset.write(self.dir, level, read(self.path("set/levels/levl2131.dat")))
        cases = [
            (["render", "--data", "set", "-o", level], level, "is named like a data set's level, not a PNG file"),
            (["path", "--data", "set", "--from", point, "--to", point, "-o", palette], palette,
             "is named like a data set's palette, not a PNG file"),
            (["palette", palette, "-o", "data/notes.txt"], "data/notes.txt", "is a text, not a PNG file"),
            (["level", "import", "out", "--base", "set/levels/levl2131.dat", "-o", "data/notes.txt"],
             "data/notes.txt", "is a text, not a level file"),
            (["pack-palette", "pal.txt", "-o", "set/data/hfx0-0.dat"], "set/data/hfx0-0.dat",
             "is named like a data set's sprite bank, not a palette file"),
            (["pack-sprites", "fx", "--palette", palette, "-o", palette], palette,
             "is named like a data set's palette, not a sprite bank"),
            (["pack-strings", "str.txt", "-o", level], level, "is named like a data set's level, not a language file"),
            (["pack-strings", "str.txt", "-o", "set/data/hspr0-0.dat"], "set/data/hspr0-0.dat",
             "is named like a data set's sprite bank, not a language file"),
        ]
        for args, target, words in cases:
            with self.subTest(args[0], target=target):
                line = self.assert_refused(args, target, words, "--force")
                self.assertTrue(line.startswith("brevane-tool: " + target + ": "), line)
        # --force overrides that check: the file is replaced, and nothing beside it.
        dataset.write(self.dir, "victim.dat", b"x" * 10)
        self.ok("pack-palette", "pal.txt", "-o", "victim.dat", "--force")
        self.assertEqual(read(self.path("victim.dat")), read(self.path(palette)))
        # Each replaces its own kind without a word.
        self.ok("pack-palette", "pal.txt", "-o", palette)
        self.ok("pack-strings", "str.txt", "-o", "set/language/lang00.dat")
        self.ok("render", "--data", "set", "-o", "out/heights.png")

    def test_force_never_overrides_the_link_folder_or_permission_rules(self):
        self.sample()
        out, _ = self.ok("palette", "set/data/pal0-c.dat", "--text")
        dataset.write(self.dir, "pal.txt", out.encode())
        os.symlink("set/data/pal0-c.dat", self.path("link.dat"))
        os.symlink("nowhere", self.path("dead.dat"))
        os.mkdir(self.path("folder.dat"))
        for target, words in [("link.dat", "is a link to set/data/pal0-c.dat"), ("dead.dat", "is a link to nowhere"),
                              ("folder.dat", "is a folder")]:
            with self.subTest(target=target):
                for force in ([], ["--force"]):
                    self.assert_refused(["pack-palette", "pal.txt", "-o", target, *force], target + ": " + words)

    def test_sample_replaces_nothing_of_a_data_set_unless_forced(self):
        self.sample("precious", "--seed", "3")
        dataset.write(self.dir, "precious/levels/levl2131.dat", b"my edited level" * 20000)
        line = self.assert_refused(["sample", "precious"], "is there already", "--force")
        self.assertIn("precious/language/lang00.dat", line, "the first file it would write is named")
        # Any spelling the viewer would read counts: DATA/PAL0-C.DAT is data/pal0-c.dat.
        self.sample("other")
        os.rename(self.path("other", "data"), self.path("other", "DATA"))
        os.remove(self.path("other", "language", "lang00.dat"))
        self.assert_refused(["sample", "other"], "other/DATA/pal0-c.dat: is there already")
        self.ok("sample", "precious", "--force")
        self.assertEqual(read(self.path("precious/levels/levl2131.dat")), read(self.path("other/levels/levl2131.dat")))

    def test_sample_never_writes_through_a_link_inside_its_folder(self):
        os.makedirs(self.path("elsewhere"))
        os.makedirs(self.path("set"))
        os.symlink("../elsewhere", self.path("set", "levels"))
        self.assert_refused(["sample", "set", "--force"], "set/levels: is a link")
        self.assertEqual(os.listdir(self.path("elsewhere")), [])


class AsRootAndAsAUser:
    """Runs self.scenario(prefix, me, other) as root, then as the user nobody:
    prefix starts the tool as that user, me is its user and group number,
    other another's."""

    def test_as_root(self):
        self.scenario((), 0, 65534)

    def test_as_a_user(self):
        if run("--version", prefix=NOBODY)[0] != 0:
            self.skipTest("cannot run the tool as the user nobody (setpriv)")
        self.scenario(NOBODY, 65534, 0)


class KindTableTest(kind_cases.KindCases, WriteCase):
    """Case 16 over every writer: the table of kind_cases."""

    def tool(self, *args, cwd=None):
        return run(*args, cwd=cwd)


class StopTest(stop_cases.StopCases, WriteCase):
    """Case 2: what a kill at each point of a write leaves (stop_cases)."""

    KILLED = -signal.SIGKILL

    def setUp(self):
        super().setUp()
        self.NO_EXCHANGE = not exchange_offered(self.dir)

    def tool(self, *args, cwd=None, env=None):
        return run(*args, cwd=cwd, env=dict(os.environ, **(env or {})))

    def fixture(self, *args, cwd=None):
        code, out, err = run(*args, cwd=cwd)
        self.assertEqual(code, 0, out + err)
        return out


class FileTest(WriteCase):
    """Cases 4, 5, 6, 7 and 9: sizes, pairs, modes and owners, long names, no memory."""

    def test_a_writer_never_writes_what_its_loader_refuses(self):
        self.sample()
        before = read(self.path("set/language/lang00.dat"))
        # One string of 40 million characters: 80 MB of language file, over the 64 MiB a data file may hold.
        with open(self.path("big.txt"), "wb") as f:
            f.write(b"0\t" + b"a" * 40000000 + b"\n")
        self.assert_refused(["pack-strings", "big.txt", "-o", "set/language/lang00.dat"],
                            "set/language/lang00.dat", "80000002 bytes", "67108864")
        self.assertEqual(read(self.path("set/language/lang00.dat")), before)

    def test_a_failed_export_leaves_the_old_pair_whole(self):
        self.sample("one", "--seed", "1")
        self.sample("two", "--seed", "2")
        self.ok("level", "export", "one/levels/levl2131.dat", "-o", "pair")
        before = snapshot(self.path("pair"))

        def small_disk():  # heights.png (some 10 kB) fits, objects.csv (some 38 kB) does not
            resource.setrlimit(resource.RLIMIT_FSIZE, (20000, 20000))
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)

        code, _, err = run("level", "export", "two/levels/levl2131.dat", "-o", "pair", cwd=self.dir,
                           preexec_fn=small_disk)
        self.assertEqual(code, 2, err)
        self.assertIn("pair/objects.csv: cannot be written: file too large", err)
        self.assertEqual(snapshot(self.path("pair")), before, "both files of the first level")
        self.assertEqual(temporaries(self.dir), [])

    def test_a_replaced_file_keeps_its_mode_and_owner(self):
        self.sample()
        out, _ = self.ok("palette", "set/data/pal0-c.dat", "--text")
        dataset.write(self.dir, "pal.txt", out.replace("\n0 ", "\n0 ", 1).encode())
        target = self.path("theirs.dat")
        dataset.write(self.dir, "theirs.dat", bytes(1024))
        os.chown(target, 65534, 65534)
        os.chmod(target, 0o600)
        self.ok("pack-palette", "pal.txt", "-o", "theirs.dat")
        info = os.stat(target)
        self.assertEqual((stat.S_IMODE(info.st_mode), info.st_uid, info.st_gid), (0o600, 65534, 65534))
        self.assertEqual(read(target), read(self.path("set/data/pal0-c.dat")))
        os.chmod(target, 0o751)
        self.ok("pack-palette", "pal.txt", "-o", "theirs.dat")
        self.assertEqual(stat.S_IMODE(os.stat(target).st_mode), 0o751)

    def test_a_file_the_user_may_not_write_is_refused(self):
        # As root every file is writable: run as a user for whom the mode holds.
        self.sample()
        out, _ = self.ok("palette", "set/data/pal0-c.dat", "--text")
        dataset.write(self.dir, "mine/pal.txt", out.encode())
        dataset.write(self.dir, "mine/pal.dat", bytes(1024))
        dataset.write(self.dir, "mine/open.dat", bytes(1024))
        subprocess.run(["chown", "-R", "nobody:nogroup", self.path("mine")], check=True)
        os.chmod(self.path("mine", "pal.dat"), 0o444)
        if run("--version", prefix=NOBODY)[0] != 0:
            self.skipTest("cannot run the tool as the user nobody (setpriv)")
        self.assert_refused(["pack-palette", "mine/pal.txt", "-o", "mine/pal.dat", "--force"],
                            "mine/pal.dat: is read-only (mode 0444)", prefix=NOBODY)
        code, out, err = run("pack-palette", "mine/pal.txt", "-o", "mine/open.dat", cwd=self.dir, prefix=NOBODY)
        self.assertEqual(code, 0, err)
        self.assertEqual(os.stat(self.path("mine", "open.dat")).st_uid, 65534)

    def test_names_up_to_the_longest_a_folder_takes(self):
        self.sample()
        for length in (220, 250, 255):
            with self.subTest(length=length):
                name = "m" * (length - 4) + ".png"
                self.ok("render", "--data", "set", "-o", name)
                self.assertEqual(read(self.path(name))[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual(temporaries(self.dir), [])

    @unittest.skipIf(SANITIZED, "the sanitizers reserve more address space than any limit the test could set")
    def test_no_memory_is_one_line_and_writes_nothing(self):
        self.sample()
        out, _ = self.ok("strings", "set/language/lang00.dat")
        with open(self.path("big.txt"), "wb") as f:
            f.write(b"0\t" + b"b" * 30000000 + b"\n")
        dataset.write(self.dir, "lang.dat", b"old strings")
        before = snapshot(self.dir)

        def little_memory():
            resource.setrlimit(resource.RLIMIT_AS, (160 * 2 ** 20, 160 * 2 ** 20))

        code, out, err = run("pack-strings", "big.txt", "-o", "lang.dat", cwd=self.dir, preexec_fn=little_memory)
        self.assertEqual(code, 2, out + err)
        self.assertEqual(err.count("\n"), 1, err)
        self.assertRegex(err, r"^brevane-tool: (big\.txt|lang\.dat): out of memory; nothing was written\n$")
        self.assertEqual(snapshot(self.dir), before)


class SpritesTest(WriteCase):
    """Case 3: the number of sprites never changes silently."""

    def test_an_export_over_a_larger_one_is_refused_or_forced(self):
        palette = dataset.palette_file({n: (n, n, n) for n in range(256)})
        dataset.write(self.dir, "pal.dat", palette)
        six = dataset.sprite_bank([(1, 1, bytes((1, n, 0))) for n in range(6)])
        four = dataset.sprite_bank([(1, 1, bytes((1, n + 10, 0))) for n in range(4)])
        dataset.write(self.dir, "six.dat", six)
        dataset.write(self.dir, "four.dat", four)
        self.ok("sprites", "six.dat", "--palette", "pal.dat", "-o", "out")
        self.assert_refused(["sprites", "four.dat", "--palette", "pal.dat", "-o", "out"],
                            "out: holds numbered pictures", "0004.png, 0005.png", "--force")
        out, _ = self.ok("sprites", "four.dat", "--palette", "pal.dat", "-o", "out", "--force")
        self.assertIn("removed 2 pictures", out)
        self.assertEqual(sorted(os.listdir(self.path("out"))), ["0000.png", "0001.png", "0002.png", "0003.png"])
        out, _ = self.ok("pack-sprites", "out", "--palette", "pal.dat", "-o", "again.dat")
        self.assertIn("wrote 4 sprites to again.dat from 4 pictures, numbers 0 to 3", out)
        self.assertEqual(read(self.path("again.dat")), four)
        os.remove(self.path("out", "0001.png"))
        out, _ = self.ok("pack-sprites", "out", "--palette", "pal.dat", "-o", "again.dat")
        self.assertIn("from 3 pictures, numbers 0, 2 to 3; the other 1 are empty", out)


class TextTest(WriteCase):
    """Cases 11, 12 and 17: text from other editors, exact round trips, messages."""

    def test_crlf_lines_and_a_byte_order_mark(self):
        self.sample()
        dataset.write(self.dir, "crlf.txt", b"\xef\xbb\xbf0\tone\r\n\r\n1\ttwo\r\n2\t\r\n")
        self.ok("pack-strings", "crlf.txt", "-o", "lang.dat")
        self.assertEqual(read(self.path("lang.dat")), dataset.utf16_strings(["one", "two", ""]))
        self.ok("level", "export", "set/levels/levl2131.dat", "-o", "out")
        csv = read(self.path("out", "objects.csv"))
        dataset.write(self.dir, "out/objects.csv", b"\xef\xbb\xbf" + csv.replace(b"\n", b"\r\n"))
        self.ok("level", "import", "out", "--base", "set/levels/levl2131.dat", "-o", "new.dat")
        self.assertEqual(read(self.path("new.dat")), read(self.path("set/levels/levl2131.dat")))
        out, _ = self.ok("palette", "set/data/pal0-c.dat", "--text")
        dataset.write(self.dir, "pal.txt", b"\xef\xbb\xbf" + out.replace("\n", "\r\n").encode())
        self.ok("pack-palette", "pal.txt", "-o", "pal.dat")
        self.assertEqual(read(self.path("pal.dat")), read(self.path("set/data/pal0-c.dat")))
        # What cannot be seen in a line is shown in the message that quotes it.
        dataset.write(self.dir, "out/objects.csv", b"\xef\xbb\xbf\xef\xbb\xbf" + csv)
        self.assert_refused(["level", "import", "out", "--base", "set/levels/levl2131.dat", "-o", "new.dat"],
                            "objects.csv:1:1:", '"\\u{FEFF}record,kind')

    def test_every_language_file_comes_back_byte_for_byte(self):
        units = lambda *u: struct.pack("<%dH" % len(u), *u)
        files = {
            "lone surrogates": units(0xD800, 0x41, 0, 0xDC00, 0, 0xDBFF, 0xDFFF, 0xD83C, 0),
            "an odd last byte": dataset.utf16_strings(["a"]) + b"\x42",
            "no zero unit at the end": units(0x41, 0, 0x42),
            "no zero unit and an odd byte": units(0x41) + b"\x00",
            "one byte": b"\x07",
            "6000 strings": dataset.utf16_strings(["s%d" % n for n in range(6000)]),
            "5000 strings, the last without its zero": dataset.utf16_strings(["t"] * 4999) + units(0x74),
            "a text that looks like a keyword": dataset.utf16_strings(["no zero unit after the last string"]),
        }
        for name, data in files.items():
            with self.subTest(name):
                dataset.write(self.dir, "lang.dat", data)
                code, out, err = run("strings", "lang.dat", cwd=self.dir)
                self.assertEqual(code, 0, err)
                self.assertNotIn("\ufffd", out)
                dataset.write(self.dir, "lang.txt", out.encode())
                # A file of its own for each: one byte 0x07 is a text, which no
                # writer replaces without --force.
                back = "back-%d.dat" % len(os.listdir(self.dir))
                self.ok("pack-strings", "lang.txt", "-o", back)
                self.assertEqual(read(self.path(back)), data)
        dataset.write(self.dir, "many.dat", files["6000 strings"])
        self.assertEqual(run("strings", "many.dat", cwd=self.dir)[2],
                         "brevane-tool: many.dat: strings 5000 to 5999 lie past the 5000 the viewer indexes "
                         "(printed all the same)\n")

    def test_messages_quote_fields_short_and_visible(self):
        self.sample()
        self.ok("level", "export", "set/levels/levl2131.dat", "-o", "out")
        lines = read(self.path("out", "objects.csv")).split(b"\n")
        for name, field, words in [("a 50 MB field", b"9" * 50000000, ["owner \"99999999999999999999...\""]),
                                   ("a zero byte", b"1\x002", ['owner must be a whole number, not "1\\x002"'])]:
            with self.subTest(name):
                edited = list(lines)
                edited[5] = b"4,1,0," + field + b",1,1"
                dataset.write(self.dir, "out/objects.csv", b"\n".join(edited))
                line = self.assert_refused(["level", "import", "out", "--base", "set/levels/levl2131.dat",
                                            "-o", "new.dat"], "objects.csv:6:7:", *words)
                self.assertLess(len(line), 300)
        # A write error in the same words as a read error.
        _, entries, _ = run("palette", "set/data/pal0-c.dat", "--text", cwd=self.dir)
        dataset.write(self.dir, "palette.txt", entries.encode())
        code, _, err = run("pack-palette", "palette.txt", "-o", "no/such/pal.dat", cwd=self.dir)
        self.assertEqual((code, err), (2, "brevane-tool: no/such/pal.dat: cannot be written: no such file or directory\n"))


class PngTest(WriteCase):
    """Case 10: what a PNG claims costs nothing before it is refused."""

    LIMIT_KB = 64 * 1024

    def setUp(self):
        super().setUp()
        self.sample()
        self.ok("level", "export", "set/levels/levl2131.dat", "-o", "out")
        os.mkdir(self.path("sprites"))

    def cases(self):
        text = chunk(b"tEXt", b"k\0v", length=0x7FFFFFF0)  # claims 2 GiB, holds 3 bytes
        return [
            ("a 2 GiB text chunk in heights.png", "heights", hostile_png(128, 128, extra=text), "is damaged"),
            ("an 8192 x 8192 heights.png", "heights", hostile_png(8192, 8192), "must be 128 x 128"),
            ("a 2 GiB text chunk in a sprite", "sprite", hostile_png(16, 16, 8, 6, extra=text), "is damaged"),
            ("a 65535 x 65535 sprite", "sprite", hostile_png(65535, 65535, 8, 6), "more than the 67108864 pixels"),
            ("a 100000 x 1 sprite", "sprite", hostile_png(100000, 1, 8, 6), "more than the 65535 x 65535"),
        ]

    def run_case(self, kind, data):
        if kind == "heights":
            dataset.write(self.dir, "out/heights.png", data)
            return ["level", "import", "out", "--base", "set/levels/levl2131.dat", "-o", "new.dat"]
        dataset.write(self.dir, "sprites/0000.png", data)
        return ["pack-sprites", "sprites", "--palette", "set/data/pal0-c.dat", "-o", "bank.dat"]

    def test_a_hostile_picture_is_refused_by_its_header(self):
        for name, kind, data, words in self.cases():
            with self.subTest(name):
                self.assert_refused(self.run_case(kind, data), words)

    @unittest.skipIf(SANITIZED, "the sanitizers' own memory makes the peak no measure of the tool's")
    def test_a_refused_picture_and_any_heights_png_cost_under_64_mb(self):
        for name, kind, data, words in self.cases():
            with self.subTest(name):
                code, err, peak = peak_kb(self.run_case(kind, data), self.dir)
                self.assertEqual(code, 2, err)
                self.assertIn(words, err)
                self.assertLess(peak, self.LIMIT_KB, "%d KiB" % peak)
        self.ok("level", "export", "set/levels/levl2131.dat", "-o", "out")
        code, err, peak = peak_kb(self.run_case("heights", read(self.path("out", "heights.png"))), self.dir)
        self.assertEqual(code, 0, err)
        self.assertLess(peak, self.LIMIT_KB, "%d KiB for a good heights.png" % peak)

    @unittest.skipIf(SANITIZED, "the sanitizers' own memory makes the peak no measure of the tool's")
    def test_a_large_sprite_picture_costs_what_its_bank_does(self):
        # 8192 x 8192 fully transparent: a bank of some 8 kB, a picture that
        # would take 256 MB of cells if it were read whole.
        packer = zlib.compressobj(9)
        stream = b"".join(packer.compress(b"\0" + bytes(8192 * 4)) for _ in range(8192)) + packer.flush()
        header = struct.pack(">IIBBBBB", 8192, 8192, 8, 6, 0, 0, 0)
        data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", stream) + chunk(b"IEND", b""))
        code, err, peak = peak_kb(self.run_case("sprite", data), self.dir)
        self.assertEqual(code, 0, err)
        self.assertLess(peak, self.LIMIT_KB, "%d KiB" % peak)
        bank = read(self.path("bank.dat"))
        self.assertEqual(struct.unpack_from("<4sIHH", bank), (b"PSFB", 1, 8192, 8192))
        self.assertEqual(len(bank), 16 + 8192, "one end byte per row")


class DiskTest(WriteCase):
    """Every file is on the disk before any is renamed over its target, and a
    folder put in place whole holds its files on the disk: a crash then leaves
    each target old or new and whole."""

    CALL = re.compile(r"^(?:\d+ +)?(\w+)\((.*)\) += (-?\d+)")

    def traced(self, *args):
        """The tool's opens, syncs, folders made and renames, in order, as (call, arguments, result)."""
        log = os.path.join(self.dir, "..", os.path.basename(self.dir) + ".trace")
        self.addCleanup(lambda: os.path.exists(log) and os.remove(log))
        result = subprocess.run(["strace", "-f", "-qq", "-o", log, "-e",
                                 "trace=openat,fsync,fdatasync,syncfs,sync,rename,renameat,renameat2,mkdir,mkdirat",
                                 TOOL, *args], cwd=self.dir, capture_output=True, timeout=300)
        self.assertLessEqual(result.returncode, 1, result.stderr)
        calls = []
        with open(log) as f:
            for line in f:
                found = self.CALL.match(line)
                if found:
                    calls.append((found.group(1), found.group(2), int(found.group(3))))
        return calls

    def assert_synced_before_renamed(self, calls):
        """Each temporary renamed over a target was made, then put on the disk by
        an fsync of it or a syncfs after its making, before its rename; each
        folder made with a temporary's name and renamed into place had every
        folder in it that files were renamed into synced after those renames,
        and before its own. Gives the number of fsyncs of temporaries, of
        syncfs, of files renamed and of folders put in place."""
        opened = {}    # fd -> (path, a folder), of the latest open
        made = {}      # temporary -> when it was made
        made_folders = set()  # those of them that are folders
        synced = {}    # temporary -> when it was synced on its own
        folder_synced = {}  # folder -> when it was last synced
        renamed_into = {}   # folder -> when a file was last renamed into it
        passes = []    # when a syncfs was made
        fsyncs = 0
        renamed = 0
        moved = 0
        for at, (call, arguments, result) in enumerate(calls):
            words = [word.strip(' "') for word in arguments.split(",")]
            if call == "openat" and result >= 0:
                opened[result] = (words[1], "O_DIRECTORY" in arguments)
                if "O_CREAT" in arguments and TEMPORARY.match(os.path.basename(words[1])):
                    made[words[1]] = at
            elif call in ("mkdir", "mkdirat") and result == 0:
                path = words[0] if call == "mkdir" else words[1]
                if TEMPORARY.match(os.path.basename(path)):
                    made[path] = at
                    made_folders.add(path)
            elif call in ("fsync", "fdatasync"):
                path, folder = opened.get(int(words[0]), ("", False))
                if folder:
                    folder_synced[path] = at
                elif TEMPORARY.match(os.path.basename(path)):
                    synced[path] = at
                    fsyncs += 1
            elif call == "syncfs":
                self.assertEqual(result, 0)
                passes.append(at)
            elif call.startswith("rename"):
                source, target = (words[0], words[1]) if call == "rename" else (words[1], words[3])
                if not TEMPORARY.match(os.path.basename(source)):
                    continue
                self.assertIn(source, made)
                if source not in made_folders:
                    self.assertTrue(made[source] < synced.get(source, -1) < at or
                                    any(made[source] < p < at for p in passes), source + " was not on the disk")
                    renamed += 1
                    renamed_into[os.path.dirname(target)] = at
                    continue
                # A folder: what was renamed into it is on the disk with it.
                inside = [folder for folder in renamed_into if folder == source or folder.startswith(source + "/")]
                self.assertTrue(inside, source + " was put in place empty")
                for folder in inside:
                    self.assertTrue(renamed_into[folder] < folder_synced.get(folder, -1) < at,
                                    folder + " was not on the disk")
                moved += 1
        self.assertGreater(renamed, 0)
        return fsyncs, len(passes), renamed, moved

    def test_one_file_is_synced_on_its_own(self):
        self.sample()
        self.assertEqual(self.assert_synced_before_renamed(self.traced("render", "--data", "set", "-o", "map.png")),
                         (1, 0, 1, 0))
        # The pair into a new folder, put in place whole.
        self.assertEqual(self.assert_synced_before_renamed(
            self.traced("level", "export", "set/levels/levl2131.dat", "-o", "exported")), (2, 0, 2, 1))

    def test_many_files_are_synced_in_one_pass(self):
        self.sample("set", "--levels", "6")
        gallery = os.path.join(self.dir, "..", os.path.basename(self.dir) + "-gallery")
        self.addCleanup(shutil.rmtree, gallery, True)
        self.assertEqual(self.assert_synced_before_renamed(self.traced("gallery", "--data", "set", "-o", gallery)),
                         (0, 1, 6 * 2 + 2, 1), "one pass for the pictures, page and list; the pictures' folder")


class SignalTest(WriteCase):
    """Case 8: what a stopped run leaves."""

    def start(self, *args):
        return subprocess.Popen([TOOL, *args], cwd=self.dir, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                preexec_fn=stoppable)

    def test_sigint_and_sigterm_remove_the_temporaries(self):
        self.sample()
        with open(self.path("big.txt"), "wb") as f:
            f.write(b"0\t" + b"c" * 20000000 + b"\n")
        dataset.write(self.dir, "lang.dat", b"old strings")
        before = snapshot(self.dir)
        stopped = 0
        for attempt in range(12):
            with self.subTest(attempt=attempt):
                process = self.start("pack-strings", "big.txt", "-o", "lang.dat")
                time.sleep(0.05 + 0.02 * attempt)
                process.send_signal(signal.SIGINT if attempt % 2 else signal.SIGTERM)
                status = process.wait(timeout=60)
                stopped += status < 0
                self.assertEqual(temporaries(self.dir), [])
                if status == 0:
                    return  # it ended before the signal came; later attempts would too
                self.assertEqual(snapshot(self.dir), before)
        self.assertGreater(stopped, 0, "the signals came while it ran")

    def test_what_a_kill_leaves_is_passed_over_and_removed_by_the_next_write(self):
        self.sample()
        with open(self.path("big.txt"), "wb") as f:
            f.write(b"0\t" + b"d" * 20000000 + b"\n")
        left = []
        for delay in (0.3, 0.5, 0.8, 1.2, 2.0):
            process = self.start("pack-strings", "big.txt", "-o", "set/levels/lang.dat")
            time.sleep(delay)
            process.kill()
            process.wait()
            left = temporaries(self.dir)
            if left:
                break
        if not left:
            self.skipTest("no kill came while the temporary was there")
        # A gallery does not take it for a level, and the next write of its target removes it.
        code, out, err = run("gallery", "--data", "set", "-o", self.path("..", os.path.basename(self.dir) + "-g"),
                             cwd=self.dir)
        subprocess.run(["rm", "-rf", self.dir + "-g"])
        self.assertEqual(code, 0, err)
        self.assertIn("wrote 1 of 1 levels", out)
        self.ok("pack-strings", "big.txt", "-o", "set/levels/lang.dat")
        self.assertEqual(temporaries(self.dir), [])


class GalleryTest(WriteCase):
    """Case 2 and 7: the gallery's folder."""

    def setUp(self):
        super().setUp()
        self.sample("set", "--levels", "3")
        self.outside = tempfile.TemporaryDirectory(prefix="brevane-gallery-")
        self.addCleanup(self.outside.cleanup)
        self.out = os.path.join(self.outside.name, "out")

    def gallery(self, data="set"):
        return run("gallery", "--data", data, "-o", self.out, cwd=self.dir)

    def test_only_a_new_empty_or_own_folder_outside_the_data_set(self):
        os.makedirs(self.out)
        dataset.write(self.out, "index.html", b"<html>my own page</html>")
        self.assert_refused(["gallery", "--data", "set", "-o", self.out], "holds files no gallery wrote",
                            "index.html", unchanged=self.outside.name)
        for inside in ("set", "set/levels", "set/levels/new"):
            with self.subTest(inside=inside):
                self.assert_refused(["gallery", "--data", "set", "-o", inside], "lies inside the data folder")
        os.remove(os.path.join(self.out, "index.html"))
        os.makedirs(self.path("elsewhere"))
        os.symlink(self.path("elsewhere"), os.path.join(self.out, "thumbnails"))
        self.assert_refused(["gallery", "--data", "set", "-o", self.out], "thumbnails: is a link")
        self.assertEqual(os.listdir(self.path("elsewhere")), [])

    def test_a_new_gallery_removes_the_pictures_of_its_last_one_and_nothing_else(self):
        code, _, err = self.gallery()
        self.assertEqual(code, 0, err)
        dataset.write(self.out, "notes.txt", b"mine")
        os.remove(self.path("set", "levels", "levl2133.dat"))
        code, _, err = self.gallery()
        self.assertEqual(code, 0, err)
        # The second run's pictures in a folder of their own; the first's are gone.
        self.assertEqual(sorted(os.listdir(self.out)), [".brevane-gallery", "index.html", "notes.txt", "pictures-2"])
        self.assertEqual(sorted(os.listdir(os.path.join(self.out, "pictures-2"))),
                         ["levl2131.png", "levl2132.png", "thumbnails"])
        self.assertEqual(sorted(os.listdir(os.path.join(self.out, "pictures-2", "thumbnails"))),
                         ["levl2131.png", "levl2132.png"])
        self.assertEqual(read(os.path.join(self.out, "notes.txt")), b"mine")

    def test_a_stopped_gallery_leaves_the_last_one_whole(self):
        code, _, err = self.gallery()
        self.assertEqual(code, 0, err)
        # One level at a time, so that most of the gallery is still to come when the
        # signal does; on a busy machine it may still end first: then again, with more.
        for levels in (60, 300, 1000):
            with self.subTest(levels=levels):
                before = snapshot(self.out)
                self.ok("sample", "many", "--levels", str(levels), "--force")
                # On a terminal the progress comes at every level.
                master, slave = pty.openpty()
                process = subprocess.Popen([TOOL, "gallery", "--data", "many", "-o", self.out, "--jobs", "1"],
                                           cwd=self.dir, stdout=subprocess.DEVNULL, stderr=slave,
                                           preexec_fn=stoppable)
                os.close(slave)
                seen = b""
                while b"level 20 of" not in seen:
                    try:
                        piece = os.read(master, 64)
                    except OSError:
                        piece = b""
                    self.assertTrue(piece, "the gallery ended before level 20: " + seen.decode(errors="replace"))
                    seen += piece
                process.send_signal(signal.SIGINT)
                process.wait(timeout=60)
                os.close(master)
                if process.returncode == 0:
                    continue  # it was done before the signal came
                self.assertEqual(process.returncode, -signal.SIGINT)
                self.assertEqual(snapshot(self.out), before)
                self.assertEqual(temporaries(self.outside.name), [])
                return
        self.fail("every gallery ended before its signal came")

    @unittest.skipIf(SANITIZED, "the sanitizers reserve more address space than any limit the test could set")
    def test_no_memory_on_any_thread_is_one_line_and_leaves_the_last_gallery(self):
        code, _, err = self.gallery()
        self.assertEqual(code, 0, err)
        before = snapshot(self.out)
        self.ok("sample", "many", "--levels", "40")
        short = 0
        # Less memory than the threads and their pictures take, at several
        # points: the workers' making, their drawing, their encoding.
        for megabytes in (50, 60, 70, 100, 140, 145, 150, 160, 170, 180, 190, 200, 260, 330):
            def little_memory():
                resource.setrlimit(resource.RLIMIT_AS, (megabytes << 20, megabytes << 20))

            with self.subTest(megabytes=megabytes):
                code, out, err = run("gallery", "--data", "many", "-o", self.out, "--jobs", "16", cwd=self.dir,
                                     preexec_fn=little_memory)
                lines = [line for line in err.splitlines() if not line.startswith("brevane-tool: gallery: level ")]
                if code == 0:
                    before = snapshot(self.out)  # a whole new gallery: the next one is held to it
                    continue
                short += 1
                self.assertEqual(code, 2, out + err)
                self.assertEqual(len(lines), 1, err)
                # No memory for a level, or for libpng's encoding of its picture, in its words.
                self.assertRegex(lines[0], r"^brevane-tool: ((levels/levl\d+\.dat: )?out of memory; nothing was "
                                           r"written|\S+/levl\d+\.png: cannot be written: [^:]*(: )?"
                                           r"([Ii]nsufficient|[Oo]ut of|no) memory( for the picture)?)$")
                self.assertEqual(snapshot(self.out), before)
                self.assertEqual(temporaries(self.outside.name), [])
        self.assertGreater(short, 0, "some limit was too low for the gallery")

    def test_an_entry_that_cannot_be_written_is_refused_and_the_rest_go_on(self):
        level = read(self.path("set", "levels", "levl2131.dat"))
        long_stem = "n" * 254  # NAME.png would be 258 bytes, more than a name may have
        dataset.write(self.dir, "set/levels/" + long_stem, level)
        dataset.write(self.dir, "set/levels/" + "k" * 246 + ".dat", level)  # its picture's name: 250 bytes
        code, out, err = self.gallery()
        self.assertEqual(code, 1, err)
        self.assertIn("wrote 4 of 5 levels", out)
        self.assertIn("levels/%s: its picture %s.png cannot be written: file name too long" % (long_stem, long_stem),
                      err)
        self.assertTrue(os.path.isfile(os.path.join(self.out, "pictures-1", "k" * 246 + ".png")))
        self.assertTrue(os.path.isfile(os.path.join(self.out, "index.html")))


class ExportFolderTest(WriteCase):
    """Case 2: level export replaces its folder whole, so only a new or empty
    one, or one that holds nothing but the pair, and keeps its mode and owner."""

    def test_a_folder_holding_other_files_is_refused_naming_them(self):
        self.sample()
        self.ok("level", "export", "set/levels/levl2131.dat", "-o", "pair")
        export = ["level", "export", "set/levels/levl2131.dat", "-o", "pair"]
        dataset.write(self.dir, "pair/notes.txt", b"mine")
        os.mkdir(self.path("pair", "more"))
        self.assert_refused(export, "pair: holds other files than the ones it writes (more, notes.txt)",
                            "give a new or empty folder")
        os.remove(self.path("pair", "notes.txt"))
        os.rmdir(self.path("pair", "more"))
        os.mkdir(self.path("empty"))
        self.ok("level", "export", "set/levels/levl2131.dat", "-o", "empty")
        self.assertEqual(snapshot(self.path("empty")), snapshot(self.path("pair")))
        # The data set's own folder is no export's.
        self.assert_refused(["level", "export", "set/levels/levl2131.dat", "-o", "set"],
                            "set: holds other files than the ones it writes (data, language, levels)")

    def test_the_folder_and_its_files_keep_their_mode_and_owner(self):
        self.sample()
        self.ok("level", "export", "set/levels/levl2131.dat", "-o", "pair")
        for name, mode in (("pair", 0o750), ("pair/heights.png", 0o600), ("pair/objects.csv", 0o640)):
            os.chown(self.path(name), 65534, 65534)
            os.chmod(self.path(name), mode)
        self.ok("level", "export", "set/levels/levl2131.dat", "-o", "pair")
        for name, mode in (("pair", 0o750), ("pair/heights.png", 0o600), ("pair/objects.csv", 0o640)):
            with self.subTest(name=name):
                info = os.stat(self.path(name))
                self.assertEqual((stat.S_IMODE(info.st_mode), info.st_uid, info.st_gid), (mode, 65534, 65534))


class PermissionTest(AsRootAndAsAUser, WriteCase):
    """Case 4: a file or folder whose mode gives the user's class (its owner,
    its group, the others) no write bit is refused, --force or not, and root
    counts as the owner; as root and as a user who is not."""

    def scenario(self, prefix, me, other):
        self.sample()
        out, _ = self.ok("palette", "set/data/pal0-c.dat", "--text")
        dataset.write(self.dir, "pal.txt", out.encode())
        palette = read(self.path("set/data/pal0-c.dat"))
        old = bytes(range(256)) * 4  # 1024 bytes that are no text: a palette writer's own kind

        def place(number, kind, owner, mode):
            """A folder of the case, and in it the file or folder the case is about."""
            folder = self.path("c%d" % number)
            os.mkdir(folder)
            os.chown(folder, me, me)
            target = os.path.join(folder, "target")
            if kind == "file":
                dataset.write(folder, "target", old)
            else:
                os.mkdir(target)
            os.chown(target, owner, owner)
            os.chmod(target, mode)
            return "c%d/target" % number

        root = me == 0
        # (what, the file's or folder's owner and mode, refused with these words or written)
        cases = [
            ("a file of mine, 0444", "file", me, 0o444, "is read-only (mode 0444)"),
            ("a file of mine that others may write, 0466", "file", me, 0o466, "is read-only (mode 0466)"),
            ("another's file, 0644", "file", other, 0o644, None if root else "is read-only (mode 0644)"),
            ("another's file that others may write, 0646", "file", other, 0o646, None),
            ("a folder of mine, 0555", "folder", me, 0o555, "(mode 0555), which the tool does not override"),
            ("another's folder, 0755", "folder", other, 0o755,
             None if root else "(mode 0755), which the tool does not override"),
            ("another's folder that others may write, 0757", "folder", other, 0o757, None),
        ]
        for number, (what, kind, owner, mode, refused) in enumerate(cases):
            with self.subTest(what):
                target = place(number, kind, owner, mode)
                if kind == "folder":
                    target += "/pal.dat"
                args = ["pack-palette", "pal.txt", "-o", target, "--force"]
                if refused:
                    line = self.assert_refused(args, refused, prefix=prefix)
                    self.assertTrue(line.startswith("brevane-tool: " + target + ": "), line)
                    continue
                code, out, err = run(*args, cwd=self.dir, prefix=prefix)
                self.assertEqual(code, 0, err)
                self.assertEqual(read(self.path(target)), palette)
                if kind == "file":
                    self.assertEqual(stat.S_IMODE(os.stat(self.path(target)).st_mode), mode)
        # A folder of mine, 0555: nothing made in it, no export and no gallery there.
        folder = place(len(cases), "folder", me, 0o555)
        for args, words in [(["render", "--data", "set", "-o", folder + "/new/map.png"],
                             folder + "/new: cannot be made: its folder "),
                            (["level", "export", "set/levels/levl2131.dat", "-o", folder], "is read-only (mode 0555)"),
                            (["level", "export", "set/levels/levl2131.dat", "-o", folder + "/pair"],
                             "its folder "),
                            (["gallery", "--data", "set", "-o", folder], "is read-only (mode 0555)"),
                            (["sprites", "set/data/hfx0-0.dat", "--palette", "set/data/pal0-c.dat", "-o", folder],
                             "is read-only (mode 0555)")]:
            with self.subTest(args[0], target=args[-1]):
                self.assert_refused(args, words, prefix=prefix)



@unittest.skipIf(SANITIZED, "the sanitizers reserve more address space than any limit the test could set")
class SmallMemoryTest(AsRootAndAsAUser, WriteCase):
    """Case 5: every command, --version too, in a small address space: the
    tool loads no video library (which would abort at start), and out of
    memory anywhere is one line and status 2; as root and as a user."""

    COMMANDS = [
        ["--version"], ["--help"], ["sample", "out/new"], ["render", "--data", "set", "-o", "out/map.png"],
        ["sprites", "set/data/hspr0-0.dat", "--palette", "set/data/pal0-c.dat", "-o", "out/sprites"],
        ["path", "--data", "set", "--from", "POINT", "--to", "POINT", "-o", "out/path.png"], ["check", "--data", "set"],
        ["gallery", "--data", "set", "-o", "out/gallery"], ["strings", "set/language/lang00.dat"],
        ["palette", "set/data/pal0-c.dat", "-o", "out/swatch.png"], ["palette", "set/data/pal0-c.dat", "--text"],
        ["level", "export", "set/levels/levl2131.dat", "-o", "out/pair"],
        ["level", "import", "pair", "--base", "set/levels/levl2131.dat", "-o", "out/import.dat"],
        ["level", "edit", "set/levels/levl2131.dat", "--script", "edit.txt", "-o", "out/edit.dat"],
        ["level", "check", "set/levels/levl2131.dat"],
        ["level", "diff", "set/levels/levl2131.dat", "set/levels/levl2132.dat", "-o", "out/diff.png"],
        ["pack-sprites", "sprites", "--palette", "set/data/pal0-c.dat", "-o", "out/bank.dat"],
        ["pack-strings", "str.txt", "-o", "out/lang.dat"], ["pack-palette", "pal.txt", "-o", "out/pal.dat"],
    ]
    # Kilobytes of address space, as ulimit -v counts them.
    LIMITS = (25000, 16000, 12000, 10000)

    def scenario(self, prefix, owner, other):
        self.sample("set", "--levels", "2")
        out, _ = self.ok("palette", "set/data/pal0-c.dat", "--text")
        dataset.write(self.dir, "pal.txt", out.encode())
        out, _ = self.ok("strings", "set/language/lang00.dat")
        dataset.write(self.dir, "str.txt", out.encode())
        dataset.write(self.dir, "edit.txt", b"raise 64 64 radius 5 strength 300\n")
        self.ok("sprites", "set/data/hspr0-0.dat", "--palette", "set/data/pal0-c.dat", "-o", "sprites")
        self.ok("level", "export", "set/levels/levl2131.dat", "-o", "pair")
        heights = struct.unpack_from("<16384H", read(self.path("set/levels/levl2131.dat")))
        land = next(i for i, h in enumerate(heights) if h > 0)
        point = "%d,%d" % (2 * (land % 128), 2 * (land // 128))
        for command in self.COMMANDS:
            args = [point if word == "POINT" else word for word in command]
            shutil.rmtree(self.path("out"), ignore_errors=True)
            os.mkdir(self.path("out"))
            os.chown(self.path("out"), owner, owner)
            normal = run(*args, cwd=self.dir, prefix=prefix)
            self.assertIn(normal[0], (0, 1), normal)
            for limit in self.LIMITS:
                def small():
                    resource.setrlimit(resource.RLIMIT_AS, (limit << 10, limit << 10))

                with self.subTest(" ".join(command), limit=limit):
                    shutil.rmtree(self.path("out"))
                    os.mkdir(self.path("out"))
                    os.chown(self.path("out"), owner, owner)
                    code, stdout, err = run(*args, cwd=self.dir, prefix=prefix, preexec_fn=small)
                    lines = [line for line in err.splitlines() if not line.startswith("brevane-tool: gallery: level ")]
                    if code == 2:
                        self.assertEqual(len(lines), 1, err)
                        self.assertRegex(lines[0], r"^brevane-tool: .*(out of|no) memory")
                        self.assertEqual(os.listdir(self.path("out")), [], "nothing written")
                    else:
                        self.assertEqual((code, stdout), normal[:2], err)
                    if command == ["--version"]:
                        self.assertEqual((code, err), (0, ""))



class LinkTest(WriteCase):
    """Case 7: a link that ends the path the user gives, or one inside OUT, is
    never written through; the folders on the way are the user's, links or not."""

    def test_an_out_that_is_a_link_to_a_folder_is_refused(self):
        self.sample()
        os.mkdir(self.path("real"))
        os.symlink("real", self.path("link"))
        for args in (["level", "export", "set/levels/levl2131.dat", "-o", "link"],
                     ["sprites", "set/data/hspr0-0.dat", "--palette", "set/data/pal0-c.dat", "-o", "link"],
                     ["sample", "link"], ["gallery", "--data", "set", "-o", self.path("link")]):
            with self.subTest(args[0]):
                self.assert_refused(args, "link: is a link to real",
                                    "never writes through a link that ends a path (give the folder itself)")
                self.assertEqual(os.listdir(self.path("real")), [])

    def test_a_link_on_the_way_leads_where_it_points(self):
        self.sample()
        os.mkdir(self.path("real"))
        os.symlink("real", self.path("link"))
        self.ok("render", "--data", "set", "-o", "link/map.png")
        self.ok("level", "export", "set/levels/levl2131.dat", "-o", "link/pair")
        self.ok("sprites", "set/data/hspr0-0.dat", "--palette", "set/data/pal0-c.dat", "-o", "link/sprites")
        self.assertEqual(sorted(os.listdir(self.path("real"))), ["map.png", "pair", "sprites"])
        self.assertEqual(sorted(os.listdir(self.path("real", "pair"))), ["heights.png", "objects.csv"])
        self.assertTrue(os.path.islink(self.path("link")), "the link itself is left as it was")


class GalleryStopTest(WriteCase):
    """Case 2 for the gallery: killed at each point of its write, it leaves a
    page whose every picture comes from the page's own run."""

    LINK = re.compile(r'(?:href|src)="([^"]+)"')

    def gallery(self, data, out, env=None):
        return run("gallery", "--data", data, "-o", out, cwd=self.dir, env=dict(os.environ, **(env or {})))

    def test_a_killed_gallery_leaves_a_page_whose_pictures_are_of_its_run(self):
        self.sample("one", "--seed", "1", "--levels", "3")
        self.sample("two", "--seed", "7", "--levels", "2")
        outside = tempfile.TemporaryDirectory(prefix="brevane-gallery-")
        self.addCleanup(outside.cleanup)
        out = os.path.join(outside.name, "out")
        # Each run's pictures, from a gallery of its own: folder/name -> bytes.
        pictures = {}
        for name in ("one", "two"):
            code, _, err = self.gallery(name, os.path.join(outside.name, "ref-" + name))
            self.assertEqual(code, 0, err)
            pictures[name] = {os.path.relpath(path, "pictures-1"): data for path, data in
                              dataset.tree(os.path.join(outside.name, "ref-" + name)).items()
                              if path.startswith("pictures-1/")}
        code, _, err = self.gallery("one", out)
        self.assertEqual(code, 0, err)
        saved = os.path.join(outside.name, "saved")
        shutil.copytree(out, saved, symlinks=True)

        def restore():
            shutil.rmtree(out)
            shutil.copytree(saved, out, symlinks=True)

        def assert_of_one_run():
            page = read(os.path.join(out, "index.html")).decode()
            run_name = "one" if "<title>Levels of one</title>" in page else "two"
            self.assertIn("<title>Levels of %s</title>" % run_name, page)
            links = sorted(set(urllib.parse.unquote(link) for link in self.LINK.findall(page)))
            self.assertEqual(len(links), len(pictures[run_name]), links)  # each picture and thumbnail
            folders = {link.split("/")[0] for link in links}
            self.assertEqual(len(folders), 1, links)
            for link in links:
                folder, rest = link.split("/", 1)
                self.assertTrue(os.path.isfile(os.path.join(out, link)), link + " is there")
                self.assertEqual(read(os.path.join(out, link)), pictures[run_name][rest],
                                 link + " is a picture of the page's own run")

        def check(point):
            assert_of_one_run()
            # The next gallery removes what the kill left, and only that.
            code, _, err = self.gallery("two", out)
            self.assertEqual(code, 0, err)
            assert_of_one_run()
            self.assertIn("<title>Levels of two</title>", read(os.path.join(out, "index.html")).decode())
            names = sorted(os.listdir(out))
            self.assertEqual(names[:2], [".brevane-gallery", "index.html"])
            self.assertEqual(len(names), 3, names)
            self.assertRegex(names[2], r"^pictures-\d+$")

        points = []
        for n in range(1, 100):
            restore()
            code, _, err = self.gallery("two", out, env={"BREVANE_STOP_AT": str(n)})
            point = stop_cases.stopped_at(err)
            if point is None:
                self.assertEqual(code, 0, err)
                break
            self.assertEqual(code, -signal.SIGKILL, err)
            points.append(point)
            with self.subTest(point=n, name=point):
                check(point)
        self.assertIn("a folder of the batch is in place", points)
        self.assertIn("a picture of the last gallery is removed", points)


class GalleryOwnTest(AsRootAndAsAUser, WriteCase):
    """Case 3: a gallery removes only pictures of its own, whatever its list
    names; as root and as a user who is not."""

    def scenario(self, prefix, owner, other):
        self.sample("set", "--levels", "2")
        outside = tempfile.mkdtemp(prefix="brevane-gallery-", dir=os.path.dirname(self.dir))
        self.addCleanup(shutil.rmtree, outside, True)
        os.chmod(outside, 0o755)
        out = os.path.join(outside, "out")
        os.mkdir(out)
        os.chown(out, owner, owner)

        def gallery():
            code, _, err = run("gallery", "--data", "set", "-o", out, cwd=self.dir, prefix=prefix)
            self.assertEqual(code, 0, err)
            return [line for line in err.splitlines() if not line.startswith("brevane-tool: gallery: level ")]

        self.assertEqual(gallery(), [])
        # Files of the user's that the list names, and names it must never reach.
        dataset.write(out, "precious.txt", b"mine")
        dataset.write(out, "pictures-1/notes.png", b"my notes, named like a picture")
        dataset.write(outside, "outside.png", PNG_SIGNATURE + b"a picture of mine beside the gallery")
        with open(os.path.join(out, ".brevane-gallery"), "a") as mark:
            mark.write("precious.txt\npictures-1/notes.png\n../outside.png\n/etc/passwd\npictures-1/../../outside.png\n")
        for path in ("precious.txt", "pictures-1/notes.png"):
            os.chown(os.path.join(out, path), owner, owner)
        self.assertEqual(gallery(), [
            "brevane-tool: %s/pictures-1/notes.png: listed as the gallery's, but no picture of its own: kept" % out,
            "brevane-tool: %s/precious.txt: listed as the gallery's, but no picture of its own: kept" % out,
            "brevane-tool: %s/pictures-1: holds files the gallery did not write: kept" % out])
        self.assertEqual(read(os.path.join(out, "precious.txt")), b"mine")
        self.assertEqual(sorted(os.listdir(os.path.join(out, "pictures-1"))), ["notes.png"],
                         "the last run's pictures are gone, the user's file is not")
        self.assertEqual(read(os.path.join(outside, "outside.png")), PNG_SIGNATURE + b"a picture of mine beside "
                                                                                    b"the gallery")
        self.assertEqual(sorted(os.listdir(out)), [".brevane-gallery", "index.html", "pictures-1", "pictures-2",
                                                   "precious.txt"])
        # Named once: the list no longer has them, and the files stay.
        self.assertEqual(gallery(), [])
        self.assertEqual(read(os.path.join(out, "precious.txt")), b"mine")
        self.assertEqual(read(os.path.join(out, "pictures-1", "notes.png")), b"my notes, named like a picture")



if __name__ == "__main__":
    unittest.main()
