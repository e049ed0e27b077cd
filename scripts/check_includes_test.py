#!/usr/bin/python3
"""The include check's own tests: each rule of HACKING.md on a small tree the
test writes, with the lines that must be refused and the lines that must be
taken, so that the check cannot silently weaken. Run by make style:
    python3 scripts/check_includes_test.py"""

import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-includes.py")
found = importlib.util.spec_from_file_location("check_includes", CHECK)
check_includes = importlib.util.module_from_spec(found)
found.loader.exec_module(check_includes)


class Tree:
    """A source tree in a temporary folder: path -> text."""

    def __init__(self, files):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        for path, text in files.items():
            full = os.path.join(self.root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as out:
                out.write(text)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.folder.cleanup()


# Headers the cases below include, where the rules look for them.
HEADERS = {
    "src/data/palette.h": "",
    "src/edit/brush.h": "",
    "tools/platform/in_order.h": "",
    "tests/test_util.h": "",
    "tests/exchange/exchange_test_util.h": "",
    "fuzz/fuzz_file.h": "",
}

LIBRARY_FAULT = ("asks which C++ library this is: let CMake find out what works and pass a project macro, or ask in "
                 "a _posix, _windows or _web file")


def platform(word, name, suffix):
    return "%s is platform code (%s): it belongs in a _%s file" % (word, name, suffix)


class IncludeRulesTest(unittest.TestCase):
    def faults(self, path, text, web_imports=None):
        files = dict(HEADERS)
        files[path] = text
        with Tree(files) as tree:
            return check_includes.check(tree.root, web_imports)

    def test_refuses_each_form_of_include_and_each_platform_word_out_of_place(self):
        cases = [
            # Project headers in angle brackets.
            ("src/data/a.cpp", "#include <data/palette.h>",
             'a project header is included in quotes: "data/palette.h", not <data/palette.h>'),
            ("tools/commands/a.cpp", "#include <platform/in_order.h>",
             'a project header is included in quotes: "platform/in_order.h", not <platform/in_order.h>'),
            ("tests/a_test.cpp", "#include <test_util.h>",
             'a project header is included in quotes: "test_util.h", not <test_util.h>'),
            # Bare names that reach another folder, or stand for a room's header.
            ("tests/exchange/a_test.cpp", '#include "test_util.h"', "tests/exchange may not include tests/test_util.h"),
            ("tests/a_test.cpp", '#include "exchange_test_util.h"',
             "tests may not include tests/exchange/exchange_test_util.h"),
            ("bench/a.cpp", '#include "fuzz_file.h"', "bench may not include fuzz/fuzz_file.h"),
            ("fuzz/a.cpp", '#include "nowhere.h"', '"nowhere.h" is no header of fuzz'),
            ("src/edit/a.cpp", '#include "brush.h"', 'a header is named by its room: "edit/brush.h", not "brush.h"'),
            ("src/data/a.cpp", '#include "SDL.h"',
             '"SDL.h" is no header of src/data: a project header is named by its room ("room/name.h"), a system '
             'header in angle brackets'),
            ("src/data/a.cpp", '#include "../edit/brush.h"',
             'an include names a header by its room, not by a path: "../edit/brush.h"'),
            ("src/data/a.cpp", "#include HEADER_OF_THE_DAY",
             "an include names its header in quotes or angle brackets, not HEADER_OF_THE_DAY"),
            # A room's rule.
            ("src/data/a.cpp", '#include "edit/brush.h"', "src/data may not include edit/brush.h"),
            ("tests/exchange/a_test.cpp", '#include "edit/brush.h"', "tests/exchange may not include edit/brush.h"),
            # Platform headers, in any case.
            ("src/app/a.cpp", "#include <emscripten.h>", platform("<emscripten.h>", "the browser", "web")),
            ("src/app/a.cpp", "#include <emscripten/html5.h>", platform("<emscripten/html5.h>", "the browser", "web")),
            ("tools/helpers/a.cpp", "#include <dirent.h>", platform("<dirent.h>", "POSIX", "posix")),
            ("tools/write/a.cpp", "#include <signal.h>", platform("<signal.h>", "POSIX", "posix")),
            ("src/data/a.cpp", "#include <sys/stat.h>", platform("<sys/stat.h>", "POSIX", "posix")),
            ("src/data/a.cpp", "#include <windows.h>", platform("<windows.h>", "Windows", "windows")),
            ("src/data/a.cpp", "#include <Windows.h>", platform("<Windows.h>", "Windows", "windows")),
            ("src/data/a.cpp", "#  include   <WINDOWS.H>  // for Sleep", platform("<WINDOWS.H>", "Windows", "windows")),
            ("src/data/a.cpp", "#include <shellapi.h>", platform("<shellapi.h>", "Windows", "windows")),
            # Platform conditionals, in every form of #if.
            ("src/data/a.h", "#ifdef _WIN32", platform("_WIN32", "Windows", "windows")),
            ("src/data/a.h", "#if defined(_MSC_VER)", platform("_MSC_VER", "Windows", "windows")),
            ("src/data/a.h", "#ifndef __MINGW32__", platform("__MINGW32__", "Windows", "windows")),
            ("src/data/a.h", "#if 0\n#elif __EMSCRIPTEN__", platform("__EMSCRIPTEN__", "the browser", "web")),
            ("src/data/a.h", "#if 1 && \\\n    defined(__linux__)", platform("__linux__", "POSIX", "posix")),
            ("src/data/a.h", "#if __has_include(<unistd.h>)", platform("<unistd.h>", "POSIX", "posix")),
            ("tools/platform/a.h", "#if defined(_GLIBCXX_HAS_GTHREADS)", "_GLIBCXX_HAS_GTHREADS " + LIBRARY_FAULT),
            ("tools/platform/a.h", "#if !defined(__GLIBCXX__)", "__GLIBCXX__ " + LIBRARY_FAULT),
            # A platform's words in another platform's file.
            ("src/data/a_posix.cpp", "#include <windows.h>", platform("<windows.h>", "Windows", "windows")),
            ("src/data/a_windows.cpp", "#ifdef __linux__", platform("__linux__", "POSIX", "posix")),
            ("src/app/a_web.cpp", "#include <io.h>", platform("<io.h>", "Windows", "windows")),
            ("src/data/a.cpp", "#include <fcntl.h>", platform("<fcntl.h>", "POSIX", "posix")),
            ("src/app/a_web.cpp", "#include <fcntl.h>", platform("<fcntl.h>", "POSIX", "posix")),
            ("tests/a_test.cpp", "#include <windows.h>", platform("<windows.h>", "Windows", "windows")),
        ]
        for path, text, fault in cases:
            with self.subTest(path=path, text=text):
                line = text.count("\n") + 1 if "#elif" in text else 1
                self.assertEqual(self.faults(path, text + "\n", {}), ["%s:%d: %s" % (path, line, fault)])

    def test_takes_what_the_rules_allow(self):
        cases = [
            ("src/data/a.cpp", '#include "data/palette.h"\n#include <vector>\n#include <SDL.h>\n#include <csignal>\n'
                               '#include <stdio.h>\n#include <png.h>\n'),
            ("src/render/a.cpp", '#include "app/app.h"\n'),  # a single header beyond the rule
            ("tools/commands/a_command.cpp", '#include "script_words_help.h"\n'),  # made by the build
            ("tests/a_test.cpp", '#include "test_util.h"\n#include "platform/in_order.h"\n#include <unistd.h>\n'),
            ("tests/exchange/a_test.cpp", '#include "exchange_test_util.h"\n#include <gtest/gtest.h>\n'),
            ("fuzz/a.cpp", '#include "fuzz_file.h"\n#ifdef __linux__\n#endif\n'),
            ("src/data/a_posix.cpp", "#include <unistd.h>\n#include <sys/stat.h>\n#ifdef __linux__\n#endif\n"
                                     "#if defined(__GLIBC__)\n#endif\n"),
            ("src/data/a_windows.cpp", "#include <windows.h>\n#include <io.h>\n#if defined(__MINGW32__)\n#endif\n"
                                       "#include <fcntl.h>\n#include <sys/stat.h>\n"),  # Windows' C library has these
            ("src/app/a_web.cpp", "#include <emscripten.h>\n#ifdef __EMSCRIPTEN__\n#endif\n"),
            ("tools/platform/a.h", "#if BREVANE_HAS_THREADS\n#endif\n// _WIN32 in a comment is no conditional\n"
                                   "#define WIN32_LEAN_AND_MEAN\n"),
        ]
        for path, text in cases:
            with self.subTest(path=path):
                self.assertEqual(self.faults(path, text, {}), [])

    def test_a_folder_without_a_rule_is_named(self):
        self.assertEqual(self.faults("src/newroom/a.cpp", "", {}),
                         ["src/newroom/a.cpp: the room src/newroom has no include rule (scripts/check-includes.py, "
                          "HACKING.md)"])
        self.assertEqual(self.faults("src/data/deeper/a.cpp", '#include "edit/brush.h"\n', {}),
                         ["src/data/deeper/a.cpp:1: src/data may not include edit/brush.h"])


# Three modules: a page that may import a view and a store, and the view may
# import the store.
RULES = {"page.js": {"view.js", "store.js"}, "view.js": {"store.js"}, "store.js": set()}


class WebImportRulesTest(unittest.TestCase):
    def faults(self, modules, rules=None):
        files = {"web/page.js": "", "web/view.js": "", "web/store.js": ""}
        files.update({"web/" + name: text for name, text in modules.items()})
        with Tree(files) as tree:
            return check_includes.check(tree.root, RULES if rules is None else rules)

    def test_takes_every_form_of_import_the_rules_allow(self):
        page = ('import { a, b } from "./view.js";\n'
                "import {\n  c,\n  d as e,\n} from './store.js';\n"
                'import * as store from "./store.js";\n'
                'import "./view.js";\n'
                'export { f } from "./view.js";\n'
                'const later = import("./store.js");\n'
                "// import gone from \"./nowhere.js\";\n"
                "/* import { x } from \"lodash\"; */\n"
                'const url = "http://localhost/"; // WebAssembly.instantiate(module, imports)\n')
        self.assertEqual(self.faults({"page.js": page}), [])

    def test_refuses_an_import_its_rule_does_not_list(self):
        cases = [
            ("store.js", 'import { v } from "./view.js";', "web/store.js:1: store.js may not import view.js"),
            ("store.js", '\n\nimport {\n  p\n} from "./page.js";', "web/store.js:3: store.js may not import page.js"),
            ("view.js", 'export * from "./page.js";', "web/view.js:1: view.js may not import page.js"),
            ("view.js", 'import("./page.js");', "web/view.js:1: view.js may not import page.js"),
            ("view.js", 'import "lodash";',
             "web/view.js:1: imports \"lodash\": a module imports the page's own modules, as \"./name.js\""),
            ("view.js", 'import { t } from "../tests/tool.js";',
             "web/view.js:1: imports \"../tests/tool.js\": a module imports the page's own modules, as "
             "\"./name.js\""),
            ("view.js", 'import { g } from "./gone.js";',
             "web/view.js:1: imports \"./gone.js\": a module imports the page's own modules, as \"./name.js\""),
            ("view.js", "const m = await import(name);", "web/view.js:1: an import names its module in quotes, not name"),
            ("stray.js", "", "web/stray.js: the module has no import rule (scripts/check-includes.py, HACKING.md)"),
            # The build's own programs below web/ are no module of the page.
            ("offline/build.mjs", 'import { build } from "esbuild";', None),
        ]
        for module, text, fault in cases:
            with self.subTest(module=module, text=text):
                self.assertEqual(self.faults({module: text}), [fault] if fault else [])

    def test_the_rules_name_only_modules_there_and_hold_no_circle(self):
        self.assertEqual(self.faults({}, dict(RULES, **{"gone.js": set()})),
                         ["scripts/check-includes.py: the import rule of web/gone.js names a module that is not there"])
        circle = {"page.js": {"view.js"}, "view.js": {"store.js"}, "store.js": {"view.js"}}
        self.assertEqual(self.faults({}, circle),
                         ["scripts/check-includes.py: the import rules of web/ allow a circle: "
                          "view.js -> store.js -> view.js"])
        self.assertEqual(self.faults({}, {"page.js": {"page.js"}, "view.js": set(), "store.js": set()}),
                         ["scripts/check-includes.py: the import rules of web/ allow a circle: page.js -> page.js"])

    def test_the_pages_rules_hold_no_circle(self):
        self.assertIsNone(check_includes.import_circle(check_includes.WEB_IMPORTS))


class PageTextTest(unittest.TestCase):
    """The page's C API answers text in a block of its own per call, never
    from a buffer the next call overwrites."""

    def faults(self, text, path="src/app/a_web.cpp"):
        with Tree({path: text}) as tree:
            return check_includes.check(tree.root, {})

    def fault(self, number, function, what):
        return ("src/app/a_web.cpp:%d: %s answers text from a buffer the next call overwrites (%s): give it in a "
                "block of its own, PageText (app/page_text.h)" % (number, function, what))

    def test_refuses_a_text_answer_from_a_static_or_a_kept_string(self):
        cases = [
            ('EMSCRIPTEN_KEEPALIVE const char* brevane_a() {\n    static std::string answer;\n'
             '    answer = Words();\n    return answer.c_str();\n}\n', [
                 self.fault(2, "brevane_a", "static"), self.fault(4, "brevane_a", "a string or vector the file keeps")]),
            ('extern "C" EMSCRIPTEN_KEEPALIVE const char *brevane_b(int i)\n{\n    if (i) {\n'
             '        static char line[64];\n        return line;\n    }\n    return nullptr;\n}\n',
             [self.fault(4, "brevane_b", "static")]),
            ('const char* Answer() {\n    thread_local std::string kept;\n    return PageText(kept);\n}\n',
             [self.fault(2, "Answer", "thread_local")]),
            # A string the file keeps outside the function is overwritten as well.
            ('std::string kept;\nconst char* brevane_c() {\n    kept = "{";\n    return ok ? nullptr : kept.data();\n}\n',
             [self.fault(4, "brevane_c", "a string or vector the file keeps")]),
        ]
        for text, faults in cases:
            with self.subTest(text=text):
                self.assertEqual(self.faults(text), faults)

    def test_takes_blocks_of_their_own_pictures_in_place_and_other_files(self):
        sound = ('const char* brevane_a(const char* s);\n'
                 'EMSCRIPTEN_KEEPALIVE const char* brevane_a(const char* s) {\n'
                 '    // a static buffer would be overwritten: "}"\n'
                 '    const std::string words = Words(static_cast<int>(s[0]), "} static");\n'
                 '    return PageText(words.data());\n}\n'
                 'EMSCRIPTEN_KEEPALIVE const std::uint8_t* brevane_picture() {\n'
                 '    static std::vector<std::uint8_t> pixels;\n    return pixels.data();\n}\n')
        self.assertEqual(self.faults(sound), [])
        kept = 'const char* brevane_a() {\n    static std::string answer;\n    return answer.c_str();\n}\n'
        for path in ("src/app/app.cpp", "src/edit/a_web.cpp", "tools/a_web.cpp"):
            with self.subTest(path=path):
                self.assertEqual(self.faults(kept, path), [])


class EditRoomTest(unittest.TestCase):
    """src/edit gives the same bytes everywhere and takes bytes and text alone."""

    def faults(self, text, path="src/edit/a.cpp"):
        with Tree({path: text}) as tree:
            return check_includes.check(tree.root, {})

    def test_refuses_floating_point_and_files_in_the_editor(self):
        fault = "src/edit/a.cpp:%d: %s: the editor holds no floating point and opens no file, so that a script " \
                "gives the same bytes everywhere"
        cases = [("int a;\nfloat b;\n", [fault % (2, "float")]),
                 ("const double half = 1;\n", [fault % (1, "double")]),
                 ("int w = std::sqrt(d);\n", [fault % (1, "std::sqrt")]),
                 ("#include <cmath>\n", [fault % (1, "<cmath>")]),
                 ("#include <fstream>\n#include <cstdio>\n", [fault % (1, "<fstream>"), fault % (2, "<cstdio>")]),
                 ("#include <png.h>\n", [fault % (1, "<png.h>")]),
                 ("auto w = 65536 * 0.5;\n", [fault % (1, "0.5")]),
                 ("auto w = 3.f + .25 + 1e9;\n", [fault % (1, "3.f"), fault % (1, ".25"), fault % (1, "1e9")]),
                 ("FILE* f = fopen(name, \"rb\");\n", [fault % (1, "fopen")])]
        for text, faults in cases:
            with self.subTest(text=text):
                self.assertEqual(self.faults(text), faults)

    def test_takes_whole_numbers_words_in_comments_and_strings_and_other_rooms(self):
        sound = ('#include "edit/brush.h"\n#include <cstdint>\n// no float, double or 0.5 here\n'
                 '/* sqrt of 2.5 */ constexpr std::uint32_t kMost = 65\'536 + 0x1e5;\n'
                 'const char* words = "float 1.5 double";\nint doubled = kMost.value;\nint x2e3 = 1;\n')
        self.assertEqual(self.faults(sound), [])
        self.assertEqual(self.faults("double half = 0.5;\n", "src/balance/a.cpp"), [])


class CommandTest(unittest.TestCase):
    def run_check(self, files):
        with Tree(files) as tree:
            return subprocess.run([sys.executable, CHECK, tree.root], capture_output=True, text=True)

    def test_names_each_breach_on_a_line_and_ends_with_status_1(self):
        done = self.run_check({"src/data/a.cpp": '#include "data/a.h"\n#include <windows.h>\n#include "edit/b.h"\n'})
        self.assertEqual(done.stdout.splitlines(), [
            "check-includes: " + "src/data/a.cpp:2: " + platform("<windows.h>", "Windows", "windows"),
            "check-includes: src/data/a.cpp:3: src/data may not include edit/b.h",
        ])
        self.assertEqual(done.returncode, 1)

    def test_says_nothing_and_ends_with_status_0_on_a_tree_that_keeps_the_rules(self):
        done = self.run_check({"src/data/a.cpp": '#include "data/a.h"\n'})
        self.assertEqual((done.stdout, done.stderr, done.returncode), ("", "", 0))


if __name__ == "__main__":
    unittest.main()
