"""Pieces and balance in the editor in headless Chromium, with real mouse
and key events: copy in one level and paste in another, a turned and
mirrored paste, fill and the limit, piece files pasted, downloaded and
saved into the folder (the browser's private file system standing in for
it, where a file that is no piece is never replaced), the analysis panel
and its overlay, and what axe-core finds. The cases both browsers run are
in region_page.py."""

import base64
import os
import unittest

import dataset
from editor_page import LEVEL_NAME, editor_data_set
from region_page import RegionCases, piece_of
from web_editor_test import FILL_PRIVATE, READ_PRIVATE, EditorCase, tearDownModule  # noqa: F401 (one browser)


class RegionCase(RegionCases, EditorCase):
    pass


class PiecesTest(RegionCase):
    def test_copy_in_one_level_paste_in_another(self):
        self.copy_here_paste_there()

    def test_a_turned_and_mirrored_paste(self):
        self.turned_and_mirrored()

    def test_fill_and_the_limit(self):
        self.fill_and_limit()

    def test_piece_files_pasted_and_downloaded(self):
        self.piece_files()

    def test_a_piece_saved_into_the_folder_replaces_only_a_piece(self):
        folder = os.path.join(self.temp.name, "set")
        original = editor_data_set(folder)
        files = {path: base64.b64encode(data).decode() for path, data in dataset.tree(folder).items()}
        name = LEVEL_NAME[:-4] + ".piece"
        files[name] = base64.b64encode(b"BVP: no piece").decode()
        self.open()
        self.script(FILL_PRIVATE % repr(files).replace("'", '"'))
        self.script("window.showDirectoryPicker = async () => navigator.storage.getDirectory()")
        self.click("open-folder")
        self.wait_for_frames()
        self.enter_editor()
        self.box_of_cells((9, 9), (12, 10))
        self.ctrl("c")
        self.wait_said("Copied")
        self.click("save-piece")
        self.wait_said("Not saved: %s in your folder is no piece file, and stays as it is." % name)
        on_disk = {p: base64.b64decode(t) for p, t in self.script(READ_PRIVATE).items()}
        self.assertEqual(on_disk[name], b"BVP: no piece")
        self.assertFalse([p for p in on_disk if p.startswith("brevane-backups/")])
        self.script("navigator.storage.getDirectory().then((root) => root.removeEntry('%s'))" % name)
        self.click("save-piece")
        self.wait_said("Saved the piece in your folder: %s." % name)
        on_disk = {p: base64.b64decode(t) for p, t in self.script(READ_PRIVATE).items()}
        self.assertEqual(on_disk[name], piece_of(original, (9, 9, 12, 10)))
        self.assertEqual(os.listdir(self.downloads), [])


class PreviewTest(RegionCase):
    def test_the_preview_follows_the_pointer_turned_and_mirrored(self):
        """The paste's preview on the overlay: the piece's 4 x 2 cells from
        the cell under the pointer, and its unit (at 2, 2 of the piece, in
        coordinates) there; M mirrors it to 2 * 4 - 1 - 2 = 5, 2; with a
        symmetry the copy's cells show too."""
        self.open_two_levels()
        self.box_of_cells((9, 9), (12, 10))
        self.ctrl("c")
        self.wait_said("Copied 4 x 2 cells and 1 object")

        def alpha(picture, x, y):
            return picture[4 * (768 * y + x) + 3]

        def square(picture, cx, cz):
            # An object's 4 x 4 square at coordinates (cx, cz), every pixel opaque.
            return all(alpha(picture, 3 * cx + i, 3 * cz + j) == 255 for i in range(4) for j in range(4))

        self.map_actions([("key_down", "Control"), ("press", "v"), ("key_up", "Control"), ("move", 200, 200),
                          ("move", 6 * 40 + 3, 6 * 40 + 3)])
        picture = self.overlay()
        self.assertGreater(alpha(picture, 262, 250), 0, "inside the piece's cells")
        self.assertEqual(alpha(picture, 270, 250), 0, "right of them")
        self.assertTrue(square(picture, 80 + 2, 80 + 2))
        self.map_actions([("move", 6 * 60 + 3, 6 * 40 + 3), ("press", "m")])
        picture = self.overlay()
        self.assertEqual(alpha(picture, 262, 250), 0, "the preview moved with the pointer")
        self.assertGreater(alpha(picture, 382, 250), 0)
        self.assertTrue(square(picture, 120 + 5, 80 + 2))
        self.assertFalse(square(picture, 120 + 2, 80 + 2))
        # Left-right symmetry: the copy's cells too, 127 - 63 = 64 to 127 - 60 = 67 across.
        self.assertEqual(alpha(picture, 6 * 66, 250), 0)
        self.select("symmetry", "lr")
        self.map_actions([("move", 6 * 60 + 2, 6 * 40 + 3), ("move", 6 * 60 + 3, 6 * 40 + 3)])
        picture = self.overlay()
        self.assertGreater(alpha(picture, 6 * 66, 250), 0, "the symmetry's copy")
        self.assertEqual(alpha(picture, 6 * 69, 250), 0, "right of the copy")
        self.focus_map()
        self.keys("Escape")
        self.assertEqual(self.overlay()[4 * (768 * 250 + 382) + 3], 0, "dropped")


class AnalysisTest(RegionCase):
    def test_the_analysis_panel_and_its_overlay(self):
        self.analysis_panel()


class PiecesAccessibilityTest(RegionCase):
    def test_axe_finds_nothing_with_the_pieces_shown(self):
        self.pieces_accessible()


if __name__ == "__main__":
    unittest.main()
