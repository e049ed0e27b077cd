#!/usr/bin/python3
"""Checks the include rules of HACKING.md: which room may include which, how
a header is named, that platform code stays in its platform files, and which
of the page's modules (web/) may import which, and that the page's C API
(src/app/*_web.cpp) answers no text from a buffer the next call overwrites,
and that src/edit holds no floating point and opens no file.
Prints one line per breach and
ends with status 1 when there is any. Its own tests: check_includes_test.py.
Usage: python3 scripts/check-includes.py [SOURCE_FOLDER]"""

import os
import re
import sys

# Room -> the rooms its files may include ("room/header.h"), its own among
# them. A room's files include their own headers as "room/name.h" (in src/
# and tools/) or "name.h" (tests/, fuzz/, bench/).
ROOMS = {
    "src/data": {"data"},
    "src/display": {"data", "display"},
    "src/world": {"data", "display", "world"},
    "src/render": {"data", "display", "world", "render"},
    "src/path": {"path", "world"},
    # edit and balance: the page's entry holds the editor's C API.
    "src/app": {"app", "balance", "data", "display", "world", "render", "edit"},
    "src/check": {"check", "data", "world"},
    "src/exchange": {"exchange", "data"},
    "src/sample": {"sample", "data"},
    "src/edit": {"edit", "data", "world"},
    "src/balance": {"balance", "data", "display", "path", "world"},
    # The tool's rooms. Its entry (tools/main.cpp) adds the subcommands and
    # catches their failures; each subcommand is options and calls into the
    # engine and the tool's other rooms.
    "tools": {"commands", "data", "exchange", "platform", "report", "write"},
    "tools/commands": {"app", "balance", "check", "commands", "data", "display", "edit", "exchange", "gallery",
                       "helpers", "path", "platform", "render", "report", "sample", "world", "write"},
    "tools/gallery": {"data", "display", "exchange", "gallery", "helpers", "platform", "render", "report", "world",
                      "write"},
    "tools/helpers": {"app", "balance", "check", "data", "display", "edit", "exchange", "helpers", "path", "platform",
                      "render", "report", "world", "write"},
    "tools/platform": {"platform"},
    # The tool's reports take the reasons of the other layers' results (data/expected.h).
    "tools/report": {"data", "report"},
    "tools/write": {"data", "exchange", "report", "write"},
    "tests": {"app", "balance", "check", "data", "display", "edit", "exchange", "path", "platform", "render", "sample",
              "world"},
    "tests/exchange": {"exchange", "data", "fixtures"},
    # Files the tests, the fuzz seeds and the benchmarks build from a format itself.
    "tests/fixtures": {"fixtures"},
    "fuzz": {"data", "display", "edit", "exchange", "fixtures", "render", "sample", "world"},
    "bench": {"balance", "data", "display", "edit", "exchange", "fixtures", "path", "render", "world"},
}

# Single headers a room may include beyond its rules, and why.
EXCEPTIONS = {
    # The frame draws the one Level of the run, a global of the shell.
    ("src/render", "app/app.h"),
    # The page's entry prints the check of its data set, and finds it as check does.
    ("src/app", "check/file_check.h"),
    ("src/app", "check/data_set_search.h"),
    # The write path knows a piece file by its magic, and reads one back as level edit does.
    ("tools/write", "edit/piece_file.h"),
}

# Headers the build makes, which the files of one folder include by their
# bare name: (folder, header).
GENERATED = {
    ("tools/commands", "script_words_help.h"),  # the edit script's words (tools/CMakeLists.txt)
}

# The folders that include their own headers by their bare name. Their
# programs (the unit tests, the fuzz targets, the benchmarks) are built on
# Linux alone, so that they may use its headers too.
BARE_NAME_FOLDERS = ("tests", "fuzz", "bench")

# What marks a file's code as one platform's: the headers it includes and the
# macros its conditionals ask about. A platform's words belong in the files
# named for it (NAME_posix.cpp, NAME_windows.cpp, NAME_web.cpp); every other
# file is the same on every platform. Which C++ library a build has is no
# question for the code at all: CMake finds out what works and passes a
# project macro (BREVANE_HAS_THREADS, say); a platform file may still ask.
PLATFORMS = {
    "windows": ("Windows", re.compile(r"(windows|win\w+|shellapi|shlobj|shlwapi|io|direct|conio|process|tchar)\.h",
                                      re.IGNORECASE),
                re.compile(r"\b(_WIN32|_WIN64|WIN32|__WIN32__|__MINGW32__|__MINGW64__|_MSC_VER|__CYGWIN__)\b")),
    "posix": ("POSIX", re.compile(r"(unistd|fcntl|dirent|signal|sched|dlfcn|pthread|poll|termios|pwd|grp|spawn|"
                                  r"netdb|strings|libgen|glob|fnmatch|syslog)\.h|(sys|netinet|arpa)/.+"),
              re.compile(r"\b(__linux__|__linux|__gnu_linux__|__unix__|__unix|__APPLE__|__MACH__|__FreeBSD__|"
                         r"__OpenBSD__|__NetBSD__|__ANDROID__|_POSIX_VERSION)\b")),
    "web": ("the browser", re.compile(r"emscripten(\.h|/.+)"), re.compile(r"\b(__EMSCRIPTEN__|EMSCRIPTEN)\b")),
}
# Headers that Windows' C library has too, under the same names: the
# Windows files may include them as well as the POSIX files.
SHARED_WITH_WINDOWS = re.compile(r"fcntl\.h|sys/(stat|types)\.h")
LIBRARY_WORDS = re.compile(r"\b(__GLIBC\w*|__GLIBCXX__|_GLIBCXX_\w+|_LIBCPP_\w+|__MSVCRT\w*|__USE_MINGW\w*)\b")
PLATFORM_FILE = re.compile(r"_(posix|windows|web)\.cpp$")

CPP_FILE = re.compile(r"\.(cpp|cc|cxx|h|hh|hpp|inl)$")
INCLUDE = re.compile(r"^\s*#\s*include\b\s*(.*?)\s*(//.*|/\*.*)?$")
CONDITIONAL = re.compile(r"^\s*#\s*(if|ifdef|ifndef|elif|elifdef|elifndef)\b(.*)$")
HEADER_IN_CONDITIONAL = re.compile(r"__has_include(?:_next)?\s*\(\s*[<\"]([^>\"]+)[>\"]")

# web/: which of the page's modules may import which. A module's line lists
# the modules it may import; a new module needs a line, a module gone takes
# its line along, and the lines hold no circle. A module imports the page's
# modules alone, as "./name.js".
WEB_IMPORTS = {
    # The page: it starts a data set and wires the controls; its parts hold
    # its state (page_state.js, which imports nothing), the viewer's modules,
    # the files and levels shown, the run, the editor's sessions, kept edits.
    "brevane_page.js": {"data_set.js", "editor.js", "folder_access.js", "level_list.js", "page_kept.js",
                        "page_levels.js", "page_module.js", "page_run.js", "page_sessions.js", "page_state.js",
                        "stash.js", "viewer_run.js"},
    "page_state.js": set(),
    "page_module.js": {"page_state.js", "viewer_run.js"},
    "page_levels.js": {"data_set.js", "engine_text.js", "level_facts.js", "level_list.js", "page_state.js"},
    "page_sessions.js": {"folder_access.js", "level_list.js", "page_levels.js", "page_state.js", "viewer_run.js"},
    "page_run.js": {"level_list.js", "page_levels.js", "page_module.js", "page_sessions.js", "page_state.js",
                    "viewer_run.js"},
    "page_kept.js": {"edit_keep.js", "edit_restore.js", "folder_access.js", "keep_rules.js", "level_list.js",
                     "page_levels.js", "page_module.js", "page_run.js", "page_sessions.js", "page_state.js"},
    # The editor and its parts: each part knows the map's size, none the editor.
    "editor.js": {"edit_engine.js", "edit_keep.js", "edit_keys.js", "edit_overlay.js", "edit_overview.js",
                  "edit_panels.js", "edit_pointer.js", "edit_save.js", "edit_tools.js", "folder_access.js",
                  "keep_rules.js", "map_view.js", "region_tools.js"},
    "edit_engine.js": {"engine_text.js", "map_view.js"},
    "edit_keep.js": {"idb.js", "keep_rules.js"},
    "edit_keys.js": set(),
    "edit_overlay.js": {"map_view.js", "region_overlay.js"},
    "edit_overview.js": {"map_view.js"},
    "edit_panels.js": {"history_list.js"},
    "edit_pointer.js": {"map_view.js"},
    "edit_save.js": {"keep_rules.js"},
    "edit_tools.js": set(),
    "map_view.js": set(),
    "region_tools.js": {"edit_save.js", "edit_tools.js", "keep_rules.js", "region_rules.js"},
    "region_rules.js": set(),
    "region_overlay.js": {"map_view.js"},
    # Kept edits and saving: the rules decided from plain values, the offer
    # and the question when the folder's file changed, the history's rows.
    "keep_rules.js": set(),
    "edit_restore.js": {"edit_engine.js", "keep_rules.js"},
    "history_list.js": set(),
    # The data set, the folder it came from, and what the browser keeps of it.
    "data_set.js": {"engine_text.js"},
    # The engine's text answers, read and freed.
    "engine_text.js": set(),
    "folder_access.js": {"data_set.js"},
    "stash.js": {"idb.js"},
    "idb.js": set(),
    "level_list.js": set(),
    # The level list's facts in a worker, which reads the engine's text
    # answers; the page's side gives its turns back as the list does.
    "level_facts.js": {"level_list.js"},
    "level_facts_worker.js": {"engine_text.js"},
    "viewer_run.js": set(),
}

JS_COMMENT = re.compile(r"/\*.*?\*/|(?:^|(?<=\s))//[^\n]*", re.DOTALL)
JS_IMPORT = re.compile(
    r"(?<![\w$.])(?:import|export)\b[\s\w$,{}*]*?\bfrom\s*([\"'])(.*?)\1"  # import ... from "x", export ... from "x"
    r"|(?<![\w$.])import\s*([\"'])(.*?)\3"  # import "x"
    r"|(?<![\w$.])import\s*\(\s*(?:([\"'])(.*?)\5\s*\)|([^\s)]*))")  # import("x"), or a module named at run time
OWN_MODULE = re.compile(r"\./([\w.-]+\.js)")


def room_of(path):
    folder = os.path.dirname(path)
    while folder and folder not in ROOMS:
        if folder.startswith("src/") and folder.count("/") == 1:
            return folder  # a room of src/ that has no rule yet
        folder = os.path.dirname(folder)
    return folder or None


def logical_lines(text):
    """The lines of text with their numbers, a line that ends in a backslash
    joined to the next as the preprocessor joins them."""
    lines = text.splitlines()
    number = 0
    while number < len(lines):
        first = number
        line = lines[number]
        while line.endswith("\\") and number + 1 < len(lines):
            number += 1
            line = line[:-1] + " " + lines[number]
        number += 1
        yield first + 1, line


def platform_of_header(name):
    for platform, (_, headers, _) in PLATFORMS.items():
        if headers.fullmatch(name):
            return platform
    return None


def platform_fault(path, number, what, platform):
    if platform is None:
        return "%s:%d: %s asks which C++ library this is: let CMake find out what works and pass a project " \
               "macro, or ask in a _posix, _windows or _web file" % (path, number, what)
    return "%s:%d: %s is platform code (%s): it belongs in a _%s file" % (path, number, what, PLATFORMS[platform][0],
                                                                          platform)


def platform_faults(path, number, line, included):
    """The platform words of one logical line, where path may not hold them."""
    match = PLATFORM_FILE.search(path)
    own = match.group(1) if match else ("posix" if path.split("/")[0] in BARE_NAME_FOLDERS else None)
    faults = []
    headers = [included] if included is not None else []
    conditional = CONDITIONAL.match(line)
    if conditional:
        headers += HEADER_IN_CONDITIONAL.findall(conditional.group(2))
    for header in headers:
        platform = platform_of_header(header.strip())
        if own == "windows" and SHARED_WITH_WINDOWS.fullmatch(header.strip()):
            continue
        if platform is not None and platform != own:
            faults.append(platform_fault(path, number, "<%s>" % header.strip(), platform))
    if conditional:
        for platform, (_, _, macros) in PLATFORMS.items():
            for word in macros.findall(conditional.group(2)):
                if platform != own:
                    faults.append(platform_fault(path, number, word, platform))
        if own is None:
            for word in LIBRARY_WORDS.findall(conditional.group(2)):
                faults.append(platform_fault(path, number, word, None))
    return faults


def is_project_header(root, name):
    first = name.split("/")[0]
    rooms = {room.split("/")[-1] for room in ROOMS} | {"src", "tools"} | set(BARE_NAME_FOLDERS)
    if "/" in name and first in rooms:
        return True
    return any(os.path.isfile(os.path.join(root, top, name))
               for top in ("src", "tools", "tests", "tests/exchange", "fuzz", "bench"))


def include_faults(root, path, room, number, written):
    """The faults of one include, written as it stands after #include."""
    folder = os.path.dirname(path)
    if written.startswith("<") and written.endswith(">"):
        name = written[1:-1].strip()
        if is_project_header(root, name):
            return ["%s:%d: a project header is included in quotes: \"%s\", not <%s>" % (path, number, name, name)]
        return []
    if not (len(written) >= 2 and written.startswith('"') and written.endswith('"')):
        return ["%s:%d: an include names its header in quotes or angle brackets, not %s" % (path, number, written)]
    name = written[1:-1]
    if ".." in name.split("/") or name.startswith("/"):
        return ["%s:%d: an include names a header by its room, not by a path: \"%s\"" % (path, number, name)]
    if "/" in name:
        if name.split("/")[0] not in ROOMS[room] and (room, name) not in EXCEPTIONS:
            return ["%s:%d: %s may not include %s" % (path, number, room, name)]
        return []
    if (folder, name) in GENERATED:
        return []
    if path.split("/")[0] in BARE_NAME_FOLDERS:
        if os.path.isfile(os.path.join(root, folder, name)):
            return []
        for other in ("tests", "tests/exchange", "fuzz", "bench"):
            if other != folder and os.path.isfile(os.path.join(root, other, name)):
                return ["%s:%d: %s may not include %s/%s" % (path, number, room, other, name)]
        return ["%s:%d: \"%s\" is no header of %s" % (path, number, name, folder)]
    top = path.split("/")[0]
    if os.path.isfile(os.path.join(root, folder, name)):
        return ["%s:%d: a header is named by its room: \"%s\", not \"%s\""
                % (path, number, os.path.relpath(os.path.join(folder, name), top), name)]
    return ["%s:%d: \"%s\" is no header of %s: a project header is named by its room (\"room/name.h\"), a "
            "system header in angle brackets" % (path, number, name, folder)]


def cpp_faults(root):
    faults = []
    for top in ("src", "tools", "tests", "fuzz", "bench"):
        for folder, subfolders, names in os.walk(os.path.join(root, top)):
            subfolders.sort()
            for name in sorted(names):
                if not CPP_FILE.search(name):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                room = room_of(path)
                if room not in ROOMS:
                    faults.append("%s: the room %s has no include rule (scripts/check-includes.py, HACKING.md)"
                                  % (path, room))
                    continue
                with open(os.path.join(root, path), encoding="utf-8") as source:
                    text = source.read()
                for number, line in logical_lines(text):
                    match = INCLUDE.match(line)
                    written = match.group(1) if match else None
                    if written is not None:
                        faults += include_faults(root, path, room, number, written)
                    included = written[1:-1].strip() if written and written[0] in "<\"" else None
                    faults += platform_faults(path, number, line, included)
    return faults


def import_circle(rules):
    """A circle of modules the rules allow to import each other, or None."""
    state = {}

    def visit(module, trail):
        state[module] = "open"
        for other in sorted(rules.get(module, ())):
            if state.get(other) == "open":
                return trail[trail.index(other):] + [other] if other in trail else [module, other]
            if other not in state:
                found = visit(other, trail + [other])
                if found:
                    return found
        state[module] = "done"
        return None

    for module in sorted(rules):
        if module not in state:
            found = visit(module, [module])
            if found:
                return found
    return None


def web_faults(root, rules):
    folder = os.path.join(root, "web")
    if not os.path.isdir(folder):
        return []
    faults = []
    circle = import_circle(rules)
    if circle:
        faults.append("scripts/check-includes.py: the import rules of web/ allow a circle: %s" % " -> ".join(circle))
    # The page's modules are web/'s own; its folders hold the build's programs
    # (web/offline/, run by Node), which the page never imports.
    modules = sorted(name for name in os.listdir(folder)
                     if name.endswith((".js", ".mjs")) and os.path.isfile(os.path.join(folder, name)))
    for gone in sorted(set(rules) - set(modules)):
        faults.append("scripts/check-includes.py: the import rule of web/%s names a module that is not there" % gone)
    for module in modules:
        path = "web/" + module
        if module not in rules:
            faults.append("%s: the module has no import rule (scripts/check-includes.py, HACKING.md)" % path)
            continue
        with open(os.path.join(folder, module), encoding="utf-8") as source:
            text = source.read()
        # Comments hold no import; each keeps its line ends, so that lines keep their numbers.
        code = JS_COMMENT.sub(lambda comment: "\n" * comment.group(0).count("\n"), text)
        for match in JS_IMPORT.finditer(code):
            number = code.count("\n", 0, match.start()) + 1
            named = match.group(2) if match.group(1) else match.group(4) if match.group(3) else match.group(6)
            if named is None:
                faults.append("%s:%d: an import names its module in quotes, not %s"
                              % (path, number, match.group(7) or "at run time"))
                continue
            own = OWN_MODULE.fullmatch(named)
            if not own or own.group(1) not in rules:
                faults.append("%s:%d: imports \"%s\": a module imports the page's own modules, as \"./name.js\""
                              % (path, number, named))
            elif own.group(1) not in rules[module]:
                faults.append("%s:%d: %s may not import %s" % (path, number, module, own.group(1)))
    return faults


# The page's C API: a function that answers text, and what keeps the text
# in a buffer of its own that the next call overwrites (a static of the
# function, or the inside of a string or vector the file holds).
PAGE_API = re.compile(r"^src/app/[^/]*_web\.cpp$")
TEXT_ANSWER = re.compile(r"^(?:extern\s+\"\w*\"\s+)?(?:EMSCRIPTEN_KEEPALIVE\s+)?const\s+char\s*\*\s*(\w+)\s*\(",
                         re.MULTILINE)
KEPT_BUFFER = re.compile(r"\b(?:static|thread_local)\b|\breturn\b[^;]*?(?:\.|->)\s*(?:c_str|data)\s*\(\s*\)\s*;")
# Comments, strings and characters hold no brace and no code (a string is
# left as "", extern "C"'s too).
CPP_NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL)


def page_text_faults(root):
    folder = os.path.join(root, "src", "app")
    if not os.path.isdir(folder):
        return []
    faults = []
    for name in sorted(os.listdir(folder)):
        path = "src/app/" + name
        if not PAGE_API.match(path):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as source:
            text = source.read()
        code = CPP_NOISE.sub(lambda noise: '""' if noise.group(0)[0] in "\"'" else
                             "\n" * noise.group(0).count("\n"), text)
        for answer in TEXT_ANSWER.finditer(code):
            start = answer.end()
            while start < len(code) and code[start] not in "{;":
                start += 1
            if start == len(code) or code[start] == ";":
                continue  # a declaration
            depth, end = 0, start
            for end in range(start, len(code)):
                depth += {"{": 1, "}": -1}.get(code[end], 0)
                if depth == 0:
                    break
            for kept in KEPT_BUFFER.finditer(code, start, end):
                number = code.count("\n", 0, kept.start()) + 1
                faults.append("%s:%d: %s answers text from a buffer the next call overwrites (%s): give it in a "
                              "block of its own, PageText (app/page_text.h)"
                              % (path, number, answer.group(1), "a string or vector the file keeps" if kept.group(0).startswith("return") else kept.group(0)))
    return faults


# The editor gives the same bytes on every platform and takes bytes and text
# alone: src/edit holds no floating point and opens no file.
EDIT_ROOM = "src/edit"
EDIT_WORDS = re.compile(r"\b(?:float|double|(?:std::)?(?:sqrtf?|powf?|floorf?|ceilf?|lround|fopen))\b|"
                        r"<(?:cmath|math\.h|cfenv|cstdio|stdio\.h|fstream|filesystem|png\.h)>|"
                        r"(?<![\w.'])(?:\d+\.\d*|\.\d+)(?:[eE][+-]?\d+)?[fFlL]?(?![\w.'])|(?<![\w.'])\d+[eE][+-]?\d+(?![\w.'])")


def edit_faults(root):
    faults = []
    for folder, subfolders, names in os.walk(os.path.join(root, EDIT_ROOM)):
        subfolders.sort()
        for name in sorted(names):
            if not CPP_FILE.search(name):
                continue
            path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
            with open(os.path.join(folder, name), encoding="utf-8") as source:
                text = source.read()
            # An include keeps its header's name; other strings and the comments go.
            code = "\n".join(line if INCLUDE.match(line) else CPP_NOISE.sub(
                lambda noise: '""' if noise.group(0)[0] in "\"'" else " ", line) for line in
                CPP_NOISE.sub(lambda noise: noise.group(0) if noise.group(0)[0] in "\"'" else
                              "\n" * noise.group(0).count("\n"), text).split("\n"))
            for word in EDIT_WORDS.finditer(code):
                number = code.count("\n", 0, word.start()) + 1
                faults.append("%s:%d: %s: the editor holds no floating point and opens no file, so that a script "
                              "gives the same bytes everywhere" % (path, number, word.group(0)))
    return faults


def check(root, web_imports=None):
    """Every breach below root, one line each."""
    return cpp_faults(root) + web_faults(root, WEB_IMPORTS if web_imports is None else web_imports) + \
        page_text_faults(root) + edit_faults(root)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    faults = check(root)
    for fault in faults:
        print("check-includes: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
