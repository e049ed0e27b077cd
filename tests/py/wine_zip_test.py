"""The Windows zip as a user gets it: unpacked into a data set's folder, its
brevane.exe started there under Wine shows the map to the pixel; and what the
programs in it import."""

import glob
import os
import subprocess
import tempfile
import time
import unittest
import zipfile

import png

import dataset
import wine
from viewer_symbols_test import ALLOWED as VIDEO_FUNCTIONS
from xsession import TOOL, XServer

HERE = os.path.dirname(os.path.abspath(__file__))
DIST = os.path.abspath(os.environ.get("BREVANE_DIST", os.path.join(HERE, "..", "..", "dist")))
# The page as one file, which make web made and the zip holds.
OFFLINE_PAGE = os.path.abspath(os.environ.get("BREVANE_OFFLINE_PAGE", os.path.join(HERE, "..", "..", "build-web",
                                                                                  "offline", "index.html")))
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "shell32.dll", "gdi32.dll", "advapi32.dll",
               "winmm.dll"}


def the_zip():
    found = glob.glob(os.path.join(DIST, "brevane-*-win32.zip"))
    if len(found) != 1:
        raise AssertionError("expected one brevane-VERSION-win32.zip in %s, found %s" % (DIST, found))
    return found[0]


def imports(path):
    """{dll name in lower case: [imported function names]} from the PE header."""
    text = subprocess.run(["i686-w64-mingw32-objdump", "-p", path], capture_output=True, text=True,
                          check=True).stdout
    result, current = {}, None
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("DLL Name:"):
            current = result.setdefault(line.split(":", 1)[1].strip().lower(), [])
        elif current is not None and line and line.split()[-1].isidentifier() and len(line.split()) >= 2:
            current.append(line.split()[-1])
        elif not line:
            current = None
    return result


def setUpModule():
    wine.ready_prefix()


class ZipTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory(prefix="brevane-zip-")
        self.dir = self.temp.name
        with zipfile.ZipFile(the_zip()) as archive:
            self.names = archive.namelist()
            archive.extractall(self.dir)

    def tearDown(self):
        self.temp.cleanup()

    def test_holds_the_programs_the_dll_and_the_texts_at_its_top(self):
        self.assertEqual(sorted(self.names), ["LICENCES.txt", "README.txt", "SDL-COPYING.txt", "SDL.dll",
                                              "brevane-tool.exe", "brevane.exe", "brevane.html"])
        with open(os.path.join(self.dir, "README.txt"), "rb") as readme:
            text = readme.read()
        self.assertIn(b"Double-click brevane.exe", text)
        # Started elsewhere the viewer finds nothing: the first lines say so.
        self.assertIn(b"started in", b" ".join(text.split(b"\r\n")[:6]))
        self.assertIn(b"brevane-tool sample .", text)
        self.assertIn(b'--data "C:\\My Set\\"', text, "the backslash before a closing quote")
        for name in ["README.txt", "LICENCES.txt", "SDL-COPYING.txt"]:
            with open(os.path.join(self.dir, name), "rb") as text_file:
                self.assertNotIn(b"\n", text_file.read().replace(b"\r\n", b""), "Windows line ends in " + name)
        with open(os.path.join(self.dir, "SDL-COPYING.txt"), "rb") as licence:
            self.assertIn(b"GNU LESSER GENERAL PUBLIC LICENSE", licence.read())

    def test_holds_the_page_as_one_file_and_the_readme_tells_of_it(self):
        with open(os.path.join(self.dir, "brevane.html"), "rb") as shipped, open(OFFLINE_PAGE, "rb") as made:
            self.assertEqual(shipped.read(), made.read(), "the zip's brevane.html is not " + OFFLINE_PAGE)
        with open(os.path.join(self.dir, "README.txt"), "rb") as readme:
            self.assertIn(b"Double-click brevane.html", readme.read())

    def test_the_licences_of_brevane_and_of_what_the_tool_holds(self):
        with open(os.path.join(self.dir, "LICENCES.txt"), "rb") as licences:
            text = licences.read().replace(b"\r\n", b"\n")
        with open(os.path.join(HERE, "..", "..", "LICENSE"), "rb") as licence:
            self.assertIn(licence.read(), text)
        # zlib and CLI11 as the Debian packages the build takes them from give
        # their notices; libpng's is its Debian source package's.
        for notice in ["/usr/share/doc/libz-mingw-w64-dev/copyright", "/usr/share/doc/libcli11-dev/copyright"]:
            with open(notice, "rb") as expected:
                self.assertIn(expected.read(), text)
        self.assertIn(b"Upstream-Name: libpng", text)
        self.assertIn(b"License: libpng", text)

    def test_needs_nothing_but_sdl_and_the_system(self):
        viewer = imports(os.path.join(self.dir, "brevane.exe"))
        self.assertLessEqual(set(viewer) - {"sdl.dll"}, SYSTEM_DLLS, viewer)
        # The viewer reaches SDL through the same few functions as on Linux.
        self.assertEqual(set(viewer["sdl.dll"]), VIDEO_FUNCTIONS)
        for name in ["brevane-tool.exe", "SDL.dll"]:
            with self.subTest(name):
                self.assertLessEqual(set(imports(os.path.join(self.dir, name))) - {"sdl.dll"}, SYSTEM_DLLS)

    def test_unpacked_beside_the_sample_it_shows_the_map_exactly(self):
        subprocess.run([TOOL, "sample", self.dir, "--seed", "3"], check=True, capture_output=True, timeout=60)
        rendered = os.path.join(self.dir, "linux.png")
        subprocess.run([TOOL, "render", "--data", self.dir, "-o", rendered], check=True, capture_output=True,
                       timeout=60)
        with open(rendered, "rb") as file:
            _, _, rows, _ = png.Reader(file=file).asRGB8()
            expected = b"".join(bytes(row) for row in rows)
        server = XServer()
        try:
            with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
                # Started as a double-click starts it: in its own folder.
                viewer = subprocess.Popen(["wine", "brevane.exe"], cwd=self.dir, env=wine.env(server.env()),
                                          stdin=subprocess.DEVNULL, stdout=out, stderr=err)
                try:
                    window = server.find_window("Brevane", timeout=20)
                    deadline = time.monotonic() + 10
                    while dataset.first_difference(server.screenshot(window), expected) is not None:
                        if time.monotonic() > deadline:
                            self.fail(dataset.first_difference(server.screenshot(window), expected))
                        time.sleep(0.1)
                    server.xdotool("windowfocus", "--sync", str(window.id))
                    server.xdotool("key", "Escape")
                    self.assertEqual(viewer.wait(timeout=20), 1)
                finally:
                    if viewer.poll() is None:
                        viewer.kill()
                        viewer.wait()
        finally:
            server.close()


if __name__ == "__main__":
    unittest.main()
