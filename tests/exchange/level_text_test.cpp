// A level taken apart: heights.png and objects.csv, written and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "exchange/format_error.h"
#include "exchange/level_text.h"
#include "exchange_test_util.h"

namespace brevane {
namespace {

using test::FaultOf;

using test::Bytes;

std::unique_ptr<LevelImage> SomeLevel() {
    auto level = std::make_unique<LevelImage>();
    level->heights[0] = 0x1234;
    level->heights[127] = 7;  // cell (127, 0)
    level->heights[128] = 9;  // cell (0, 1)
    level->heights[kLevelCells - 1] = 0xFFFF;
    level->records[0] = {-1, 1, 7, 255, 3};
    level->records[1] = {127, 2, 0, 0, 200};
    level->records[1999] = {-128, 9, 255, 1, 2};
    return level;
}

TEST(HeightsPng, IsTheGridAs128By128SixteenBitGreyRowByRow) {
    const Bytes file = HeightsPng(*SomeLevel());
    const std::vector<test::PngChunk> chunks = test::PngChunks(file);
    ASSERT_FALSE(chunks.empty());
    EXPECT_EQ(chunks.front().data, test::Ihdr(128, 128, 16, 0));
    const Bytes raw = test::PngRawRows(file);
    ASSERT_EQ(raw.size(), 2u * kLevelCells);
    EXPECT_EQ(Bytes(raw.begin(), raw.begin() + 2), (Bytes{0x12, 0x34}));          // big-endian, as PNG stores it
    EXPECT_EQ(Bytes(raw.begin() + 254, raw.begin() + 258), (Bytes{0, 7, 0, 9}));  // (127, 0), then (0, 1)
    EXPECT_EQ(Bytes(raw.end() - 2, raw.end()), (Bytes{0xFF, 0xFF}));
}

TEST(ReadHeightsPng, TakesEveryCellFromAPictureWrittenByHand) {
    Bytes rows;
    for (int y = 0; y < 128; ++y) {
        rows.push_back(0);  // no filter
        for (int x = 0; x < 128; ++x) {
            rows.push_back(static_cast<std::uint8_t>(y));
            rows.push_back(static_cast<std::uint8_t>(x));
        }
    }
    LevelImage level;
    ReadHeightsPng("heights.png", test::SimplePng(128, 128, 16, 0, rows), level);
    EXPECT_EQ(level.heights[0], 0);
    EXPECT_EQ(level.heights[5], 5);                 // (5, 0)
    EXPECT_EQ(level.heights[3 * 128 + 2], 0x0302);  // (2, 3)
    EXPECT_EQ(level.heights[kLevelCells - 1], 0x7F7F);
    EXPECT_EQ(level.records, LevelImage{}.records) << "the records are not touched";
    const auto again = std::make_unique<LevelImage>();
    ReadHeightsPng("heights.png", HeightsPng(*SomeLevel()), *again);
    EXPECT_EQ(again->heights, SomeLevel()->heights);
}

TEST(ReadHeightsPng, RefusesAnyOtherPictureNamingTheFile) {
    const auto fault = [](const Bytes& file) {
        LevelImage level;
        return FaultOf([&] { ReadHeightsPng("my/heights.png", file, level); });
    };
    EXPECT_EQ(fault(test::SimplePng(127, 1, 16, 0, Bytes(1 + 254, 0))),
              "my/heights.png: is 127 x 1 pixels, must be 128 x 128");
    EXPECT_EQ(fault(test::SimplePng(128, 128, 8, 0, Bytes(128 * 129, 0))),
              "my/heights.png: must be 16-bit greyscale, is 8-bit greyscale");
    EXPECT_EQ(fault(test::SimplePng(1, 1, 16, 0, {0, 0, 0})), "my/heights.png: is 1 x 1 pixels, must be 128 x 128");
    EXPECT_EQ(fault({'n', 'o'}), "my/heights.png: is not a PNG file");
}

TEST(ObjectsCsv, IsTheHeaderThenEveryRecordInOrder) {
    const std::string text = ObjectsCsv(*SomeLevel());
    const std::string head = "record,kind,model,owner,x,z\n0,1,-1,7,255,3\n1,2,127,0,0,200\n2,0,0,0,0,0\n";
    const std::string tail = "\n1998,0,0,0,0,0\n1999,9,-128,255,1,2\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2001);
}

std::string Csv(const std::function<std::string(int k)>& row, int records = 2000) {
    std::string text = "record,kind,model,owner,x,z\n";
    for (int k = 0; k < records; ++k) {
        text += row(k) + "\n";
    }
    return text;
}

TEST(ReadObjectsCsv, TakesEveryRecordAndLeavesTheHeights) {
    auto level = std::make_unique<LevelImage>();
    level->heights[9] = 99;
    ReadObjectsCsv("objects.csv", Csv([](int k) {
                       return k == 0      ? "0, 1, -128, 255, 0, 255"
                              : k == 1999 ? "1999,2,127,0,255,0"
                                          : std::to_string(k) + ",0,0,0,0,0";
                   }),
                   *level);
    EXPECT_EQ(level->records[0], (LevelRecord{-128, 1, 255, 0, 255}));
    EXPECT_EQ(level->records[1999], (LevelRecord{127, 2, 0, 255, 0}));
    EXPECT_EQ(level->records[5], LevelRecord{});
    EXPECT_EQ(level->heights[9], 99);
    const auto again = std::make_unique<LevelImage>();
    ReadObjectsCsv("objects.csv", ObjectsCsv(*SomeLevel()), *again);
    EXPECT_EQ(again->records, SomeLevel()->records);
}

TEST(ReadObjectsCsv, NamesFileLineAndColumnAndChangesNothing) {
    const auto plain = [](int k) { return std::to_string(k) + ",1,0,0,0,0"; };
    const auto but = [&plain](int at, std::string row) { return [=](int k) { return k == at ? row : plain(k); }; };
    const struct {
        const char* name;
        std::string text;
        std::string fault;
    } cases[] = {
        {"nothing", "", "o.csv:1:1: is empty, must begin with the line record,kind,model,owner,x,z"},
        {"another header", "record,kind,owner,model,x,z\n",
         "o.csv:1:1: the first line must be record,kind,model,owner,x,z, not \"record,kind,owner,model,x,z\""},
        {"owner 300", Csv(but(4, "4,1,0,300,1,1")), "o.csv:6:7: owner 300 is outside 0..255"},
        {"model 128", Csv(but(4, "4,1,128,0,1,1")), "o.csv:6:5: model 128 is outside -128..127"},
        {"a word for z", Csv(but(4, "4,1,0,0,1,north")), "o.csv:6:11: z must be a whole number, not \"north\""},
        {"a field short", Csv(but(4, "4,1,0,0,1")), "o.csv:6:1: 5 fields where 6 belong (record,kind,model,owner,x,z)"},
        {"a field more", Csv(but(4, "4,1,0,0,1,1,1")),
         "o.csv:6:13: more than the 6 fields of a line (record,kind,model,owner,x,z)"},
        {"out of order", Csv(but(4, "5,1,0,0,1,1")), "o.csv:6:1: record 4 is missing: records go in order, this is 5"},
        {"the file ends", Csv(plain, 1500), "o.csv:1502:1: record 1500 is missing (the file ends)"},
        {"one row too many", Csv(plain, 2001),
         "o.csv:2002:1: a level holds 2000 records, 0 to 1999; this row is one too many"},
    };
    for (const auto& c : cases) {
        const auto level = SomeLevel();
        EXPECT_EQ(FaultOf([&] { ReadObjectsCsv("o.csv", c.text, *level); }), c.fault) << c.name;
        EXPECT_EQ(level->records, SomeLevel()->records) << c.name << ": a refused file changes nothing";
    }
}

}  // namespace
}  // namespace brevane
