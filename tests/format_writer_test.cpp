// The writers against the layouts of the formats, byte by byte, and each
// writer's file read back by its loader.
#include <gtest/gtest.h>

#include <memory>

#include "data/language.h"
#include "data/level_file.h"
#include "data/palette.h"
#include "data/sprite_bank.h"
#include "data/sprite_rows.h"
#include "test_util.h"

namespace brevane {
namespace {

using test::Bytes;
using test::TempFolder;
using test::WriteFile;

// A cell with this value is left undrawn, unlike index 0, which is a colour like the others.
constexpr int G = kGapCell;

TEST(EncodePalette, EachEntryIsItsFourBytesInOrder) {
    Palette colours{};
    colours.entries[0] = {1, 2, 3, 4};
    colours.entries[255] = {250, 251, 252, 253};
    const Bytes bytes = EncodePalette(colours);
    ASSERT_EQ(bytes.size(), 1024u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{250, 251, 252, 253}));
    // Entry 1 was left at zero and starts at byte 4. Entry 255 starts at 255 * 4 = 1020 and fills
    // the last four bytes.
    EXPECT_EQ(bytes[4], 0);
}

// A count of 1 to 127 is followed by that many indices, a gap of n cells is the byte 256 - n, and
// 0 ends the row. In the first case FE therefore skips 2 cells before the run of one, 7.
TEST(EncodeSpriteRows, RunsGapsAndRowEnds) {
    const auto rows = [](int width, int height, std::vector<int> cells) {
        Bytes out;
        EncodeSpriteRows({width, height, std::move(cells)}, out);
        return out;
    };
    // The blitter's own example: 02 05 06 00 FE 01 07 00.
    EXPECT_EQ(rows(3, 2, {5, 6, G, G, G, 7}), (Bytes{0x02, 5, 6, 0x00, 0xFE, 0x01, 7, 0x00}));
    EXPECT_EQ(rows(3, 1, {9, G, G}), (Bytes{0x01, 9, 0x00})) << "a trailing gap takes no bytes";
    EXPECT_EQ(rows(2, 2, {G, G, 4, G}), (Bytes{0x00, 0x01, 4, 0x00})) << "an empty row is its 0";
    EXPECT_EQ(rows(1, 1, {0}), (Bytes{0x01, 0, 0x00})) << "index 0 is drawn";
    EXPECT_EQ(rows(5, 0, {}), Bytes{}) << "no rows";
}

TEST(EncodeSpriteRows, RunsOf127AndGapsOf128AtMost) {
    // One row of 429 cells. The gap of 128 fits a single byte, 256 - 128 = 0x80. The lone 1 and
    // the 300 twos are one run of 301, which has to be cut into 127 + 127 + 47, so the first piece
    // holds the 1 and 126 twos.
    SpritePicture picture{128 + 1 + 300, 1, {}};
    picture.cells.assign(128, G);
    picture.cells.push_back(1);
    picture.cells.insert(picture.cells.end(), 300, 2);
    Bytes out;
    EncodeSpriteRows(picture, out);
    Bytes expected{0x80, 0x7F, 1};
    expected.insert(expected.end(), 126, 2);
    expected.push_back(0x7F);
    expected.insert(expected.end(), 127, 2);
    expected.push_back(47);
    expected.insert(expected.end(), 47, 2);
    expected.push_back(0x00);
    EXPECT_EQ(out, expected);
}

TEST(EncodeSpriteBank, HeaderDirectoryThenRowsAndTheLoaderReadsIt) {
    const Bytes bytes = EncodeSpriteBank({{3, 2, {5, 6, G, G, G, 7}}, {0, 0, {}}, {1, 1, {9}}});
    // The rows begin after 8 bytes of header and 3 entries of 8 bytes, at 32. Sprite 0 takes 8
    // bytes, so the next offset is 40. Sprite 1 adds none, which is why sprite 2 has the same
    // offset.
    const Bytes expected{'P',  'S', 'F', 'B',  3,    0,    0, 0,     // magic, count
                         3,    0,   2,   0,    32,   0,    0, 0,     // sprite 0: 3 x 2 at 32
                         0,    0,   0,   0,    40,   0,    0, 0,     // sprite 1: empty, at 40
                         1,    0,   1,   0,    40,   0,    0, 0,     // sprite 2: 1 x 1 at 40
                         0x02, 5,   6,   0x00, 0xFE, 0x01, 7, 0x00,  // sprite 0's rows
                         0x01, 9,   0x00};                           // sprite 2's row
    EXPECT_EQ(bytes, expected);
    TempFolder folder;
    WriteFile("bank.dat", bytes);
    SpriteBank bank;
    ASSERT_TRUE(LoadSpriteBank("bank.dat", &bank));
    EXPECT_EQ(bank.count, 3u);
    FreeSpriteBank(&bank);
    EXPECT_EQ(EncodeSpriteBank({}), (Bytes{'P', 'S', 'F', 'B', 0, 0, 0, 0}));
}

TEST(EncodeLanguage, UnitsLittleEndianEachEndedByZero) {
    EXPECT_EQ(EncodeLanguage({u"A", u"BC"}), (test::Utf16({0x41, 0, 0x42, 0x43, 0})));
    // An empty text still writes its ending zero unit, so the texts after it keep their places in
    // the order.
    EXPECT_EQ(EncodeLanguage({u"", u"\u1234"}), (Bytes{0, 0, 0x34, 0x12, 0, 0}));
    EXPECT_EQ(EncodeLanguage({}), Bytes{});
}

TEST(WriteLevelImage, WritesTheBytesThatAreReadAndNoOthers) {
    auto level = std::make_unique<LevelImage>();
    level->heights[0] = 0x1234;
    level->heights[127] = 7;       // cell (127, 0)
    level->heights[128] = 0xFFFF;  // cell (0, 1)
    // The five fields go to bytes 0, 1, 2, 4 and 6 of a 55-byte record, and -1 is stored as 0xFF.
    // Bytes 3, 5 and those from 7 on belong to no field and must stay as they were.
    level->records[0] = {-1, 2, 255, 4, 5};
    level->records[1999] = {127, 1, 3, 254, 9};
    // Filled with 0xAB so that a byte the writer leaves alone can be told from one it sets to 0.
    // The three extra bytes show that a longer file is not cut.
    Bytes file(kLevelMinimumBytes + 3, 0xAB);
    WriteLevelImage(*level, file);
    ASSERT_EQ(file.size(), 191990u);
    EXPECT_EQ(file[0], 0x34);
    EXPECT_EQ(file[1], 0x12);
    EXPECT_EQ(file[254], 7);
    EXPECT_EQ(file[256], 0xFF);
    EXPECT_EQ(file[257], 0xFF);
    EXPECT_EQ(file[32767], 0);     // the last height byte
    EXPECT_EQ(file[32768], 0xAB);  // not read: kept
    EXPECT_EQ(file[81986], 0xAB);
    const Bytes record0(file.begin() + 81987, file.begin() + 81987 + 8);
    EXPECT_EQ(record0, (Bytes{0xFF, 2, 255, 0xAB, 4, 0xAB, 5, 0xAB}));
    // The last of 2000 records starts at 191932 and ends with byte 191986, so byte 191987 is the
    // first of the three extra ones.
    const std::size_t last = 81987 + 55 * 1999;
    EXPECT_EQ(Bytes(file.begin() + last, file.begin() + last + 7), (Bytes{127, 1, 3, 0xAB, 254, 0xAB, 9}));
    EXPECT_EQ(file[last + 54], 0xAB);
    EXPECT_EQ(file[191987], 0xAB);

    auto back = std::make_unique<LevelImage>();
    ASSERT_TRUE(ReadLevelImage(file.data(), file.size(), *back));
    // Whole images are compared, so the negative field must come back as -1 and not as 255.
    EXPECT_TRUE(*back == *level);

    // The ten old bytes all fall among the heights and are overwritten.
    Bytes short_file(10, 0xCD);
    WriteLevelImage(*level, short_file);
    EXPECT_EQ(short_file.size(), kLevelMinimumBytes);
    EXPECT_EQ(short_file[0], 0x34);
    EXPECT_EQ(short_file[32768], 0);  // lengthened with zeros
    EXPECT_EQ(EncodeLevel(*level).size(), kLevelMinimumBytes);
    // One byte under the minimum is refused, even though the buffer itself is longer.
    EXPECT_FALSE(ReadLevelImage(file.data(), kLevelMinimumBytes - 1, *back));
}

}  // namespace
}  // namespace brevane
