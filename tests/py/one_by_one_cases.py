"""Data files picked one by one, in the data files' picker rather than as a
folder: the page places each by its name and says so. Both browsers' suites
run these cases (web_test.py in Chromium, web_firefox_test.py in Firefox)."""

import os

import dataset
from page import files_below, placed_by_name, sound_and_damaged_sets, tool


def placed_text(placed):
    return "Files picked one by one, each placed by its name: " + ", ".join(placed) + "."


class OneByOneCases:
    """Mixed into a page case of either browser."""

    def pick_one_by_one(self, paths, name):
        """Picks the files, and lays out the data set they make by the placing
        rule in a folder of its own; gives that folder and the placed paths."""
        shown = os.path.join(self.temp.name, "placed-" + name)
        placed = placed_by_name(paths, shown)
        self.open()
        self.pick_files(paths)
        return shown, placed

    def test_data_sets_picked_file_by_file(self):
        pictures = {}
        for name, folder, usable in sound_and_damaged_sets(self.temp.name):
            with self.subTest(name):
                shown, placed = self.pick_one_by_one(files_below(folder), name)
                lines, status, pictures[name] = self.assert_shows(shown)
                self.assertEqual(status == 0, usable, lines)
                self.assertEqual(self.folder_state(), placed_text(placed))
                if name == "capitals":
                    # Names in capitals, in the folders the names call for.
                    self.assertEqual([line.split(": ")[0] for line in lines],
                                     ["language/LANG00.DAT", "data/PAL0-C.DAT", "data/HFX0-0.DAT",
                                      "data/HSPR0-0.DAT", "levels/LEVL2131.DAT"])
        if len(pictures) == 3:
            self.assertNotEqual(pictures["capitals"], pictures["map"])
            self.assertNotEqual(pictures["map"], pictures["damaged"])

    def test_every_other_file_is_a_level(self):
        folder = os.path.join(self.temp.name, "set")
        self.assertEqual(tool("sample", folder, "--seed", "61", "--levels", "3").returncode, 0)
        dataset.write(folder, "notes/readme.txt", b"not a level")
        # Files from anywhere: the five by their names, the rest as levels.
        paths = files_below(folder)
        shown, placed = self.pick_one_by_one(paths, "set")
        self.assert_shows(shown)
        self.assertEqual(self.folder_state(), placed_text(placed))
        self.wait_counted()
        self.assertEqual([value for value, text in self.levels()],
                         ["levels/levl2131.dat", "levels/levl2132.dat", "levels/levl2133.dat", "levels/readme.txt"])
        self.choose_level("levels/levl2133.dat")
        self.assert_shows(shown, os.path.join(shown, "levels", "levl2133.dat"))

    def test_none_of_the_five(self):
        notes = os.path.join(self.temp.name, "notes")
        dataset.write(notes, "readme.txt", b"nothing for the viewer")
        shown, placed = self.pick_one_by_one(files_below(notes), "notes")
        self.wait_for_frames()
        self.assertEqual(self.canvas(), dataset.black_picture())
        self.assertEqual([text for text, bad in self.file_list()],
                         ["language/lang00.dat: missing", "data/pal0-c.dat: missing", "data/hfx0-0.dat: missing",
                          "data/hspr0-0.dat: missing", "levels/levl2131.dat: missing"])
        self.assertEqual(self.folder_state(), placed_text(placed) + " None of them is one of the five data files.")
