"""The Windows zip as a user gets it: unpacked into a data set's folder, its
brevane.exe started there under Wine shows the map to the pixel; and what the
programs in it import."""

import glob
import os
import struct
import subprocess
import tempfile
import time
import unittest
import zipfile
from xml.etree import ElementTree

import png

import dataset
import wine
from tool_test import project_version
from viewer_symbols_test import ALLOWED as VIDEO_FUNCTIONS
from xsession import TOOL, XServer

HERE = os.path.dirname(os.path.abspath(__file__))
DIST = os.path.abspath(os.environ.get("BREVANE_DIST", os.path.join(HERE, "..", "..", "dist")))
# The four owners' colours of the sample palette, which the icon's units wear.
OWNER_COLOURS = [(230, 30, 30), (40, 90, 240), (30, 200, 60), (250, 220, 20)]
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


def resources(path):
    """{(type, id): bytes} of a Windows program's resources, read from its
    .rsrc section: the resource directory's three levels (type, name,
    language), the first language of each."""
    with open(path, "rb") as program:
        data = program.read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    assert data[pe:pe + 4] == b"PE\0\0", path
    count, = struct.unpack_from("<H", data, pe + 6)
    optional_size, = struct.unpack_from("<H", data, pe + 20)
    optional = pe + 24
    magic, = struct.unpack_from("<H", data, optional)
    directories = optional + (96 if magic == 0x10B else 112)
    rsrc, _ = struct.unpack_from("<II", data, directories + 8 * 2)  # the resource table's entry
    for k in range(count):
        _, virtual_size, address, raw_size, raw = struct.unpack_from("<8sIIII", data, pe + 24 + optional_size + 40 * k)
        if address <= rsrc < address + max(virtual_size, raw_size):
            break
    else:
        raise AssertionError("%s has no resource section" % path)

    def file_offset(rva):
        return rva - address + raw

    root = file_offset(rsrc)
    found = {}

    def walk(offset, keys):
        named, numbered = struct.unpack_from("<HH", data, offset + 12)
        for k in range(named + numbered):
            ident, target = struct.unpack_from("<II", data, offset + 16 + 8 * k)
            key = keys + [ident & 0x7FFFFFFF if ident & 0x80000000 else ident]
            if target & 0x80000000:
                walk(root + (target & 0x7FFFFFFF), key)
            elif tuple(key[:2]) not in found:
                at, size = struct.unpack_from("<II", data, root + target)
                found[tuple(key[:2])] = data[file_offset(at):file_offset(at) + size]

    walk(root, [])
    return found


def version_strings(block):
    """The fixed file version (four numbers) and the strings of a version
    resource: nodes of length, value length, type and a UTF-16 key, each
    aligned to four bytes, their children after their value."""
    fixed, strings = None, {}

    def node(at, depth):
        length, value_length, kind = struct.unpack_from("<HHH", block, at)
        end_key = at + 6
        while block[end_key:end_key + 2] != b"\0\0":
            end_key += 2
        key = block[at + 6:end_key].decode("utf-16-le")
        value_at = (end_key + 2 + 3) & ~3
        nonlocal fixed
        if key == "VS_VERSION_INFO":
            signature, _, ms, ls = struct.unpack_from("<IIII", block, value_at)
            assert signature == 0xFEEF04BD
            fixed = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
        value_size = value_length * (2 if kind == 1 else 1)
        if kind == 1 and depth == 3:
            strings[key] = block[value_at:value_at + value_size].decode("utf-16-le").rstrip("\0")
        child = (value_at + value_size + 3) & ~3
        while child < at + length:
            child = node(child, depth + 1)
        return (at + length + 3) & ~3

    node(0, 0)
    return fixed, strings


def icon_pixels(image):
    """(width, height, {(r, g, b)}, the alpha of the corner and of the
    centre) of an icon image, a bitmap or a PNG."""
    if image.startswith(b"\x89PNG"):
        width, height, rows, _ = png.Reader(bytes=image).asRGBA8()
        rows = [bytes(row) for row in rows]
        pixel = lambda x, y: tuple(rows[y][4 * x:4 * x + 4])
    else:
        size, width, twice, planes, bits = struct.unpack_from("<IiiHH", image, 0)
        assert (size, twice, planes, bits) == (40, 2 * width, 1, 32), (size, twice, planes, bits)
        height = width

        def pixel(x, y):
            at = 40 + 4 * ((height - 1 - y) * width + x)
            b, g, r, a = image[at:at + 4]
            return r, g, b, a
    colours = {pixel(x, y)[:3] for y in range(height) for x in range(width) if pixel(x, y)[3] == 255}
    return width, height, colours, pixel(0, 0)[3], pixel(width // 2, height // 2)[3]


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
        # The edit script's words, every one, as level edit --help gives them.
        words = subprocess.run([TOOL, "level", "edit", "--help"], capture_output=True, text=True,
                               check=True).stdout.split("\nEdit script:\n", 1)[1].rstrip("\n")
        self.assertIn("  symmetry none|", words)
        self.assertIn(b"\r\nEditing a level\r\n", text)
        self.assertTrue(("\r\n\r\n" + words.replace("\n", "\r\n") + "\r\n\r\n").encode() in text,
                        "README.txt holds the words of level edit --help, with Windows line ends")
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

    def test_both_programs_carry_their_version_icon_and_manifest(self):
        version = project_version()
        for name in ["brevane.exe", "brevane-tool.exe"]:
            with self.subTest(name):
                found = resources(os.path.join(self.dir, name))
                # What Properties shows: the project's version, in numbers and in words.
                fixed, strings = version_strings(found[(16, 1)])
                self.assertEqual(fixed, tuple(int(part) for part in version.split(".")) + (0,))
                self.assertEqual((strings["FileVersion"], strings["ProductVersion"]), (version, version))
                self.assertEqual((strings["OriginalFilename"], strings["ProductName"]), (name, "Brevane"))
                self.assertIn("Brevane", strings["FileDescription"])

                # The manifest Windows reads at the start: DPI awareness per
                # monitor (the map shown 1:1 at any scaling), long paths, and
                # Windows Vista to 11.
                manifest = ElementTree.fromstring(found[(24, 1)])
                settings = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
                settings_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
                self.assertEqual(manifest.find(".//%sdpiAware" % settings).text, "true/pm")
                self.assertEqual(manifest.find(".//%sdpiAwareness" % settings_2016).text.split(", ")[0],
                                 "PerMonitorV2")
                self.assertEqual(manifest.find(".//%slongPathAware" % settings_2016).text, "true")
                systems = {os_id.get("Id") for os_id in
                           manifest.iter("{urn:schemas-microsoft-com:compatibility.v1}supportedOS")}
                self.assertEqual(systems, {"{e2011457-1546-43c5-a5fe-008deee3d3f0}",
                                           "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
                                           "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
                                           "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
                                           "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})
                identity = manifest.find("{urn:schemas-microsoft-com:asm.v1}assemblyIdentity")
                self.assertEqual(identity.get("version"), version + ".0")

                # The icon: every size Explorer asks for, each drawn: water
                # round an island, a unit of each of the four owners' colours
                # on it, the corners transparent.
                group = found[(14, 1)]
                reserved, kind, count = struct.unpack_from("<HHH", group, 0)
                self.assertEqual((reserved, kind), (0, 1))
                sizes = []
                for k in range(count):
                    width, height, _, _, _, bits, _, ident = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * k)
                    side = width or 256
                    sizes.append(side)
                    drawn_width, drawn_height, colours, corner, centre = icon_pixels(found[(3, ident)])
                    self.assertEqual((drawn_width, drawn_height, bits), (side, side, 32))
                    self.assertLess(corner, 32, "the rounded corner shows what is behind it")
                    self.assertEqual(centre, 255)
                    self.assertLessEqual(set(OWNER_COLOURS), colours, side)
                self.assertEqual(sorted(sizes), [16, 24, 32, 48, 256])

    def test_needs_nothing_but_sdl_and_the_system(self):
        viewer = imports(os.path.join(self.dir, "brevane.exe"))
        self.assertLessEqual(set(viewer) - {"sdl.dll"}, SYSTEM_DLLS, viewer)
        # The viewer reaches SDL through the same few functions as on Linux.
        self.assertEqual(set(viewer["sdl.dll"]), VIDEO_FUNCTIONS)
        for name in ["brevane-tool.exe", "SDL.dll"]:
            with self.subTest(name):
                self.assertLessEqual(set(imports(os.path.join(self.dir, name))) - {"sdl.dll"}, SYSTEM_DLLS)
        # The tool opens no window and loads no video library.
        self.assertNotIn("sdl.dll", imports(os.path.join(self.dir, "brevane-tool.exe")))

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
