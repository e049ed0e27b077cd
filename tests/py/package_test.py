"""The Debian package: made with CPack from the build, checked by lintian,
installed into a scratch root, its tool run, its manual pages, changelog and
copyright file read as a user reads them."""

import glob
import gzip
import os
import re
import subprocess
import tempfile
import unittest

import dataset
from tool_test import project_version, read_png
from xsession import BUILD, TOOL

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
# The libraries the programs carry, and the Debian packages that hold them.
LIBRARY_PACKAGES = ["libsdl1.2-compat", "libpng16-16", "zlib1g", "libcli11-dev"]


def manual(path):
    """The manual page as man shows it, plain text, one option to a line."""
    result = subprocess.run(["man", "--warnings", "-l", path], capture_output=True, text=True,
                            env=dict(os.environ, MANWIDTH="250", MAN_KEEP_FORMATTING=""), timeout=60)
    assert result.returncode == 0, result.stderr
    return result.stdout, result.stderr


def section(text, heading):
    """The lines of a manual page's section or subsection heading, up to the next heading."""
    lines = text.splitlines()
    start = next(at for at, line in enumerate(lines) if line.strip() == heading)
    indent = len(lines[start]) - len(lines[start].lstrip())
    end = next((at for at in range(start + 1, len(lines)) if lines[at].strip() and
                len(lines[at]) - len(lines[at].lstrip()) <= indent), len(lines))
    return "\n".join(lines[start + 1:end])


def changelog_date():
    """The date of the changelog's newest entry as YYYY-MM-DD."""
    with open(os.path.join(SOURCE, "docs", "changelog"), encoding="utf-8") as changelog:
        signed = next(line for line in changelog if line.startswith(" -- "))
    day, month, year = re.search(r", (\d+) (\w{3}) (\d{4}) ", signed).groups()
    months = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
    return "%s-%02d-%02d" % (year, months.index(month) + 1, int(day))


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory(prefix="brevane-package-")
        temp = cls.temp.name
        # Made where make package puts it, so that one run of the tests makes
        # the package CI keeps.
        for old in glob.glob(os.path.join(BUILD, "brevane_%s_*.deb" % project_version())):
            os.remove(old)
        made = subprocess.run(["cpack", "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"),
                               "-B", os.path.abspath(BUILD)], cwd=BUILD, capture_output=True, text=True,
                              timeout=300)
        assert made.returncode == 0, made.stdout + made.stderr
        packages = glob.glob(os.path.join(BUILD, "brevane_%s_*.deb" % project_version()))
        assert len(packages) == 1, os.listdir(BUILD)
        cls.package = packages[0]
        cls.root = os.path.join(temp, "root")
        subprocess.run(["dpkg-deb", "-x", cls.package, cls.root], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def installed(self, path):
        return os.path.join(self.root, path.lstrip("/"))

    def test_lintian_finds_no_error_no_warning_and_no_hardening_tag(self):
        result = subprocess.run(["lintian", "--pedantic", "-I", "--fail-on", "error,warning", self.package],
                                capture_output=True, text=True, timeout=600)
        tags = [line for line in result.stdout.splitlines() if line.startswith(("E:", "W:"))]
        self.assertEqual(tags, [])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        # The programs read files from strangers: built with Debian's
        # fortify, stack protector, relro, bindnow and PIE.
        self.assertEqual([line for line in result.stdout.splitlines() if ": hardening-" in line], [])
        self.assertIn("brevane: ", result.stdout, "the informational tags are shown")

    def test_the_sanitizer_build_keeps_its_own_flags(self):
        with tempfile.TemporaryDirectory(prefix="brevane-package-sanitize-") as build:
            configured = subprocess.run(["cmake", "-S", SOURCE, "-B", build, "-DBREVANE_SANITIZE=ON",
                                         "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DBREVANE_TESTS=OFF",
                                         "-DBREVANE_BENCH=OFF"], capture_output=True, text=True, timeout=300)
            self.assertEqual(configured.returncode, 0, configured.stderr)
            with open(os.path.join(build, "src", "CMakeFiles", "brevane_engine.dir", "flags.make")) as flags:
                text = flags.read()
        self.assertIn("-fsanitize=address,undefined", text)
        self.assertNotIn("_FORTIFY_SOURCE", text)
        with open(os.path.join(BUILD, "src", "CMakeFiles", "brevane_engine.dir", "flags.make")) as flags:
            self.assertIn("-D_FORTIFY_SOURCE=", flags.read(), "the package's build is hardened")

    def test_the_package_installs_and_its_tool_runs(self):
        version = project_version()
        fields = subprocess.run(["dpkg-deb", "-f", self.package, "Package", "Version", "Depends", "Section"],
                                capture_output=True, text=True, check=True).stdout
        self.assertIn("Package: brevane\n", fields)
        self.assertIn("Version: %s\n" % version, fields)
        self.assertIn("Section: graphics\n", fields)
        for library in ["libsdl", "libpng"]:
            self.assertIn(library, fields)

        listed = subprocess.run(["dpkg-deb", "-c", self.package], capture_output=True, text=True,
                                check=True).stdout
        paths = {line.split()[-1] for line in listed.splitlines()}
        self.assertTrue(all(path.startswith("./usr/") or path == "./" for path in paths), paths)
        for path in ["./usr/bin/brevane", "./usr/bin/brevane-tool", "./usr/share/doc/brevane/README.md",
                     "./usr/share/doc/brevane/copyright", "./usr/share/doc/brevane/changelog.gz",
                     "./usr/share/man/man1/brevane-tool.1.gz", "./usr/share/man/man1/brevane.1.gz"]:
            self.assertIn(path, paths)

        tool = self.installed("/usr/bin/brevane-tool")
        self.assertEqual(subprocess.run([tool, "--version"], capture_output=True, text=True).stdout,
                         "brevane-tool %s\n" % version)
        with tempfile.TemporaryDirectory(prefix="brevane-package-run-") as temp:
            sample, picture = os.path.join(temp, "set"), os.path.join(temp, "map.png")
            subprocess.run([tool, "sample", sample], check=True, capture_output=True)
            rendered = subprocess.run([tool, "render", "--data", sample, "-o", picture], capture_output=True,
                                      text=True)
            self.assertEqual(rendered.returncode, 0, rendered.stderr)
            self.assertEqual(read_png(picture)[:3], (768, 768, 3))
            build_picture = os.path.join(temp, "build-map.png")
            subprocess.run([TOOL, "render", "--data", sample, "-o", build_picture], check=True, capture_output=True)
            self.assertIsNone(dataset.first_difference(b"".join(read_png(picture)[3]),
                                                       b"".join(read_png(build_picture)[3])))

    def test_both_manual_pages_tell_the_exit_status_and_give_examples(self):
        tool, warnings = manual(self.installed("/usr/share/man/man1/brevane-tool.1.gz"))
        self.assertEqual(warnings, "")
        viewer, warnings = manual(self.installed("/usr/share/man/man1/brevane.1.gz"))
        self.assertEqual(warnings, "")
        for text in [tool, viewer]:
            self.assertIn("EXIT STATUS", text)
            self.assertIn("EXAMPLES", text)
        self.assertIn("brevane-tool - makes, renders and inspects data sets", tool)
        self.assertRegex(section(viewer, "EXIT STATUS"), r"1\s+after Escape or the window's close request")
        self.assertRegex(section(tool, "EXIT STATUS"), r"2\s+an error")
        self.assertIn("brevane-tool sample my-set", section(tool, "EXAMPLES"))
        # Every subcommand, those of level among them, with every option its --help gives.
        for words in [["render"], ["gallery"], ["level", "export"], ["level", "import"], ["pack-sprites"]]:
            with self.subTest(words=words):
                help_text = subprocess.run([TOOL, *words, "--help"], capture_output=True, text=True).stdout
                options = re.findall(r"^  (-\S+(?: \S+)*?)(?:  |\n)", help_text, re.M)
                self.assertIn("-h,--help", options)
                part = section(tool, " ".join(words))
                self.assertIn("brevane-tool %s [OPTIONS]" % " ".join(words), part)
                for option in options:
                    self.assertIn(option, part)
                self.assertIn("Examples:", part)
        self.assertIn("-o,--output DIR REQUIRED", section(tool, "level export"))
        self.assertIn("--base FILE REQUIRED", section(tool, "level import"))

    def test_both_manual_pages_pass_mandoc_lint(self):
        # Every level mandoc knows, down to its style notes (a line past 80
        # bytes, a paragraph macro after a heading, a page without a date).
        for page in ["brevane-tool.1.gz", "brevane.1.gz"]:
            with self.subTest(page):
                result = subprocess.run(["mandoc", "-T", "lint", "-W", "style", self.installed("/usr/share/man/man1/" +
                                                                                              page)],
                                        capture_output=True, text=True, timeout=60)
                self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))
                with gzip.open(self.installed("/usr/share/man/man1/" + page), "rt") as source:
                    heading = source.readline()
                # Dated by the changelog's newest entry, as the package is.
                self.assertRegex(heading, r'^\.TH \S+ 1 %s "' % changelog_date())

    def test_the_tool_page_has_the_edit_script_in_a_section_of_its_own(self):
        tool, _ = manual(self.installed("/usr/share/man/man1/brevane-tool.1.gz"))
        words = section(tool, "EDIT SCRIPT")
        help_text = subprocess.run([TOOL, "level", "edit", "--help"], capture_output=True, text=True).stdout
        block = help_text.split("\nEdit script:\n", 1)[1].splitlines()
        tags = [line.strip() for at, line in enumerate(block[:-1])
                if line.startswith("  ") and not line.startswith("   ") and block[at + 1].startswith("      ")]
        self.assertIn("symmetry none|left-right|top-bottom|four|half-turn", tags)
        for line in block:
            with self.subTest(line=line):
                if line.strip() in tags or line.strip().startswith("Example: "):
                    self.assertRegex(words, r"\n\s*%s[\n ]" % re.escape(line.strip()))
        self.assertIn("EDIT SCRIPT below", section(tool, "level edit"))

    def test_the_changelog_is_of_this_version(self):
        with gzip.open(self.installed("/usr/share/doc/brevane/changelog.gz"), "rt") as changelog:
            first = changelog.readline()
        self.assertEqual(first, "brevane (%s) unstable; urgency=medium\n" % project_version())

    def test_the_copyright_file_holds_the_licence_and_every_librarys_notice(self):
        with open(self.installed("/usr/share/doc/brevane/copyright"), encoding="utf-8") as copyright_file:
            text = copyright_file.read()
        with open(os.path.join(SOURCE, "LICENSE"), encoding="utf-8") as licence:
            self.assertIn(licence.read(), text)
        for package in LIBRARY_PACKAGES:
            with self.subTest(package):
                with open("/usr/share/doc/%s/copyright" % package, encoding="utf-8") as notice:
                    self.assertIn(notice.read(), text)
        self.assertIn("LGPL-2.1", text, "classic SDL 1.2 in place of sdl12-compat")

    def test_the_page_as_one_file_is_in_it_and_the_manual_names_it(self):
        viewer, _ = manual(self.installed("/usr/share/man/man1/brevane.1.gz"))
        self.assertIn("/usr/share/brevane/web/index.html", section(viewer, "IN A BROWSER"))
        with open(os.path.join(BUILD, "CMakeCache.txt"), encoding="utf-8") as cache:
            page = re.search(r"^BREVANE_OFFLINE_PAGE:FILEPATH=(.*)$", cache.read(), re.M).group(1)
        if not page:
            self.skipTest("make web has not made the page as one file, so this build's package holds none")
        with open(self.installed("/usr/share/brevane/web/index.html"), "rb") as shipped, open(page, "rb") as made:
            self.assertEqual(shipped.read(), made.read())
        # Not even a note: a page is no documentation out of place.
        result = subprocess.run(["lintian", "--pedantic", "-I", self.package], capture_output=True, text=True,
                                timeout=600)
        self.assertEqual([line for line in result.stdout.splitlines() if "usr/share/brevane" in line], [])

    def test_the_maintainer_is_a_cmake_variable(self):
        with tempfile.TemporaryDirectory(prefix="brevane-package-configure-") as build:
            who = "Ann Smith <ann@example.org>"
            configured = subprocess.run(["cmake", "-S", SOURCE, "-B", build, "-DBREVANE_MAINTAINER=" + who,
                                         "-DBREVANE_TESTS=OFF", "-DBREVANE_BENCH=OFF"], capture_output=True,
                                        text=True, timeout=300)
            self.assertEqual(configured.returncode, 0, configured.stderr)
            with open(os.path.join(build, "CPackConfig.cmake")) as config:
                self.assertIn('set(CPACK_DEBIAN_PACKAGE_MAINTAINER "%s")' % who, config.read())
        with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as readme:
            self.assertIn("-DBREVANE_MAINTAINER=", readme.read())


if __name__ == "__main__":
    unittest.main()
