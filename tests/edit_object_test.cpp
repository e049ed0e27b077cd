// Placing, deleting, moving and changing objects, and the selections they act on.
#include <gtest/gtest.h>

#include "edit_fixture.h"

namespace brevane {
namespace {

using test::Bytes;
using test::Document;
using test::Edit;
using test::Move;
using test::MustRun;
using test::RecordByte;
using test::SelectBox;
using test::SelectBy;
using test::SelectRecords;

// The false marks a unit, stored as kind 1; a building passes true and is stored as kind 2.
Placement Unit(int model, int owner, int x, int z) { return {false, model, owner, {x, z}}; }

// Every record byte set to a pattern of its own, kinds as given.
Bytes PatternedLevel(const std::vector<int>& kinds) {
    Bytes file = test::EmptyLevelFile();
    for (int k = 0; k < 2000; ++k) {
        for (int b = 0; b < 55; ++b) {
            // The cast keeps the low eight bits, so record 100 starts with 701 - 512 = 189.
            // Neighbouring bytes differ by 13 and the same byte of neighbouring records by 7, so a
            // write to the wrong place shows up in a comparison.
            file[RecordByte(k, b)] = static_cast<std::uint8_t>(k * 7 + b * 13 + 1);
        }
        // This has to come after the inner loop, which also writes byte 1. Records past the end of
        // the list get kind 1, so the zeros in the list are the level's only free records, and an
        // empty list gives a full level.
        file[RecordByte(k, 1)] = static_cast<std::uint8_t>(k < static_cast<int>(kinds.size()) ? kinds[k] : 1);
    }
    return file;
}

// The offsets at which two files differ.
std::vector<std::size_t> Differences(const Bytes& a, const Bytes& b) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) {
            at.push_back(i);
        }
    }
    return at;
}

TEST(Place, TakesTheFirstKind0RecordWritesItsFieldsAndZeroesTheRest) {
    // Records 0 and 1 hold objects, record 2 is of kind 3 (no object, but not free), record 3 is free.
    const Bytes file = PatternedLevel({1, 2, 3, 0, 1, 0});
    Editor editor(Document(file));
    MustRun(editor, Unit(-5, 200, 100, 60));
    const Bytes after = editor.Document().Bytes();
    Bytes expected = file;
    for (int b = 0; b < 55; ++b) {
        // Clearing before the fields are set leaves bytes such as 3 and 5 at 0; the pattern the
        // free record held must not survive.
        expected[RecordByte(3, b)] = 0;
    }
    expected[RecordByte(3, 0)] = 0xFB;  // model -5
    expected[RecordByte(3, 1)] = 1;     // a unit
    expected[RecordByte(3, 2)] = 200;
    expected[RecordByte(3, 4)] = 100;
    expected[RecordByte(3, 6)] = 60;
    EXPECT_EQ(after, expected);
    // Record 3 is now taken and record 4 holds a unit, so the search passes both and ends at
    // record 5.
    MustRun(editor, Placement{true, 7, 1, {5, 6}});
    EXPECT_EQ(editor.Document().Record(5), (LevelRecord{7, 2, 1, 5, 6})) << "the next free record, a building";
}

TEST(Place, IntoALevelWithNoFreeRecordIsRefusedAndChangesNothing) {
    const Bytes file = PatternedLevel({});
    Editor editor(Document(file));
    const Expected<void, std::string> run = editor.Run(Unit(0, 0, 1, 1));
    ASSERT_FALSE(run.has_value());
    EXPECT_EQ(run.error(), "no room: 1 record is needed and 0 of the 2000 are free (kind 0)");
    EXPECT_EQ(editor.Document().Bytes(), file);
    // A refused run leaves no step, so there is nothing to undo.
    EXPECT_EQ(editor.GetHistory().Size(), 0u);
}

TEST(Place, CopiesByTheSymmetryIntoFreeRecordsInOrder) {
    std::vector<int> kinds(2000, 1);
    // The free records are scattered and include the last index, 1999, so the copies can't simply
    // go into consecutive records.
    for (const int free : {10, 500, 501, 1999}) {
        kinds[static_cast<std::size_t>(free)] = 0;
    }
    Editor editor(Document(PatternedLevel(kinds)));
    MustRun(editor, SymmetryChoice{Symmetry::four});
    MustRun(editor, Unit(3, 2, 20, 30));
    EXPECT_EQ(editor.Document().Record(10), (LevelRecord{3, 1, 2, 20, 30}));
    // Positions run 0..255 and mirror as 255 - x or 255 - z: 20 becomes 235 and 30 becomes 225.
    // The copies come in the order as given, x mirrored, z mirrored, both.
    EXPECT_EQ(editor.Document().Record(500), (LevelRecord{3, 1, 2, 235, 30}));
    EXPECT_EQ(editor.Document().Record(501), (LevelRecord{3, 1, 2, 20, 225}));
    EXPECT_EQ(editor.Document().Record(1999), (LevelRecord{3, 1, 2, 235, 225}));
    EXPECT_EQ(editor.GetHistory().At(0).name, "add 4 units from 20,30");
}

TEST(Place, IsRefusedWholeWhenThereAreFewerFreeRecordsThanCopies) {
    std::vector<int> kinds(2000, 2);
    kinds[7] = kinds[8] = kinds[9] = 0;
    const Bytes file = PatternedLevel(kinds);
    Editor editor(Document(file));
    MustRun(editor, SymmetryChoice{Symmetry::four});
    const Expected<void, std::string> run = editor.Run(Unit(0, 0, 1, 1));
    ASSERT_FALSE(run.has_value());
    EXPECT_EQ(run.error(), "no room: 4 records are needed and 3 of the 2000 are free (kind 0)");
    EXPECT_EQ(editor.Document().Bytes(), file);
    // A half turn needs two records, which fit: the refused run left 7, 8 and 9 free. The copy
    // goes to 8, at 255 - 1 = 254 on both axes.
    MustRun(editor, SymmetryChoice{Symmetry::half_turn});
    MustRun(editor, Unit(0, 0, 1, 1));
    EXPECT_EQ(editor.Document().Record(8), (LevelRecord{0, 1, 0, 254, 254}));
}

TEST(Delete, SetsTheKindTo0AndKeepsEveryOtherByte) {
    const Bytes file = PatternedLevel({1, 2, 1});
    Editor editor(Document(file));
    MustRun(editor, SelectRecords({1}));
    MustRun(editor, Edit(ObjectChange::What::remove));
    const Bytes after = editor.Document().Bytes();
    // Placing clears a whole record, deleting touches one byte: the 2 at byte 1 of record 1
    // becomes 0 and the rest of the pattern stays.
    EXPECT_EQ(Differences(file, after), std::vector<std::size_t>{RecordByte(1, 1)});
    EXPECT_EQ(after[RecordByte(1, 1)], 0);
    EXPECT_EQ(editor.GetHistory().At(0).name, "delete 1 object");
}

TEST(ObjectChange, MovesAreHeldToTheMapAndChangesSetTheField) {
    Bytes file = test::EmptyLevelFile();
    test::SetLevelRecord(file, 0, 1, 1, 0, 10, 250);
    test::SetLevelRecord(file, 1, 2, 2, 1, 200, 5);
    struct Case {
        ObjectChange change;
        LevelRecord first, second;
    };
    // Each coordinate is held to 0..255 on its own: moving by -20,10 takes 10,250 to -10,260, held
    // to 0,255, and 200,5 to 180,15. Two objects may share a place, and a kind other than 1 or 2
    // is accepted.
    const Case cases[] = {
        {Move(ObjectChange::What::move_to, 7, 8), {1, 1, 0, 7, 8}, {2, 2, 1, 7, 8}},
        {Move(ObjectChange::What::move_by, -20, 10), {1, 1, 0, 0, 255}, {2, 2, 1, 180, 15}},
        {Move(ObjectChange::What::move_by, 100, -255), {1, 1, 0, 110, 0}, {2, 2, 1, 255, 0}},
        {Edit(ObjectChange::What::owner, 9), {1, 1, 9, 10, 250}, {2, 2, 9, 200, 5}},
        {Edit(ObjectChange::What::kind, 5), {1, 5, 0, 10, 250}, {2, 5, 1, 200, 5}},
        {Edit(ObjectChange::What::model, -128), {-128, 1, 0, 10, 250}, {-128, 2, 1, 200, 5}},
    };
    for (const Case& c : cases) {
        Editor editor(Document(file));
        MustRun(editor, SelectBy(Selecting::By::all));
        MustRun(editor, c.change);
        EXPECT_EQ(editor.Document().Record(0), c.first);
        EXPECT_EQ(editor.Document().Record(1), c.second);
        EXPECT_EQ(editor.Document().Record(2), LevelRecord{}) << "outside the selection";
    }
}

TEST(ObjectChange, ActsOnTheSelectionAloneWhateverTheSymmetry) {
    Bytes file = test::EmptyLevelFile();
    test::SetLevelRecord(file, 0, 0, 1, 0, 10, 10);
    // 245 is 255 - 10, the mirror of record 0, so a move that followed the symmetry would take it
    // to 240.
    test::SetLevelRecord(file, 1, 0, 1, 0, 245, 10);
    Editor editor(Document(file));
    MustRun(editor, SymmetryChoice{Symmetry::left_right});
    MustRun(editor, SelectRecords({0}));
    MustRun(editor, Move(ObjectChange::What::move_by, 5, 0));
    EXPECT_EQ(editor.Document().Record(0).x, 15);
    EXPECT_EQ(editor.Document().Record(1).x, 245);
}

TEST(Select, ChoosesByRecordBoxOwnerAndKind) {
    Bytes file = test::EmptyLevelFile();
    test::SetLevelRecord(file, 0, 0, 1, 2, 10, 10);
    test::SetLevelRecord(file, 1, 0, 2, 2, 20, 30);
    test::SetLevelRecord(file, 2, 0, 0, 2, 15, 15);  // free: no object, though it holds owner 2
    test::SetLevelRecord(file, 3, 0, 3, 1, 15, 15);  // kind 3: no object either
    test::SetLevelRecord(file, 4, 0, 1, 1, 21, 30);
    const LevelDocument document = Document(file);
    struct Case {
        Selecting selecting;
        Selection chosen;
    };
    std::vector<std::uint16_t> free_records;
    for (std::uint16_t k = 5; k < 2000; ++k) {
        free_records.push_back(k);
    }
    // 2 goes in front because a selection is in ascending order.
    free_records.insert(free_records.begin(), 2);
    // Records named outright or chosen by kind may hold no object; box, owner and all skip kinds 0
    // and 3. The duplicate 4 is dropped. The box 11,10 to 20,29 misses record 0 by one in x and
    // record 1 by one in z.
    const Case cases[] = {
        {SelectRecords({4, 0, 4, 3}), {0, 3, 4}},
        {SelectBox({20, 30}, {10, 10}), {0, 1}},  // corners in either order, both included
        {SelectBox({11, 10}, {20, 29}), {}},
        {SelectBy(Selecting::By::owner, 2), {0, 1}},
        {SelectBy(Selecting::By::kind, 3), {3}},
        {SelectBy(Selecting::By::kind, 0), free_records},
        {SelectBy(Selecting::By::all), {0, 1, 4}},
        {SelectBy(Selecting::By::none), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Select(c.selecting, document), c.chosen) << static_cast<int>(c.selecting.by);
    }
}

TEST(Select, HoldsTheRecordsChosenWhenItWasMade) {
    Bytes file = test::EmptyLevelFile();
    test::SetLevelRecord(file, 0, 0, 1, 2, 10, 10);
    test::SetLevelRecord(file, 1, 0, 1, 2, 20, 20);
    Editor editor(Document(file));
    MustRun(editor, SelectBy(Selecting::By::owner, 2));
    MustRun(editor, Edit(ObjectChange::What::owner, 3));
    // The unit lands in record 2, the first free one. Choosing by owner 2 again here would take it
    // and lose records 0 and 1, which now have owner 3.
    MustRun(editor, Unit(0, 2, 50, 50));  // owner 2, after the selection was made
    MustRun(editor, Edit(ObjectChange::What::model, 9));
    EXPECT_EQ(editor.Document().Record(0), (LevelRecord{9, 1, 3, 10, 10}));
    EXPECT_EQ(editor.Document().Record(1), (LevelRecord{9, 1, 3, 20, 20}));
    EXPECT_EQ(editor.Document().Record(2), (LevelRecord{0, 1, 2, 50, 50}));
    EXPECT_EQ(editor.GetHistory().Size(), 3u) << "a selection is no step";
}

}  // namespace
}  // namespace brevane
