// Copy, cut, paste, fill and the limit against values worked out by hand
// from their definitions (HACKING.md, "Pieces, fills and the limit").
#include <gtest/gtest.h>

#include "edit/piece.h"
#include "edit_fixture.h"

namespace brevane {
namespace {

using test::Bytes;
using test::CellChanges;
using test::ChangedCells;
using test::Document;
using test::FlatLevel;
using test::MustRunScript;
using test::RecordByte;

// A level of height 1000 whose cells 10..12 x 20..21 hold 1 2 3 / 4 5 6, a
// unit (record 5, model -7, owner 3) at 21,41 (cell 10,20, the lower right
// of its 2 x 2 places) and a building (record 6, model 9, owner 1) at 24,42
// (cell 12,21, the upper left). Record 0 holds kind 3, which is no object;
// the free records 1 and 2 hold 0xAA in every byte but their kind.
Bytes PieceLevel() {
    Bytes file = FlatLevel(1000);
    for (int k = 1; k <= 2; ++k) {
        for (int b = 0; b < 55; ++b) {
            file[RecordByte(k, b)] = b == 1 ? 0 : 0xAA;
        }
    }
    for (int i = 0; i < 6; ++i) {
        test::SetLevelHeight(file, 10 + i % 3, 20 + i / 3, static_cast<unsigned>(i + 1));
    }
    test::SetLevelRecord(file, 0, 0, 3, 0, 22, 40);
    test::SetLevelRecord(file, 5, -7, 1, 3, 21, 41);
    test::SetLevelRecord(file, 6, 9, 2, 1, 24, 42);
    return file;
}

// The heights of the rectangle at x, z of the given rows, row by row.
std::vector<std::vector<int>> Rows(const LevelDocument& document, int x, int z, int width, int height) {
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(height));
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            rows[static_cast<std::size_t>(j)].push_back(document.HeightAt(x + i, z + j));
        }
    }
    return rows;
}

TEST(Paste, APieceTurnedAndMirroredLandsAsWorkedOutByHand) {
    // Cell (x, z) of the 3 x 2 piece goes to (h - 1 - z, x) = (1 - z, x) at
    // each quarter turn; the mirror after the turn.
    struct Case {
        const char* options;
        std::vector<std::vector<int>> rows;
    };
    const Case cases[] = {
        {"", {{1, 2, 3}, {4, 5, 6}}},
        {" turn 90", {{4, 1}, {5, 2}, {6, 3}}},
        {" turn 180", {{6, 5, 4}, {3, 2, 1}}},
        {" turn 270", {{3, 6}, {2, 5}, {1, 4}}},
        {" mirror left-right", {{3, 2, 1}, {6, 5, 4}}},
        {" mirror top-bottom", {{4, 5, 6}, {1, 2, 3}}},
        {" turn 90 mirror left-right", {{1, 4}, {2, 5}, {3, 6}}},
        {" mirror top-bottom turn 90", {{6, 3}, {5, 2}, {4, 1}}},  // the mirror still comes after the turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Editor editor(Document(PieceLevel()));
        MustRunScript(editor, std::string("copy box 12 21 10 20\npaste at 50 60") + c.options + " objects none\n");
        const int width = static_cast<int>(c.rows[0].size());
        const int height = static_cast<int>(c.rows.size());
        EXPECT_EQ(Rows(editor.Document(), 50, 60, width, height), c.rows);
        EXPECT_EQ(ChangedCells(Document(PieceLevel()), editor.Document()).size(), 6u) << "no other cell";
    }
}

TEST(Paste, ObjectsKeepTheirFieldsAndMoveWithTheirCells) {
    Editor editor(Document(PieceLevel()));
    MustRunScript(editor, "copy box 10 20 12 21\npaste at 50 60 turn 90\n");
    // The unit at 1,1 of the piece (cell 0,0) goes to (2 * 2 - 1 - 1, 1) =
    // 2,1: map 102,121, on cell 51,60 where cell 0,0 went. The building at
    // 4,2 (cell 2,1) goes to (3 - 2, 4) = 1,4: map 101,124, cell 50,62.
    // They take the first free records, 1 and 2, in the piece's order.
    EXPECT_EQ(editor.Document().Record(1), (LevelRecord{-7, 1, 3, 102, 121}));
    EXPECT_EQ(editor.Document().Record(2), (LevelRecord{9, 2, 1, 101, 124}));
    EXPECT_EQ(editor.Document().HeightAt(51, 60), 1);
    EXPECT_EQ(editor.Document().HeightAt(50, 62), 6);
    const Bytes after = editor.Document().Bytes();
    for (const int b : {3, 5, 7, 8, 30, 54}) {
        EXPECT_EQ(after[RecordByte(1, b)], 0) << "the other bytes zeroed, as add does: " << b;
    }
    EXPECT_EQ(editor.Document().Record(3).kind, 0) << "two objects, two records";
    EXPECT_EQ(editor.GetHistory().At(0).name, "paste 3x2 at 50,60 turned 90 with 2 objects");
}

TEST(Paste, AtTheEdgeIsClippedAndSaysHowMuchFellOutside) {
    struct Case {
        const char* paste;
        std::size_t cells;  // changed
        const char* note;
        std::uint8_t unit_x, unit_z;  // where the unit lands
    };
    const Case cases[] = {
        // x 126..128, z 127..128: cells 126,127 and 127,127 inside; the unit
        // at 253,255 inside, the building at 256,256 outside.
        {"paste at 126 127", 2, "4 of 6 cells and 1 of 2 objects fell outside the map", 253, 255},
        // x -2..0, z -1..0: cell 0,0 alone, piece cell 2,1 with the building.
        {"paste at -2 -1", 1, "5 of 6 cells and 1 of 2 objects fell outside the map", 0, 0},
        {"paste at 125 126", 6, "", 251, 253},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paste);
        Editor editor(Document(PieceLevel()));
        MustRunScript(editor, std::string("copy box 10 20 12 21\n") + c.paste + "\n");
        EXPECT_EQ(editor.Note(), c.note);
        EXPECT_EQ(ChangedCells(Document(PieceLevel()), editor.Document()).size(), c.cells);
        const LevelRecord& first = editor.Document().Record(1);
        if (c.unit_x != 0) {
            EXPECT_EQ(first, (LevelRecord{-7, 1, 3, c.unit_x, c.unit_z}));
        } else {
            EXPECT_EQ(first, (LevelRecord{9, 2, 1, 0, 0})) << "the building at 4,2 of the piece lands on 0,0";
        }
    }
}

TEST(Paste, ThatNeedsMoreRecordsThanAreFreeIsRefusedWholeAndChangesNothing) {
    Bytes file = PieceLevel();
    for (int k = 10; k < 2000; ++k) {
        test::SetLevelRecord(file, k, 0, 4, 0, 0, 0);  // kind 4: no object, and not free
    }
    // Free: records 1 to 4 and 7 to 9, seven. The piece's two objects, four ways, need 8.
    Editor editor(Document(file));
    MustRunScript(editor, "copy box 10 20 12 21\nsymmetry four\n");
    Pasting paste;
    paste.at = {30, 30};
    const Expected<void, std::string> run = editor.Run(paste);
    ASSERT_FALSE(run.has_value());
    EXPECT_EQ(run.error(), "no room: 8 records are needed and 7 of the 2000 are free (kind 0)");
    EXPECT_EQ(editor.Document().Bytes(), file);
    EXPECT_EQ(editor.GetHistory().Size(), 0u);
    paste.objects = false;
    EXPECT_TRUE(editor.Run(paste).has_value()) << "without its objects it fits";
    // With an eighth record free, just enough.
    test::SetLevelRecord(file, 1999, 0, 0, 0, 0, 0);
    Editor room(Document(file));
    MustRunScript(room, "copy box 10 20 12 21\nsymmetry four\npaste at 30 30\n");
    EXPECT_EQ(room.Document().Record(1999).kind, 2) << "the last copy of the building";
}

TEST(Paste, CopiedAndPastedWhereItWasGivesTheSameBytes) {
    // Heights that differ everywhere, and objects in the box.
    Bytes file = PieceLevel();
    for (int z = 0; z < 128; ++z) {
        for (int x = 0; x < 128; ++x) {
            test::SetLevelHeight(file, x, z, static_cast<unsigned>((x * 7919 + z * 104729) % 65536));
        }
    }
    Editor editor(Document(file));
    MustRunScript(editor, "copy box 5 15 40 60\npaste at 5 15 heights replace objects none\n");
    EXPECT_EQ(editor.Document().Bytes(), file);
    EXPECT_EQ(editor.GetHistory().Size(), 0u) << "nothing changed, no step";
}

TEST(Paste, FourQuarterTurnsGiveThePieceBack) {
    Editor editor(Document(PieceLevel()));
    MustRunScript(editor, "copy box 10 20 12 21\n");
    const Piece piece = *editor.Clipboard();
    ASSERT_EQ(piece.objects.size(), 2u);
    Piece turned = piece;
    for (int i = 0; i < 4; ++i) {
        turned = TurnPiece(turned, 1);
        EXPECT_EQ(turned == piece, i == 3) << i + 1 << " quarter turns";
    }
    // And through the level: pasted a quarter turned and copied again, four times.
    MustRunScript(editor,
                  "paste at 60 60 turn 90\ncopy box 60 60 61 62\npaste at 70 60 turn 90\ncopy box 70 60 72 61\n"
                  "paste at 80 60 turn 90\ncopy box 80 60 81 62\npaste at 90 60 turn 90\ncopy box 90 60 92 61\n");
    EXPECT_EQ(*editor.Clipboard(), piece);
}

TEST(Paste, UndoPutsBackTheBytesAndRedoThePaste) {
    const Bytes file = PieceLevel();
    Editor editor(Document(file));
    MustRunScript(editor, "copy box 10 20 12 21\nsymmetry left-right\npaste at 0 0 heights add\n");
    const Bytes pasted = editor.Document().Bytes();
    ASSERT_NE(pasted, file);
    EXPECT_EQ(editor.Document().HeightAt(0, 0), 1001) << "added to the map's 1000";
    EXPECT_EQ(editor.Document().HeightAt(127, 0), 1001) << "the mirror's copy";
    EXPECT_EQ(editor.Document().Record(4), (LevelRecord{9, 2, 1, 251, 2})) << "four objects: each with its copy";
    EXPECT_TRUE(editor.Undo());
    EXPECT_EQ(editor.Document().Bytes(), file);
    EXPECT_TRUE(editor.Redo());
    EXPECT_EQ(editor.Document().Bytes(), pasted);
}

TEST(Paste, HeightsAddAndMaxAreHeldTo65535AndNoneLeavesThem) {
    Bytes file = FlatLevel(60000);
    test::SetLevelHeight(file, 0, 0, 10000);
    test::SetLevelHeight(file, 1, 0, 50000);
    struct Case {
        const char* heights;
        int first, second;  // at 40,0 and 41,0, of 60000
    };
    const Case cases[] = {
        {"replace", 10000, 50000}, {"add", 65535, 65535}, {"max", 60000, 60000}, {"none", 60000, 60000}};
    for (const Case& c : cases) {
        Editor editor(Document(file));
        MustRunScript(editor, std::string("copy box 0 0 1 0\npaste at 40 0 heights ") + c.heights + "\n");
        EXPECT_EQ(editor.Document().HeightAt(40, 0), c.first) << c.heights;
        EXPECT_EQ(editor.Document().HeightAt(41, 0), c.second) << c.heights;
    }
    Bytes low = FlatLevel(100);
    test::SetLevelHeight(low, 0, 0, 30);
    Editor editor(Document(low));
    MustRunScript(editor, "copy box 0 0 0 0\npaste at 9 9 heights max\npaste at 8 8 heights add\n");
    EXPECT_EQ(editor.Document().HeightAt(9, 9), 100);
    EXPECT_EQ(editor.Document().HeightAt(8, 8), 130);
}

TEST(Paste, OverlappingCopiesTakeTheNearestCentreAsBrushesDo) {
    // A row of 1 2 3 4 at x 61..64, mirrored left to right: the copy covers
    // 63..66. The paste's centre is x 62.5, its copy's 64.5: cell 63 lies
    // half a cell from the paste's and a cell and a half from the copy's, so
    // it keeps the paste's 3; cell 64 takes the copy's, which is the paste's
    // 63 mirrored. So 1 2 3 3 2 1, and the piece's last cell shows nowhere,
    // nor does its object.
    Bytes file = FlatLevel(0);
    for (int i = 0; i < 4; ++i) {
        test::SetLevelHeight(file, i, 0, static_cast<unsigned>(i + 1));
    }
    test::SetLevelRecord(file, 10, 5, 1, 2, 4, 1);  // on piece cell 2
    test::SetLevelRecord(file, 11, 6, 1, 2, 7, 0);  // on piece cell 3
    Editor editor(Document(file));
    MustRunScript(editor, "copy box 0 0 3 0\nsymmetry left-right\npaste at 61 0\n");
    EXPECT_EQ(Rows(editor.Document(), 61, 0, 6, 1), (std::vector<std::vector<int>>{{1, 2, 3, 3, 2, 1}}));
    EXPECT_EQ(editor.Document().Record(0), (LevelRecord{5, 1, 2, 126, 1})) << "on cell 63, the paste's own";
    EXPECT_EQ(editor.Document().Record(1), (LevelRecord{5, 1, 2, 129, 1})) << "its mirror, on cell 64";
    EXPECT_EQ(editor.Document().Record(2).kind, 0) << "the object of piece cell 3 lands where the other copy wins";

    // Centred on the axis, the copies are equally near every cell: each
    // takes the smaller origin, so 1 2 2 1.
    Editor centred(Document(file));
    MustRunScript(centred, "copy box 0 0 3 0\nsymmetry left-right\npaste at 62 0 objects none\n");
    EXPECT_EQ(Rows(centred.Document(), 62, 0, 4, 1), (std::vector<std::vector<int>>{{1, 2, 2, 1}}));
}

TEST(Cut, TakesThePieceAndLeavesWaterAndNoObjectsInOneStep) {
    const Bytes file = PieceLevel();
    Editor editor(Document(file));
    MustRunScript(editor, "cut box 10 20 12 21\n");
    EXPECT_EQ(Rows(editor.Document(), 10, 20, 3, 2), (std::vector<std::vector<int>>{{0, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(editor.Document().Record(5).kind, 0);
    EXPECT_EQ(editor.Document().Record(6).kind, 0);
    EXPECT_EQ(editor.Document().Record(0).kind, 3) << "no object: left alone";
    ASSERT_EQ(editor.GetHistory().Size(), 1u);
    EXPECT_EQ(editor.GetHistory().At(0).name, "cut 10,20 to 12,21");
    const Bytes after = editor.Document().Bytes();
    EXPECT_EQ(after[RecordByte(5, 0)], 0xF9) << "a delete keeps every other byte: model -7";
    // What was cut pastes back.
    MustRunScript(editor, "paste at 10 20\n");
    EXPECT_EQ(Rows(editor.Document(), 10, 20, 3, 2), (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(editor.Document().Record(1), (LevelRecord{-7, 1, 3, 21, 41}));
    EXPECT_TRUE(editor.Undo());
    EXPECT_TRUE(editor.Undo());
    EXPECT_EQ(editor.Document().Bytes(), file);
}

TEST(Fill, SetsTheConnectedCellsWithinTheToleranceOfTheStart) {
    // 100 at 10..12,10, 105 at 13,10, 111 at 14,10, 100 at 13,11 (touching
    // 13,10 only), 500 at 12,11; every other cell 0.
    Bytes file = FlatLevel(0);
    for (const auto& [x, z, h] : {std::tuple{10, 10, 100},
                                  {11, 10, 100},
                                  {12, 10, 100},
                                  {13, 10, 105},
                                  {14, 10, 111},
                                  {13, 11, 100},
                                  {12, 11, 500}}) {
        test::SetLevelHeight(file, x, z, static_cast<unsigned>(h));
    }
    struct Case {
        const char* script;
        std::vector<std::pair<int, int>> filled;
    };
    const Case cases[] = {
        {"fill 10 10 height 7 tolerance 5", {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {13, 11}}},
        {"fill 10 10 height 7", {{10, 10}, {11, 10}, {12, 10}}},
        {"fill 11 10 height 7 tolerance 11", {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {13, 11}}},
        {"limit box 0 0 11 127\nfill 10 10 height 7 tolerance 5", {{10, 10}, {11, 10}}},
        {"limit box 13 0 127 127\nfill 10 10 height 7 tolerance 5", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Editor editor(Document(file));
        MustRunScript(editor, c.script);
        CellChanges expected;
        for (const auto& [x, z] : c.filled) {
            expected[{x, z}] = {Document(file).HeightAt(x, z), 7};
        }
        EXPECT_EQ(ChangedCells(Document(file), editor.Document()), expected);
    }
    // Mirrored, the copy at 117,10 floods from its own start, height 0: every
    // cell of height 0, and the copy as given the five above.
    Editor editor(Document(file));
    MustRunScript(editor, "symmetry left-right\nfill 10 10 height 7 tolerance 5\n");
    const CellChanges changed = ChangedCells(Document(file), editor.Document());
    EXPECT_EQ(changed.size(), 16384u - 2);
    EXPECT_FALSE(changed.count({14, 10}) + changed.count({12, 11}));
    EXPECT_EQ(editor.GetHistory().At(0).name, "fill at 10,10 to height 7 tolerance 5");
}

TEST(Limit, BrushesPastesAndCutsChangeTheCellsInsideItAlone) {
    const Bytes file = PieceLevel();
    struct Case {
        const char* script;
        std::vector<std::pair<int, int>> changed;
    };
    const Case cases[] = {
        {"limit box 10 20 11 20\nraise all strength 1", {{10, 20}, {11, 20}}},
        {"limit box 11 20 10 20\nraise 11 21 radius 1 strength 1", {{11, 20}}},
        {"limit box 11 21 90 90\ncut box 10 20 12 21", {{11, 21}, {12, 21}}},
        {"limit box 51 60 52 60\ncopy box 10 20 12 21\npaste at 50 60", {{51, 60}, {52, 60}}},
        {"limit box 0 0 127 127\nlimit none\nraise 11 21 radius 0 strength 1", {{11, 21}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Editor editor(Document(file));
        MustRunScript(editor, c.script);
        std::vector<std::pair<int, int>> changed;
        for (const auto& [cell, heights] : ChangedCells(Document(file), editor.Document())) {
            changed.push_back(cell);
        }
        EXPECT_EQ(changed, c.changed);
    }
    // A cut inside the limit deletes the building on 12,21 alone, and takes
    // only what it cut.
    Editor cut(Document(file));
    MustRunScript(cut, "limit box 11 21 90 90\ncut box 10 20 12 21\n");
    EXPECT_EQ(cut.Document().Record(5).kind, 1);
    EXPECT_EQ(cut.Document().Record(6).kind, 0);
    EXPECT_EQ(cut.Clipboard()->width, 2);
    EXPECT_EQ(cut.Clipboard()->heights, (std::vector<std::uint16_t>{5, 6}));
    // A paste places only the objects whose cells are inside: of the unit on
    // piece cell 0,0 and the building on 2,1, pasted at 50,60, the building.
    Editor paste(Document(file));
    MustRunScript(paste, "copy box 10 20 12 21\nlimit box 52 61 52 61\npaste at 50 60\n");
    EXPECT_EQ(paste.Document().Record(1), (LevelRecord{9, 2, 1, 104, 122}));
    EXPECT_EQ(paste.Document().Record(2).kind, 0);
}

}  // namespace
}  // namespace brevane
