"""The tests of scripts/check-docs.py: each rule on a small tree written
here, what it must refuse and what it must take."""
import importlib.util
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
found = importlib.util.spec_from_file_location("check_docs", os.path.join(HERE, "check-docs.py"))
check_docs = importlib.util.module_from_spec(found)
found.loader.exec_module(check_docs)

TREE = ["src/data/file_read.h", "src/data/file_read_posix.cpp", "src/data/file_read_windows.cpp",
        "tools/platform/cores.h", "tools/platform/cores_posix.cpp", "src/app/main_web.cpp", "tests/py/tool_test.py",
        "tests/py/wine_tool_test.py", "tests/py/wine_zip_test.py", "tests/page/keep_rules_test.mjs",
        "scripts/check-docs.py", "build/made_test.py"]
# Names every file of TREE that must be named, each one way: a path, a room's path, a bare name, a pattern.
SOUND = ("`data/file_read.h` (`file_read_posix.cpp`, `src/data/file_read_windows.cpp`), `platform/cores.h`\n"
         "(`cores_posix.cpp`), `src/app/*_web.cpp`; suites `tests/py/tool_test.py`, `tests/py/wine_*_test.py`, `tests/page/*_test.mjs`;\n"
         "`scripts/check-docs.py`; filled in or made: `NAME_command.cpp`, `build-web/x.js`, `brevane.js`.\n")


class CheckDocsTest(unittest.TestCase):
    def faults(self, doc, tree=TREE):
        with tempfile.TemporaryDirectory() as root:
            for path in tree:
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                open(os.path.join(root, path), "w").close()
            with open(os.path.join(root, "HACKING.md"), "w", encoding="utf-8") as out:
                out.write(doc)
            return check_docs.check(root)

    def test_a_doc_that_names_each_file_one_way_or_another_passes(self):
        self.assertEqual(self.faults(SOUND), [])

    def test_a_named_file_that_is_not_there_is_named(self):
        cases = [("`data/file_reed.h`", "data/file_reed.h"), ("`tests/py/gone_test.py`", "tests/py/gone_test.py"),
                 ("`missing.cpp`", "missing.cpp"), ("`tests/py/web_*_test.py`", "tests/py/web_*_test.py"),
                 ("`edit/file_read.h`", "edit/file_read.h")]  # a header of another room
        for named, line in cases:
            with self.subTest(named=named):
                self.assertEqual(self.faults(SOUND + named + "\n"),
                                 ["HACKING.md names %s, which is not there" % line])

    def test_a_suite_or_platform_file_the_doc_leaves_out_is_named(self):
        cases = [("`tests/py/wine_*_test.py`, ", "tests/py/wine_tool_test.py: the suite"),
                 ("`cores_posix.cpp`", "tools/platform/cores_posix.cpp: the platform file"),
                 ("`tests/page/*_test.mjs`", "tests/page/keep_rules_test.mjs: the suite"),
                 (", `src/app/*_web.cpp`", "src/app/main_web.cpp: the platform file")]
        for left_out, line in cases:
            with self.subTest(left_out=left_out):
                faults = self.faults(SOUND.replace(left_out, ""))
                self.assertIn(line + " is not named in HACKING.md", faults)
        # Both wine suites are left out when their pattern goes.
        self.assertEqual(len(self.faults(SOUND.replace("`tests/py/wine_*_test.py`, ", ""))), 2)

    def test_a_name_in_prose_or_a_build_folder_is_not_taken_for_a_file(self):
        self.assertEqual(self.faults(SOUND + "tool_test.py without backticks, `build/made_test.py`\n"), [])


# A rooms table and the include check's rules it must agree with.
RULES = 'ROOMS = {\n    "src/data": {"data"},\n    # a comment\n    "tools": {"data"},\n    "tests/exchange": {"data"},\n}\n'
ROOMS = ("| Room | What lives there | May include |\n| --- | --- | --- |\n| `src/data` | the files | data |\n"
         "| `tools/` | the tool | data |\n| `tests/exchange` | its tests | data |\n"
         "| `web/` | the page | |\n| `cmake/`, `scripts/` | the rest | |\n\nAfter the table: `src/edit`.\n")


class RoomsTableTest(unittest.TestCase):
    def faults(self, rooms, rules=RULES):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "scripts"))
            with open(os.path.join(root, "scripts", "check-includes.py"), "w", encoding="utf-8") as out:
                out.write(rules)
            with open(os.path.join(root, "HACKING.md"), "w", encoding="utf-8") as out:
                out.write(rooms)
            return check_docs.check(root)

    def test_a_table_with_a_line_for_each_rule_passes(self):
        self.assertEqual(self.faults(ROOMS), [])

    def test_a_room_one_has_and_the_other_lacks_is_named(self):
        gone = "HACKING.md: the room %s of scripts/check-includes.py has no line in its rooms table"
        cases = [(ROOMS.replace("| `tests/exchange` | its tests | data |\n", ""), RULES, [gone % "tests/exchange"]),
                 (ROOMS.replace("`tools/`", "`tool/`"), RULES, [gone % "tools"]),
                 (ROOMS, RULES.replace('    "src/data": {"data"},\n', ""),
                  ["HACKING.md: its rooms table's src/data has no rule in scripts/check-includes.py"])]
        for rooms, rules, faults in cases:
            with self.subTest(faults=faults):
                self.assertEqual(self.faults(rooms, rules), faults)


if __name__ == "__main__":
    unittest.main()
