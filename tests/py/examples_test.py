"""Every example that brevane-tool's --help and the README give, run as a user
would type it, in a scratch folder with the build's tool on the PATH; and the
--help lines that say what the commands take."""

import os
import re
import subprocess
import tempfile
import unittest

import png

from tool_test import ToolCase, read_png, run
from xsession import TOOL

README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")

# First words of README lines that are run, and of those that are not: the
# build, installing, the viewer, the browser and what sets up the scratch
# folder; a line about a user's own folder (/path/to/...) is not run either.
# Any other first word in a block of commands fails the test, so that no new
# example goes unrun unnoticed.
RUN = {"brevane-tool", "sed", "/usr/bin/python3", "cat"}
SKIP = {"make", "apt", "sudo", "cmake", "cd", "export", "mkdir", "xdg-open", "python3", "sh"}


# The statuses of an example that answers a question rather than does a
# job: level check has something to say of an edited level, a level differs
# from its edited copy, and a level's owners may not all be fairly placed.
ANSWERS = {"level check": {0, 1}, "level diff": {1}, "level analyse": {0, 1}}
# The helps' examples work on the sample, which passes its own level check.
HELP_ANSWERS = {"level diff": {1}, "level analyse": {0, 1}}


def first_word(line):
    return line.split()[0] if line.split() else ""


def shell(command, cwd):
    env = dict(os.environ, PATH=os.path.dirname(TOOL) + os.pathsep + os.environ["PATH"])
    return subprocess.run(["sh", "-c", command], cwd=cwd, env=env, capture_output=True, text=True, timeout=120)


def helps():
    """{"render": help text, "level export": ..., "": the tool's own}, every
    subcommand of every level, in the order the helps list them."""
    found = {}

    def visit(words):
        code, out, err = run(*words, "--help")
        assert code == 0, (words, err)
        found[" ".join(words)] = out
        if "\nSubcommands:\n" in out:
            listed = out.split("\nSubcommands:\n", 1)[1].split("\n\n", 1)[0]
            for line in listed.splitlines():
                visit(words + [line.split()[0]])

    visit([])
    return found


def examples(help_text):
    """The lines of the Examples: block of a help text."""
    if "\nExamples:\n" not in help_text:
        return []
    block = help_text.split("\nExamples:\n", 1)[1].split("\n\n", 1)[0]
    return [line.strip() for line in block.splitlines() if line.strip()]


def readme_commands():
    """The README's command lines in order, a here-document as one: (line, run)
    for every code block that holds commands."""
    with open(README, encoding="utf-8") as readme:
        lines = readme.read().split("\n")
    blocks, block, fenced, previous = [], None, False, ""
    for line in lines:
        if line.startswith("```"):
            fenced = not fenced
            if fenced:
                block = []
                blocks.append(block)
            continue
        if fenced:
            block.append(line)
        elif line.startswith("    ") and (previous == "" or block is not None):
            if block is None:
                block = []
                blocks.append(block)
            block.append(line[4:])
        elif line != "":
            block = None
        previous = line
    commands = []
    for block in blocks:
        block = [line for line in block if line.strip()]
        if not block or (first_word(block[0]) not in RUN | SKIP and "/path/to/" not in block[0]):
            continue  # what a command prints
        at = 0
        while at < len(block):
            line = block[at]
            if first_word(line) not in RUN | SKIP and "/path/to/" not in line:
                raise AssertionError("a README command that is neither run nor skipped: " + line)
            here = re.search(r"<<'(\w+)'", line)
            if here:
                end = block.index(here.group(1), at)
                line = "\n".join(block[at:end + 1])
                at = end
            commands.append((line, first_word(line) in RUN and "/path/to/" not in line))
            at += 1
    return commands


class HelpTest(ToolCase):
    def test_every_help_gives_its_exit_statuses_and_examples_and_each_runs(self):
        texts = helps()
        leaves = [name for name, text in texts.items() if name and "\nSubcommands:\n" not in text]
        self.assertIn("level export", leaves)
        self.assertIn("level import", leaves)
        self.assertIn("level", texts)
        for name, text in texts.items():
            with self.subTest(name):
                self.assertTrue(examples(text), "no examples in brevane-tool %s --help" % name)
                self.assertIn("Exit status:", text)
                for example in examples(text):
                    self.assertTrue(example.startswith(" ".join(["brevane-tool", name]).strip() + " "), example)
        # The tool's own examples first, then those of level, which work on
        # the set they make; then each subcommand's in the order --help lists
        # them: sample makes the set the others use. The edit script the help
        # of level edit names is the user's own file.
        for group in [["", "level"], leaves]:
            with tempfile.TemporaryDirectory(prefix="brevane-help-") as scratch:
                with open(os.path.join(scratch, "island.txt"), "w") as script:
                    script.write("raise 116 44 radius 9 strength 900 falloff smooth\n")
                for name in group:
                    for example in examples(texts[name]):
                        with self.subTest(example=example):
                            result = shell(example, scratch)
                            self.assertIn(result.returncode, HELP_ANSWERS.get(name, {0}),
                                          result.stdout + result.stderr)

    def test_the_exit_statuses_and_words_are_the_projects_own(self):
        texts = helps()
        # The tool's list names every subcommand that answers with status 1.
        statuses = texts[""].split("\nExit status:\n", 1)[1].split("\n\n", 1)[0]
        for command in ["check", "render", "gallery", "level check", "level diff"]:
            self.assertIn("(%s)" % command if " " in command else command, statuses)
        level = texts["level"].split("\nExit status:\n", 1)[1].split("\n\n", 1)[0]
        self.assertRegex(level, r"\n  1  check: .*; diff: the levels differ\n")
        # What sample does with a file that is there: it refuses, and --force replaces.
        self.assertIn("refuses the command: nothing\nis written. --force replaces such files.", texts["sample"])
        # No notation of the command-line library: types, ranges and option relations in words.
        for name, text in texts.items():
            with self.subTest(name):
                self.assertEqual(re.findall(r"\w:(?:UINT|INT|TEXT|FLOAT|NUMBER)|in \[[^]]*\]|Excludes:|Needs:|"
                                            r"Print this help message and exit", text), [])
        self.assertRegex(texts["gallery"], r"\n  -j,--jobs N  +Levels drawn at once, 1 to 256")

    def test_the_help_says_what_the_commands_take(self):
        texts = helps()
        sample = texts["sample"]
        self.assertRegex(sample, r"--seed N=1 .*0 to 18446744073709551615")
        self.assertRegex(sample, r"--levels N=1 .*1 to 1000")
        for option in ["--from", "--to"]:
            self.assertRegex(texts["path"], option + r" X,Z REQUIRED .*0 to 255")
        self.assertIn("black", texts["render"])
        self.assertIn("1 when either did not", texts["render"])
        self.assertIn("Every regular file of the levels folder", texts["gallery"])
        self.assertRegex(texts["pack-sprites"], r"Usage: brevane-tool pack-sprites \[OPTIONS\] DIR\n")
        palette = [line for line in texts["pack-sprites"].splitlines() if line.startswith("  --palette")]
        self.assertEqual(len(palette), 1)
        self.assertNotIn("REQUIRED", palette[0])
        self.assertEqual(re.findall(r"\s(?:-\S+|[A-Z]+) TEXT", "".join(texts.values())), [],
                         "every value is named for what it is")

    def test_an_output_folder_is_made(self):
        self.assertEqual(run("sample", self.dir, "--seed", "7")[0], 0)
        for args in [["render", "--data", self.dir, "-o", "a/b/map.png"],
                     ["path", "--data", self.dir, "--from", "100,60", "--to", "220,220", "-o", "c/d/path.png"],
                     ["palette", "data/pal0-c.dat", "-o", "e/f/swatch.png"]]:
            with self.subTest(args[0]):
                code, out, err = run(*args, cwd=self.dir)
                self.assertEqual(code, 0, out + err)
                self.assertEqual(read_png(self.path(args[-1]))[0], 768 if args[0] != "palette" else 256)

    def test_pack_sprites_names_the_default_palette(self):
        os.makedirs(self.path("sprites"))
        code, _, err = run("pack-sprites", "sprites", "-o", "bank.dat", cwd=self.dir)
        self.assert_one_line_error((code, "", err), 2, "data/pal0-c.dat: missing", "the default palette",
                                   "--palette FILE")
        code, _, err = run("pack-sprites", "sprites", "--palette", "mine.dat", "-o", "bank.dat", cwd=self.dir)
        self.assert_one_line_error((code, "", err), 2, "mine.dat: missing")
        self.assertNotIn("default", err)


class ReadmeTest(unittest.TestCase):
    def test_every_brevane_tool_example_runs_in_a_scratch_folder(self):
        commands = readme_commands()
        ran = [line for line, runs in commands if runs]
        self.assertGreater(len(ran), 25, ran)
        with tempfile.TemporaryDirectory(prefix="brevane-readme-") as scratch:
            outputs = {}
            for line, runs in commands:
                if not runs:
                    continue
                with self.subTest(line=line):
                    result = shell(line, scratch)
                    command = " ".join(line.split()[1:3])
                    self.assertIn(result.returncode, ANSWERS.get(command, {0}), result.stdout + result.stderr)
                    outputs[line] = result.stdout
            # What the README says the editing examples show.
            translated = [out for line, out in outputs.items() if line.endswith("| sed -n 2p")]
            self.assertEqual(translated, ["1\tEau\n"])
            checked = [out for line, out in outputs.items() if line.startswith("brevane-tool level check new.dat")]
            self.assertEqual(len(checked), 1)
            # The unit the script adds stands where the raising example put one.
            self.assertIn(", 1999: 2 objects at 232,88", checked[0])
            with open(os.path.join(scratch, "palette.txt")) as text:
                entry = text.read().split("\n")[244].split()
            blue = tuple(int(v) for v in entry[1:4]) + (255,)
            with open(os.path.join(scratch, "new-sprites", "0002.png"), "rb") as picture:
                width, height, rows, _ = png.Reader(file=picture).asRGBA8()
                pixels = {tuple(row[i:i + 4]) for row in rows for i in range(0, 4 * width, 4)}
            self.assertEqual(pixels - {(0, 0, 0, 0)}, {blue}, "blue all over")

    def test_the_examples_start_in_a_scratch_folder(self):
        # Run from the repository, as the README once had them, the examples
        # left their files in its root.
        commands = readme_commands()
        first_run = next(at for at, (line, runs) in enumerate(commands) if runs)
        moves = [line for line, runs in commands[:first_run] if line.startswith("mkdir") and "&& cd " in line]
        self.assertEqual(len(moves), 1, commands[:first_run])
        self.assertNotIn("/path/to/", moves[0])
        self.assertEqual([line for line, runs in commands if first_word(line).startswith("build/")
                          and "/path/to/" not in line], [], "the tool as found on the PATH")


if __name__ == "__main__":
    unittest.main()
