/*
 * Lays out level files byte by byte in a temporary folder, builds a Level from each and checks the
 * landscape that comes out. A file holds 128 * 128 two-byte heights from its start and 2000
 * records of 55 bytes from byte 81987, so a level needs 81987 + 110000 = 191987 bytes. A shorter
 * or missing file leaves the landscape null, so the tests check the pointer before reading through
 * it.
 */
#include <gtest/gtest.h>

#include "data/palette.h"
#include "test_util.h"
#include "world/level.h"

namespace brevane {
namespace {

using test::Bytes;
using test::EmptyLevelFile;
using test::SetLevelHeight;
using test::SetLevelRecord;
using test::TempFolder;
using test::WriteFile;

TEST(Level, ReadsHeightsLittleEndianWithXFastest) {
    Bytes file = EmptyLevelFile();
    file[0] = 0x34;
    file[1] = 0x12;
    file[254] = 7;  // cell (127, 0)
    file[256] = 9;  // cell (0, 1)
    // The last height, at bytes 32766 and 32767: it must come back unsigned, as 65535.
    file[2 * (127 * 128 + 127)] = 0xFF;
    file[2 * (127 * 128 + 127) + 1] = 0xFF;
    TempFolder folder;
    WriteFile("levels/levl2131.dat", file);
    const Level level;
    ASSERT_NE(level.landscape, nullptr);
    EXPECT_EQ(level.landscape->size, 128);
    EXPECT_EQ(level.landscape->GetHeight(0, 0), 4660);
    EXPECT_EQ(level.landscape->GetHeight(127, 0), 7);
    EXPECT_EQ(level.landscape->GetHeight(0, 1), 9);
    EXPECT_EQ(level.landscape->GetHeight(127, 127), 65535);
    EXPECT_EQ(level.landscape->ObjectCount(), 0);
}

TEST(Level, MakesUnitsAndBuildingsInRecordOrderWithoutGaps) {
    Bytes file = EmptyLevelFile();
    SetLevelRecord(file, 0, 255, 1, 7, 255, 3);
    SetLevelRecord(file, 1, 5, 0, 1, 1, 1);  // kind 0: no object
    SetLevelRecord(file, 2, 127, 2, 255, 4, 5);
    SetLevelRecord(file, 3, 128, 3, 1, 1, 1);  // kind 3: no object
    SetLevelRecord(file, 4, 1, 255, 1, 1, 1);  // kind 255: no object
    SetLevelRecord(file, 1999, 128, 1, 0, 0, 200);
    // Byte 4 holds x, so 0x77 behind it would turn x from 255 into 0x77FF if x were read as two
    // bytes.
    file[81987 + 5] = 0x77;  // bytes 3 and 5 of record 0: not read
    file[81987 + 3] = 0x66;
    // 81987 + 109945 + 54 = 191986, the last byte a level of the least length has.
    file[81987 + 55 * 1999 + 54] = 0x55;
    TempFolder folder;
    WriteFile("levels/levl2131.dat", file);
    const Level level;
    ASSERT_NE(level.landscape, nullptr);
    ASSERT_EQ(level.landscape->ObjectCount(), 3);
    // The model is a signed byte, so 255 becomes -1 and 128 becomes -128, while 127 stays. Owner,
    // x and z are unsigned, so their 255 stays 255.
    const struct {
        bool unit;
        int model, owner;
        float x, z;
    } expected[] = {{true, -1, 7, 255, 3}, {false, 127, 255, 4, 5}, {true, -128, 0, 0, 200}};
    for (int i = 0; i < 3; ++i) {
        const Object* object = level.landscape->GetObject(i);
        EXPECT_EQ(dynamic_cast<const Unit*>(object) != nullptr, expected[i].unit) << i;
        EXPECT_EQ(dynamic_cast<const Building*>(object) != nullptr, !expected[i].unit) << i;
        EXPECT_EQ(object->model, expected[i].model) << i;
        EXPECT_EQ(object->owner, expected[i].owner) << i;
        EXPECT_EQ(object->location.x, expected[i].x) << i;
        EXPECT_EQ(object->location.z, expected[i].z) << i;
        EXPECT_EQ(object->location.y, 0) << i;
    }
}

TEST(Level, TwoThousandUnitsAndBytesPastTheRecordsChangeNothing) {
    Bytes file = EmptyLevelFile();
    for (int k = 0; k < 2000; ++k) {
        SetLevelRecord(file, k, 0, 1, 0, k % 256, 0);
    }
    file.resize(200000, 0xFF);
    TempFolder folder;
    WriteFile("levels/levl2131.dat", file);
    const Level level;
    ASSERT_NE(level.landscape, nullptr);
    EXPECT_EQ(level.landscape->ObjectCount(), 2000);
    EXPECT_EQ(level.landscape->GetHeight(127, 127), 0);
}

TEST(Level, RefusesShortEmptyAndMissingFiles) {
    for (std::size_t length : {std::size_t{0}, std::size_t{1}, kLevelMinimumBytes - 1}) {
        TempFolder folder;
        WriteFile("levels/levl2131.dat", Bytes(length, 1));
        const Level level;
        EXPECT_EQ(level.landscape, nullptr) << length;
    }
    TempFolder folder;
    Level missing;
    EXPECT_EQ(missing.landscape, nullptr);
    missing.Update();  // nothing to update, and no crash
    EXPECT_EQ(LevelProblem(kLevelMinimumBytes - 1), "191986 bytes, a level needs at least 191987");
    EXPECT_EQ(LevelProblem(kLevelMinimumBytes), "");
}

// No level file is laid out, yet ownerColours[2] must equal palette entry 236: the constructor
// fills the owner colours even when the level itself fails to load.
TEST(Level, TakesTheOwnerColoursFromThePaletteFirst) {
    Palette colours{};
    colours.entries[236] = {1, 2, 3, 4};
    Palette* saved = palette;
    palette = &colours;
    TempFolder folder;
    const Level level;
    // colours is a local, so the global pointer must not keep its address after the test.
    palette = saved;
    EXPECT_EQ(ownerColours[2], (Colour{1, 2, 3, 4}));
    // The owner colours are global too and would carry this palette into later tests.
    for (Colour& colour : ownerColours) {
        colour = {};
    }
}

}  // namespace
}  // namespace brevane
