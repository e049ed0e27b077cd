#!/usr/bin/python3
"""Checks the include rules of HACKING.md: which room may include which, and
that platform code stays in its platform files. Prints one line per breach
and ends with status 1 when there is any.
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
    "tools/report": {"report"},
    "tools/write": {"data", "exchange", "report", "write"},
    "tests": {"app", "balance", "check", "data", "display", "edit", "exchange", "path", "platform", "render", "sample",
              "world"},
    "tests/exchange": {"exchange", "data"},
    "fuzz": {"data", "display", "edit", "exchange", "render", "sample", "world"},
    "bench": {"balance", "data", "display", "edit", "exchange", "path", "render", "world"},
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

# Platform code lives in files named for their platform; every other file is
# the same on every platform.
PLATFORM_WORDS = re.compile(r"#\s*if.*\b(_WIN32|__EMSCRIPTEN__|__linux__|__APPLE__)\b|#include\s*<(windows|shellapi|io|unistd|fcntl)\.h>|#include\s*<sys/")
PLATFORM_FILE = re.compile(r"(_posix|_windows|_web|main_windows|main_web)\.cpp$|^(tests|fuzz|bench)/")

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def room_of(path):
    folder = os.path.dirname(path)
    while folder and folder not in ROOMS:
        if folder.startswith("src/") and folder.count("/") == 1:
            return folder  # a room of src/ that has no rule yet
        folder = os.path.dirname(folder)
    return folder or None


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    faults = []
    for top in ("src", "tools", "tests", "fuzz", "bench"):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root)
                room = room_of(path)
                if room not in ROOMS:
                    faults.append("%s: the room %s has no include rule (scripts/check-includes.py, HACKING.md)"
                                  % (path, room))
                    continue
                with open(os.path.join(root, path), encoding="utf-8") as source:
                    lines = source.read().splitlines()
                for number, line in enumerate(lines, 1):
                    match = INCLUDE.match(line)
                    if match and "/" in match.group(1):
                        included = match.group(1)
                        other = included.split("/")[0]
                        if other not in ROOMS[room] and (room, included) not in EXCEPTIONS:
                            faults.append("%s:%d: %s may not include %s" % (path, number, room, included))
                    if PLATFORM_WORDS.search(line) and not PLATFORM_FILE.search(path):
                        faults.append("%s:%d: platform code belongs in a _posix or _windows file: %s"
                                      % (path, number, line.strip()))
    for fault in faults:
        print("check-includes: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
