// The checks of a level, and the diff of two in words and in marks.
#include <gtest/gtest.h>

#include "edit/diff_marks.h"
#include "edit/level_check.h"
#include "edit/level_diff.h"
#include "edit_fixture.h"

namespace brevane {
namespace {

using test::Bytes;
using test::Document;
using test::FlatLevel;

// Keeps the findings in the order given, so comparing the result with a list checks the wording,
// the number and the order of the findings at once.
std::vector<std::string> Texts(const std::vector<Finding>& findings) {
    std::vector<std::string> texts;
    for (const Finding& f : findings) {
        texts.push_back(f.text);
    }
    return texts;
}

// Land everywhere, a unit of each owner 0 to 3 apart from the others.
Bytes CleanLevel() {
    Bytes file = FlatLevel(100);
    for (int owner = 0; owner < 4; ++owner) {
        // The arguments after the file are record, model, kind, owner, x and z. Kind 1 is a unit
        // and kind 2 a building. Records 0 to 3 belong to owners 0 to 3 and stand at x 10, 30, 50
        // and 70 on z 50. The tests below count on record k being owner k's only unit and on
        // record 4 being the first free one.
        test::SetLevelRecord(file, owner, 0, 1, owner, 10 + 20 * owner, 50);
    }
    return file;
}

TEST(LevelCheck, ACleanLevelHasNothingToSay) { EXPECT_TRUE(CheckLevel(Document(CleanLevel())).empty()); }

TEST(LevelCheck, NamesObjectsOnWaterCrowdedPlacesAndOwnersWithoutUnits) {
    Bytes file = CleanLevel();
    // Height 0 is what makes the cell water. Places are twice as fine as cells, so 100,60 and
    // 101,61 both halve to cell 50,30. Records 7 and 9 therefore share the water but not the
    // place, and are not reported as crowding each other.
    test::SetLevelHeight(file, 50, 30, 0);
    test::SetLevelRecord(file, 7, 2, 2, 1, 101, 61);     // cell 50,30: water
    test::SetLevelRecord(file, 9, 0, 1, 1, 100, 60);     // the same cell, water too
    test::SetLevelRecord(file, 3, 0, 2, 3, 70, 50);      // owner 3's one unit becomes a building
    test::SetLevelRecord(file, 12, 0, 1, 0, 10, 50);     // on top of record 0
    test::SetLevelRecord(file, 13, 0, 7, 0, 10, 50);     // kind 7 is no object: not counted
    test::SetLevelRecord(file, 20, 0, 2, 200, 101, 61);  // on top of record 7
    // The list names the owners the level is for. Owner 200 is not in it, so having only a
    // building gives that owner no finding of its own.
    const std::vector<Finding> findings = CheckLevel(Document(file), {0, 1, 2, 3});
    // Findings come in three groups: objects on water by record, crowded places by their first
    // record, then owners without a unit. Record 13 stands at 10,50 too, yet the count there stays
    // 2.
    EXPECT_EQ(Texts(findings), (std::vector<std::string>{
                                   "record 7: building of owner 1 at 101,61 stands on water (cell 50,30)",
                                   "record 9: unit of owner 1 at 100,60 stands on water (cell 50,30)",
                                   "record 20: building of owner 200 at 101,61 stands on water (cell 50,30)",
                                   "records 0, 12: 2 objects at 10,50",
                                   "records 7, 20: 2 objects at 101,61",
                                   "owner 3 has no unit",
                               }));
    ASSERT_EQ(findings.size(), 6u);
    EXPECT_EQ(findings[0].kind, Finding::Kind::on_water);
    EXPECT_EQ(findings[0].at, (MapPoint{101, 61}));
    EXPECT_EQ(findings[3].records, (Selection{0, 12}));
    EXPECT_EQ(findings[5].owner, 3);
}

TEST(LevelCheck, CrowdedPlacesComeInTheOrderOfTheirFirstRecords) {
    // Places whose order by coordinates (either axis first) and by last
    // record differs from the order by first record.
    Bytes file = FlatLevel(100);
    const struct {
        int record, x, z;
    } objects[] = {{1, 150, 150}, {9, 150, 150}, {2, 3, 100}, {8, 3, 100}, {5, 200, 10}, {6, 200, 10}, {12, 200, 10}};
    for (const auto& o : objects) {
        test::SetLevelRecord(file, o.record, 0, 1, 0, o.x, o.z);
    }
    // The first records are 1, 2 and 5. Sorting by x would put 3,100 first, sorting by z would put
    // 200,10 first, and sorting by last record (9, 8, 12) would again put 3,100 first. Only the
    // order by first record gives this list.
    EXPECT_EQ(Texts(CheckLevel(Document(file))), (std::vector<std::string>{
                                                     "records 1, 9: 2 objects at 150,150",
                                                     "records 2, 8: 2 objects at 3,100",
                                                     "records 5, 6, 12: 3 objects at 200,10",
                                                 }));
}

TEST(LevelCheck, AnOwnerWithoutAUnitIsAFindingOnlyWhenTheLevelIsForThem) {
    Bytes file = CleanLevel();
    test::SetLevelRecord(file, 1, 0, 2, 1, 30, 50);    // owner 1's one unit becomes a building
    test::SetLevelRecord(file, 20, 0, 1, 200, 60, 8);  // a unit of owner 200
    test::SetLevelRecord(file, 21, 0, 9, 7, 61, 8);    // kind 9 is no unit of owner 7
    const LevelDocument level = Document(file);
    // The owners come in ascending order and are not limited to 0 to 3. Owner 1 drops out with a
    // building alone, and owner 7 with a record whose kind is no object.
    EXPECT_EQ(OwnersWithUnits(level), (std::vector<int>{0, 2, 3, 200}));
    EXPECT_TRUE(CheckLevel(level).empty()) << "by default the level is for the owners that have units";
    const struct {
        std::vector<int> owners;
        std::vector<std::string> findings;
    } cases[] = {
        {{0, 2}, {}},
        {{0, 200}, {}},
        {{2, 1, 1}, {"owner 1 has no unit"}},
        {{255, 7, 1, 0}, {"owner 1 has no unit", "owner 7 has no unit", "owner 255 has no unit"}},
    };
    // The cases show that an owner listed twice is reported once, and that findings are sorted by
    // owner whatever the order asked: 255, 7, 1, 0 gives 1, 7, 255. An owner missing from the
    // list, such as 1 in the first case, is not reported.
    for (const auto& c : cases) {
        const std::vector<Finding> findings = CheckLevel(level, c.owners);
        EXPECT_EQ(Texts(findings), c.findings) << testing::PrintToString(c.owners);
        for (const Finding& f : findings) {
            EXPECT_EQ(f.kind, Finding::Kind::owner_without_unit);
            EXPECT_EQ(f.text, "owner " + std::to_string(f.owner) + " has no unit");
        }
    }
}

TEST(LevelDiff, OfALevelWithItselfSaysNothing) {
    const LevelDocument a = Document(CleanLevel());
    const LevelDiff diff = DiffLevels(a, a);
    EXPECT_TRUE(diff.Same());
    EXPECT_TRUE(DiffLines(diff).empty());
}

TEST(LevelDiff, AfterOneEditNamesExactlyThatEdit) {
    const Bytes file = CleanLevel();
    struct Case {
        const char* script;
        std::vector<std::string> lines;
    };
    // The level is flat at 100, so neither brush reaches an end of the height range. Radius 1
    // spans a box of 3 by 3 cells but changes five, the centre and its four neighbours, because
    // the corners lie about 1.41 away. An added object takes record 4, the first free one. A
    // change of place makes the line say moved, with other changes after a semicolon; without one
    // it says changed.
    const Case cases[] = {
        {"raise 40 52 radius 0 strength 300", {"heights: 1 cell differs, by at most 300, in cells 40,52 to 40,52"}},
        {"lower 40 52 radius 1 strength 30 falloff linear",
         {"heights: 5 cells differ, by at most 30, in cells 39,51 to 41,53"}},
        {"add unit model 3 owner 1 at 100 60", {"record 4: added unit model 3 owner 1 at 100,60"}},
        {"select records 2\ndelete", {"record 2: removed unit model 0 owner 2 at 50,50"}},
        {"select records 1\nmove by 2 -3", {"record 1: moved unit from 30,50 to 32,47"}},
        {"select records 1\nmove by 0 5\nset owner 9", {"record 1: moved unit from 30,50 to 30,55; owner 1 to 9"}},
        {"select records 0\nset owner 3", {"record 0: changed unit at 10,50: owner 0 to 3"}},
        {"select records 1999\nset kind 3", {"record 1999: changed, no object: kind 0 to 3"}},
    };
    for (const Case& c : cases) {
        // A new editor for each case keeps the edits of one script out of the diff of the next.
        Editor editor(Document(file));
        test::MustRunScript(editor, c.script);
        const LevelDiff diff = DiffLevels(Document(file), editor.Document());
        EXPECT_FALSE(diff.Same()) << c.script;
        EXPECT_EQ(DiffLines(diff, true), c.lines) << c.script;
        // With true, DiffLines gives each record that is no object its own line; without it, such
        // records are summed up in one. The two forms agree for the other cases, so just the case
        // of record 1999 is left out here.
        if (c.lines.front().find("no object") == std::string::npos) {
            EXPECT_EQ(DiffLines(diff), c.lines) << c.script;
        }
    }
}

TEST(LevelDiff, RecordsThatAreNoObjectOnEitherSideAreSummedInOneLine) {
    const Bytes file = CleanLevel();
    struct Case {
        int first, last;  // the records 4.. whose model changes, kind 0 or 9 on both sides
        std::string line;
    };
    const Case cases[] = {
        {10, 10, "1 record that is no object on either side differs in bytes the viewer does not read"},
        {10, 1998, "1,989 records that are no object on either side differ in bytes the viewer does not read"},
    };
    for (const Case& c : cases) {
        Bytes other = file;
        // Even records keep kind 0 and change only their model, while odd ones go from kind 0 to
        // 9. Neither kind is an object, so both sorts fall into the sum. From 10 to 1998 that is
        // 1998 - 10 + 1 = 1,989 records, written with a thousands separator.
        for (int k = c.first; k <= c.last; ++k) {
            test::SetLevelRecord(other, k, 45, k % 2 == 0 ? 0 : 9, 0, 0, 0);
        }
        test::SetLevelRecord(other, 1, 0, 1, 1, 31, 50);  // record 1's unit moves one to the right
        const LevelDiff diff = DiffLevels(Document(file), Document(other));
        EXPECT_EQ(DiffLines(diff), (std::vector<std::string>{"record 1: moved unit from 30,50 to 31,50", c.line}));
        const std::vector<std::string> every = DiffLines(diff, true);
        // One line for each record from first to last, and one more for the unit of record 1,
        // which comes first because its record number is lower.
        ASSERT_EQ(every.size(), static_cast<std::size_t>(c.last - c.first + 2));
        EXPECT_EQ(every[1], "record " + std::to_string(c.first) +
                                ": changed, no object: " + (c.first % 2 == 0 ? "" : "kind 0 to 9, ") + "model 0 to 45");
        EXPECT_FALSE(diff.Same()) << "their fields are the records' all the same";
    }
}

TEST(LevelDiff, BytesTheViewerDoesNotReadAreALineOfTheirOwnAndLeaveTheLevelsTheSame) {
    const Bytes file = CleanLevel();
    Bytes other = file;
    // The heights take 2 * 128 * 128 = 32768 bytes and the records start at 81987, so byte 40000
    // belongs to neither. One byte here, one in record 5 and three at the end make the 5 in the
    // message, since bytes that only B has count as differing.
    other[40000] ^= 1;                     // between the heights and the records
    other[test::RecordByte(5, 3)] ^= 1;    // a byte of a record that is not read
    other.insert(other.end(), {1, 2, 3});  // past the records
    const LevelDiff diff = DiffLevels(Document(file), Document(other));
    EXPECT_TRUE(diff.Same());
    EXPECT_EQ(DiffLines(diff),
              std::vector<std::string>{"not read by the viewer: 5 bytes differ (A has 191987 bytes, B 191990)"});
    // The x of a record is read, so this byte gets a record line and the count of unread bytes
    // stays at 5. Record 5 is still no object, which is why the line is asked for with true.
    other[test::RecordByte(5, 4)] = 9;  // record 5's x: read
    EXPECT_EQ(DiffLines(DiffLevels(Document(file), Document(other)), true),
              (std::vector<std::string>{"record 5: changed, no object: place 0,0 to 9,0",
                                        "not read by the viewer: 5 bytes differ (A has 191987 bytes, B 191990)"}));
}

TEST(DiffMarks, OutlineTheChangedCellsAndRingTheObjects) {
    const Bytes file = FlatLevel(100);
    Editor editor(Document(file));
    test::MustRunScript(editor,
                        "raise 10 20 radius 0 strength 5\nraise 11 20 radius 0 strength 5\n"
                        "add unit model 0 owner 0 at 100 60\n");
    const LevelDiff diff = DiffLevels(Document(file), editor.Document());
    const std::vector<std::uint8_t> after = DiffMarks(diff, true);
    const std::vector<std::uint8_t> before = DiffMarks(diff, false);
    ASSERT_EQ(after.size(), 768u * 768u);
    // Marks are stored row by row, 768 to a row. A cell is 6 pixels wide, as 128 * 6 = 768, and a
    // step of an object's place is 3.
    const auto at = [](const std::vector<std::uint8_t>& marks, int x, int y) { return marks[x + 768 * y]; };
    // Cells 10,20 and 11,20 cover pixels 60..71 by 120..125: their outline
    // runs round both, not between them.
    int outline = 0;
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 768; ++x) {
            const bool edge =
                x >= 60 && x <= 71 && y >= 120 && y <= 125 && (x == 60 || x == 71 || y == 120 || y == 125);
            if (edge) {
                EXPECT_EQ(at(after, x, y), kMarkHeights) << x << "," << y;
                EXPECT_EQ(at(before, x, y), kMarkHeights) << x << "," << y;
            }
            // Counts the marks of the whole picture. Together with the checks on the edge, the
            // total proves that no height mark lies anywhere else.
            outline += at(after, x, y) == kMarkHeights;
        }
    }
    // The rectangle is 12 pixels wide and 6 high: two full rows of 12, and two sides of 4 once the
    // corners are counted, 32 in all.
    EXPECT_EQ(outline, 2 * 12 + 2 * 4);
    EXPECT_EQ(at(after, 65, 122), kMarkNone);
    EXPECT_EQ(at(after, 66, 122), kMarkNone) << "no line between the two changed cells";
    // The unit at 100,60 draws pixels 300..303 by 180..183: the ring 298..305 by 178..185, on B alone.
    int ring = 0;
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 768; ++x) {
            ring += at(after, x, y) == kMarkObject;
            EXPECT_NE(at(before, x, y), kMarkObject);
        }
    }
    // A square ring 8 pixels wide and one pixel thick: four sides of 8, less the four corners
    // counted twice, is 28. Pixel 299,179 below is just inside it and stays unmarked.
    EXPECT_EQ(ring, 4 * 8 - 4);
    EXPECT_EQ(at(after, 298, 178), kMarkObject);
    EXPECT_EQ(at(after, 305, 185), kMarkObject);
    EXPECT_EQ(at(after, 299, 179), kMarkNone);
    EXPECT_EQ(MarkColour(kMarkHeights), (Colour{255, 0, 255, 0}));
}

TEST(DiffPicture, PutsTheTwoMapsSideBySideWithTheirMarks) {
    const Bytes file = FlatLevel(100);
    Editor editor(Document(file));
    test::MustRunScript(editor, "raise 0 0 radius 0 strength 5\n");
    const LevelDiff diff = DiffLevels(Document(file), editor.Document());
    // Each map is filled with one value of its own, so a pixel of the picture tells which map it
    // was taken from.
    const std::vector<std::uint8_t> a(768 * 768 * 3, 10), b(768 * 768 * 3, 20);
    const std::vector<std::uint8_t> picture = DiffPicture(a, b, diff);
    ASSERT_EQ(DiffPictureWidth(), 2 * 768 + 8);
    ASSERT_EQ(picture.size(), static_cast<std::size_t>(DiffPictureWidth()) * 768 * 3);
    const auto pixel = [&](int x, int y) {
        const std::size_t at = 3 * (static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * 1544);
        return std::vector<int>{picture[at], picture[at + 1], picture[at + 2]};
    };
    // A fills columns 0 to 767, a strip of value 32 fills 768 to 775, and B starts at 776. The
    // changed cell 0,0 covers pixels 0 to 5, so its outline shows at the corner of both maps,
    // while 3,3 and 779,3 lie inside the outline and keep the map's own value.
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{255, 0, 255}));
    EXPECT_EQ(pixel(3, 3), (std::vector<int>{10, 10, 10}));
    EXPECT_EQ(pixel(770, 3), (std::vector<int>{32, 32, 32}));
    EXPECT_EQ(pixel(776, 0), (std::vector<int>{255, 0, 255}));
    EXPECT_EQ(pixel(779, 3), (std::vector<int>{20, 20, 20}));
    EXPECT_EQ(pixel(1543, 767), (std::vector<int>{20, 20, 20}));
}

}  // namespace
}  // namespace brevane
