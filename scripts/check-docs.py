#!/usr/bin/env python3
"""Checks that HACKING.md names what is there: every file it names in
backticks exists (a header by its room, as the code includes it: "data/x.h"
is src/data/x.h or tools/data/x.h; a bare name anywhere in the tree; a
pattern such as tests/py/wine_*_test.py matches a file), and every test
suite file (tests/py/*_test.py, tests/page/*_test.mjs) and every platform
file (*_posix.cpp, *_windows.cpp, *_web.cpp of src/ and tools/) is named in it, by its
path, its name or a pattern; and its rooms table has a line for each room of
scripts/check-includes.py and no C++ room that has no rule there. Prints one
line per breach; exit status 1 when there is one. Usage: check-docs.py [ROOT]"""
import fnmatch
import glob
import os
import re
import sys

DOC = "HACKING.md"
NAMED = re.compile(r"`([\w./*-]+\.(?:py|cpp|h|js|mjs|sh|cmake|txt|json|css|html|md))`")
# Names a reader fills in, and what a build makes (not in the tree).
PLACEHOLDER = re.compile(r"NAME|^build|^dist/")
MADE = {"axe.min.js", "brevane.js",
        "fair-map.txt"}  # the README's example writes it
# Where a header named by its room lies.
ROOM_PARENTS = ["", "src/", "tools/"]
# The files HACKING.md must name, each by its path, its name or a pattern.
MUST_NAME = ["tests/py/*_test.py", "tests/page/*_test.mjs", "src/**/*_posix.cpp", "src/**/*_windows.cpp",
             "src/**/*_web.cpp", "tools/**/*_posix.cpp", "tools/**/*_windows.cpp", "tools/**/*_web.cpp"]
SKIPPED = {".git", "__pycache__", "node_modules"}


def tree(root):
    """Every file below root, as a path from it with "/" between parts."""
    files = []
    for folder, folders, names in os.walk(root):
        folders[:] = [f for f in folders if f not in SKIPPED and not f.startswith("build") and f != "dist"]
        for name in names:
            files.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return files


def exists(name, files, basenames):
    if "*" in name:
        return any(fnmatch.fnmatchcase(f, parent + name) for parent in ROOM_PARENTS for f in files) or \
            ("/" not in name and any(fnmatch.fnmatchcase(b, name) for b in basenames))
    if "/" not in name:
        return name in basenames
    return any(parent + name in files for parent in ROOM_PARENTS)


def named_in(path, names):
    base = path.rsplit("/", 1)[-1]
    for name in names:
        pattern = name if "/" in name else None
        if name == path or name == base or any(path == parent + name for parent in ROOM_PARENTS):
            return True
        if "*" in name and (fnmatch.fnmatchcase(path, name) or (pattern is None and fnmatch.fnmatchcase(base, name))
                            or any(fnmatch.fnmatchcase(path, parent + name) for parent in ROOM_PARENTS)):
            return True
    return False


INCLUDE_CHECK = "scripts/check-includes.py"
RULES = re.compile(r"^ROOMS = \{\n(.*?)^\}", re.DOTALL | re.MULTILINE)
RULE = re.compile(r'^\s*"([\w/]+)":', re.MULTILINE)
ROOMS_TABLE = re.compile(r"^\| Room \|.*?\n((?:\|.*\n)+)", re.MULTILINE)
# The rooms of the C++ source; cmake/, scripts/ and web/ have lines of their own, and no include rule.
CPP_TOPS = ("src", "tools", "tests", "fuzz", "bench")


def room_faults(root, text):
    """The rooms that the include check's rules and the rooms table do not both name."""
    path = os.path.join(root, INCLUDE_CHECK)
    if not os.path.isfile(path):
        return []
    with open(path, encoding="utf-8") as source:
        rules = RULES.search(source.read())
    ruled = set(RULE.findall(rules.group(1))) if rules else set()
    table = ROOMS_TABLE.search(text)
    rows = table.group(1).splitlines()[1:] if table else []
    listed = set()
    for row in rows:
        listed |= {name.rstrip("/") for name in re.findall(r"`([^`]+)`", row.split("|")[1])}
    faults = ["%s: the room %s of %s has no line in its rooms table" % (DOC, room, INCLUDE_CHECK)
              for room in sorted(ruled - listed)]
    faults += ["%s: its rooms table's %s has no rule in %s" % (DOC, room, INCLUDE_CHECK)
               for room in sorted(listed - ruled) if room.split("/")[0] in CPP_TOPS]
    return faults


def check(root):
    """Every breach below root, one line each."""
    with open(os.path.join(root, DOC), encoding="utf-8") as doc:
        text = doc.read()
    names = sorted(set(NAMED.findall(text)))
    files = set(tree(root))
    basenames = {f.rsplit("/", 1)[-1] for f in files}
    faults = []
    for name in names:
        if PLACEHOLDER.search(name) or name in MADE:
            continue
        if not exists(name, files, basenames):
            faults.append("%s names %s, which is not there" % (DOC, name))
    for pattern in MUST_NAME:
        for path in sorted(glob.glob(os.path.join(root, pattern), recursive=True)):
            path = os.path.relpath(path, root).replace(os.sep, "/")
            if not named_in(path, names):
                faults.append("%s: %s is not named in %s" % (path, "the suite" if "test" in pattern else
                                                              "the platform file", DOC))
    return faults + room_faults(root, text)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    faults = check(root)
    for fault in faults:
        print("check-docs: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
