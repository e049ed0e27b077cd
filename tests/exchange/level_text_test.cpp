// A level taken apart: heights.png and objects.csv, written and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "exchange/level_text.h"
#include "exchange_test_util.h"

namespace brevane {
namespace {

using test::FaultOf;

using test::Bytes;

// A level that is zero but for a few cells and records. Each call builds the same one anew, so a
// test can change or write out one copy and compare the result with another.
std::unique_ptr<LevelImage> SomeLevel() {
    auto level = std::make_unique<LevelImage>();
    // Two unlike bytes, so that a swapped byte order would show, as 0x3412.
    level->heights[0] = 0x1234;
    // Indexes 127 and 128 are neighbours in memory but lie in different rows (index = y * 128 +
    // x), so a grid written column by column would not keep them side by side.
    level->heights[127] = 7;  // cell (127, 0)
    level->heights[128] = 9;  // cell (0, 1)
    level->heights[kLevelCells - 1] = 0xFFFF;
    // The fields stand here as model, kind, owner, x, z, while the CSV puts kind before model:
    // this record is the row 0,1,-1,7,255,3.
    level->records[0] = {-1, 1, 7, 255, 3};
    level->records[1] = {127, 2, 0, 0, 200};
    level->records[1999] = {-128, 9, 255, 1, 2};
    return level;
}

TEST(HeightsPng, IsTheGridAs128By128SixteenBitGreyRowByRow) {
    const Bytes file = test::Must(HeightsPng(*SomeLevel()));
    const std::vector<test::PngChunk> chunks = test::PngChunks(file);
    // The test must stop here on a file that could not be split, since front() of an empty vector
    // is undefined.
    ASSERT_FALSE(chunks.empty());
    EXPECT_EQ(chunks.front().data, test::Ihdr(128, 128, 16, 0));
    const Bytes raw = test::PngRawRows(file);
    // Two bytes a cell and no filter bytes, as PngRawRows has taken them out: 2 * 128 * 128 =
    // 32768. The ranges cut out below rely on this size.
    ASSERT_EQ(raw.size(), 2u * kLevelCells);
    EXPECT_EQ(Bytes(raw.begin(), raw.begin() + 2), (Bytes{0x12, 0x34}));          // big-endian, as PNG stores it
    // Cell 127 starts at byte 2 * 127 = 254, so these four bytes span the end of row 0 and the
    // start of row 1.
    EXPECT_EQ(Bytes(raw.begin() + 254, raw.begin() + 258), (Bytes{0, 7, 0, 9}));  // (127, 0), then (0, 1)
    EXPECT_EQ(Bytes(raw.end() - 2, raw.end()), (Bytes{0xFF, 0xFF}));
}

TEST(ReadHeightsPng, TakesEveryCellFromAPictureWrittenByHand) {
    Bytes rows;
    for (int y = 0; y < 128; ++y) {
        rows.push_back(0);  // no filter
        for (int x = 0; x < 128; ++x) {
            // The high byte is y and the low byte x, so no two cells share a height, and a mix-up
            // of axes or of bytes gives a wrong value: (2, 3) must be 0x0302, not 0x0203.
            rows.push_back(static_cast<std::uint8_t>(y));
            rows.push_back(static_cast<std::uint8_t>(x));
        }
    }
    LevelImage level;
    // The value returned on success is the depth of the samples read, here 16.
    EXPECT_EQ(test::Must(ReadHeightsPng("heights.png", test::SimplePng(128, 128, 16, 0, rows), level)), 16);
    EXPECT_EQ(level.heights[0], 0);
    EXPECT_EQ(level.heights[5], 5);                 // (5, 0)
    EXPECT_EQ(level.heights[3 * 128 + 2], 0x0302);  // (2, 3)
    EXPECT_EQ(level.heights[kLevelCells - 1], 0x7F7F);
    EXPECT_EQ(level.records, LevelImage{}.records) << "the records are not touched";
    const auto again = std::make_unique<LevelImage>();
    // The writer's own file must also read back to the same grid, which ties HeightsPng and
    // ReadHeightsPng together.
    test::Must(ReadHeightsPng("heights.png", test::Must(HeightsPng(*SomeLevel())), *again));
    EXPECT_EQ(again->heights, SomeLevel()->heights);
}

TEST(ReadHeightsPng, RefusesAnyOtherPictureNamingTheFile) {
    // Reads into a level of its own for each call and gives back the reason alone, so the whole
    // message can be compared, with the path as it was passed in.
    const auto fault = [](const Bytes& file) {
        LevelImage level;
        return FaultOf(ReadHeightsPng("my/heights.png", file, level));
    };
    // One row: the filter byte, then 127 pixels of two bytes, 254 in all.
    EXPECT_EQ(fault(test::SimplePng(127, 1, 16, 0, Bytes(1 + 254, 0))),
              "my/heights.png: is 127 x 1 pixels, must be 128 x 128");
    // Channel 1 is the alpha of grey with alpha. One pixel is clear and the others are fully
    // opaque, so the message has to name just (3, 4).
    const auto clear_at_3_4 = [](int x, int y, int channel) { return channel == 1 && x == 3 && y == 4 ? 0u : 65535u; };
    EXPECT_EQ(fault(test::SimplePng(128, 128, 16, 4, test::RawRows(128, 128, 16, 2, clear_at_3_4))),
              "my/heights.png: 16-bit grey with an alpha channel that is not opaque: remove the alpha channel (pixel "
              "(3, 4) has alpha 0)");
    // The only coloured pixel is the very last, so a reader that looked at a part of the picture
    // would miss it.
    const auto red_corner = [](int x, int y, int channel) { return x == 127 && y == 127 && channel == 0 ? 9u : 0u; };
    EXPECT_EQ(fault(test::SimplePng(128, 128, 8, 2, test::RawRows(128, 128, 8, 3, red_corner))),
              "my/heights.png: 8-bit RGB whose pixels are not all grey: make it greyscale (pixel (127, 127) is (9, 0, "
              "0))");
    EXPECT_EQ(fault(test::SimplePng(1, 1, 16, 0, {0, 0, 0})), "my/heights.png: is 1 x 1 pixels, must be 128 x 128");
    EXPECT_EQ(fault({'n', 'o'}), "my/heights.png: is not a PNG file");
}

TEST(ReadHeightsPng, TakesEveryTypeOfGreyPictureEightBitValuesScaled) {
    // The sum reaches 127 * 517 + 127 * 129 = 82042 and wraps, to 16506 in the last cell, so the
    // values stay within 16 bits while using both bytes.
    const auto wide = [](int x, int y) { return static_cast<unsigned>(x * 517 + y * 129) % 65536; };
    const auto narrow = [](int x, int y) { return static_cast<unsigned>(x + 2 * y) % 256; };
    Bytes greys;  // a palette whose entry n is the grey 255 - n
    // The entries run backwards so that an index taken for a grey would show: at (127, 2) the
    // index is 131, its grey 255 - 131 = 124, and the height 124 * 4 = 496.
    for (int n = 0; n < 256; ++n) {
        greys.insert(greys.end(), 3, static_cast<std::uint8_t>(255 - n));
    }
    const struct {
        const char* name;
        // These three must agree: RawRows lays out the samples by depth and channels, while the
        // header tells the reader depth and colour type.
        int depth, colour, channels;
        std::function<unsigned(int, int, int)> sample;
        std::vector<test::PngChunk> before_data;
        // The factor for values read at 8 bits; 257 takes 255 to 65535, the top of 16 bits. The
        // 16-bit cases pass 4 as well and must come out unscaled.
        int scale;
        // What ReadHeightsPng returns: 8 also for the 1-bit and 4-bit files, whose values are
        // first spread over 0..255. A 4-bit 15 becomes 15 * 17 = 255, then 1020 at times 4.
        int read_depth;
        std::function<unsigned(int, int)> height;
    } cases[] = {
        {"16-bit grey: as it is", 16, test::kGrey, 1, [&](int x, int y, int) { return wide(x, y); }, {}, 4, 16, wide},
        {"8-bit grey: times 4",
         8,
         test::kGrey,
         1,
         [&](int x, int y, int) { return narrow(x, y); },
         {},
         4,
         8,
         [&](int x, int y) { return narrow(x, y) * 4; }},
        {"8-bit grey: times 257",
         8,
         test::kGrey,
         1,
         [&](int x, int y, int) { return narrow(x, y); },
         {},
         257,
         8,
         [&](int x, int y) { return narrow(x, y) * 257; }},
        {"8-bit grey: times 1", 8, test::kGrey, 1, [&](int x, int y, int) { return narrow(x, y); }, {}, 1, 8, narrow},
        {"1-bit grey: 0 or 255, times 4",
         1,
         test::kGrey,
         1,
         [](int x, int y, int) { return (x + y) % 2u; },
         {},
         4,
         8,
         [](int x, int y) { return (x + y) % 2u * 1020; }},
        {"4-bit grey: 17 a step, times 4",
         4,
         test::kGrey,
         1,
         [](int x, int, int) { return x % 16u; },
         {},
         4,
         8,
         [](int x, int) { return x % 16u * 17 * 4; }},
        {"a palette of greys: each entry's grey, times 4",
         8,
         test::kIndexed,
         1,
         [&](int x, int y, int) { return narrow(x, y); },
         {{"PLTE", greys}},
         4,
         8,
         [&](int x, int y) { return (255 - narrow(x, y)) * 4; }},
        {"8-bit RGB, every pixel grey",
         8,
         test::kRgb,
         3,
         [&](int x, int y, int) { return narrow(x, y); },
         {},
         4,
         8,
         [&](int x, int y) { return narrow(x, y) * 4; }},
        {"16-bit RGB with an opaque alpha channel",
         16,
         test::kRgba,
         4,
         [&](int x, int y, int c) { return c == 3 ? 65535u : wide(x, y); },
         {},
         4,
         16,
         wide},
        {"8-bit grey with an opaque alpha channel",
         8,
         test::kGreyAlpha,
         2,
         [&](int x, int y, int c) { return c == 1 ? 255u : narrow(x, y); },
         {},
         4,
         8,
         [&](int x, int y) { return narrow(x, y) * 4; }},
    };
    for (const auto& c : cases) {
        std::vector<test::PngChunk> chunks{{"IHDR", test::Ihdr(128, 128, c.depth, c.colour)}};
        // The palette has to stand between IHDR and IDAT, as PNG requires; for the other cases
        // this adds nothing.
        chunks.insert(chunks.end(), c.before_data.begin(), c.before_data.end());
        chunks.push_back({"IDAT", test::StoredZlib(test::RawRows(128, 128, c.depth, c.channels, c.sample))});
        chunks.push_back({"IEND", {}});
        const auto level = std::make_unique<LevelImage>();
        EXPECT_EQ(test::Must(ReadHeightsPng("heights.png", test::PngFile(chunks), *level, c.scale)), c.read_depth)
            << c.name;
        int wrong = 0;
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x) {
                // Mismatches are counted, not reported one by one, so a wrong scale gives one
                // failure instead of up to 16384.
                wrong += level->heights[static_cast<std::size_t>(y * 128 + x)] != c.height(x, y);
            }
        }
        EXPECT_EQ(wrong, 0) << c.name << ": cells whose height is not the picture's";
        // One cell checked by itself, so that a failure also shows the height read beside the one
        // wanted; for 8-bit grey times 4 it is 131 * 4 = 524.
        EXPECT_EQ(level->heights[128 * 2 + 127], c.height(127, 2)) << c.name;
    }
}

TEST(ObjectsCsv, IsTheHeaderThenEveryRecordInOrder) {
    const std::string text = ObjectsCsv(*SomeLevel());
    const std::string head = "record,kind,model,owner,x,z\n0,1,-1,7,255,3\n1,2,127,0,0,200\n2,0,0,0,0,0\n";
    // The leading line end pins record 1998 to the start of a line.
    const std::string tail = "\n1998,0,0,0,0,0\n1999,9,-128,255,1,2\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // The header and 2000 records, each ended by LF, the last one too.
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
    test::Must(ReadObjectsCsv("objects.csv", Csv([](int k) {
                                  // Row 0 has a blank after each comma, which must not matter.
                                  // This row and the last put model, owner, x and z at the ends of
                                  // their ranges, -128..127 and 0..255.
                                  return k == 0      ? "0, 1, -128, 255, 0, 255"
                                         : k == 1999 ? "1999,2,127,0,255,0"
                                                     : std::to_string(k) + ",0,0,0,0,0";
                              }),
                              *level));
    EXPECT_EQ(level->records[0], (LevelRecord{-128, 1, 255, 0, 255}));
    EXPECT_EQ(level->records[1999], (LevelRecord{127, 2, 0, 255, 0}));
    EXPECT_EQ(level->records[5], LevelRecord{});
    EXPECT_EQ(level->heights[9], 99);
    const auto again = std::make_unique<LevelImage>();
    test::Must(ReadObjectsCsv("objects.csv", ObjectsCsv(*SomeLevel()), *again));
    EXPECT_EQ(again->records, SomeLevel()->records);
}

TEST(ReadObjectsCsv, TakesTheTableAsSpreadsheetsAndPythonWriteIt) {
    const auto row = [](int k) {
        return k == 0 ? std::vector<std::string>{"0", "1", "-128", "255", "0", "255"}
                      : std::vector<std::string>{std::to_string(k), k == 1999 ? "2" : "0", "7", "0", "1", "2"};
    };
    const auto table = [&](bool quote_numbers, bool quote_header, const std::string& end) {
        const auto line = [&](const std::vector<std::string>& fields, bool quoted) {
            std::string text;
            for (const std::string& field : fields) {
                // The comma goes before every field but the first, which is told by text still
                // being empty; this holds because no field in these tables is empty.
                text += (text.empty() ? "" : ",") + (quoted ? "\"" + field + "\"" : field);
            }
            return text + end;
        };
        std::string text = line({"record", "kind", "model", "owner", "x", "z"}, quote_header);
        for (int k = 0; k < 2000; ++k) {
            text += line(row(k), quote_numbers);
        }
        return text;
    };
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"every field quoted (QUOTE_ALL, csvformat -U 1), CRLF", table(true, true, "\r\n")},
        {"text quoted, numbers not (QUOTE_NONNUMERIC, \"quote all text cells\")", table(false, true, "\r\n")},
        {"lines ended by CR alone", table(false, false, "\r")},
        {"UTF-16 LE, CRLF, as Excel's \"Unicode\" text", test::Utf16(table(false, false, "\r\n"), true)},
        {"UTF-16 BE, quoted", test::Utf16(table(true, true, "\n"), false)},
    };
    for (const auto& c : cases) {
        const auto level = std::make_unique<LevelImage>();
        // A refusal is recorded as a failure but does not end the loop, so the remaining cases
        // still run.
        test::Must(ReadObjectsCsv("objects.csv", c.text, *level));
        EXPECT_EQ(level->records[0], (LevelRecord{-128, 1, 255, 0, 255})) << c.name;
        EXPECT_EQ(level->records[1], (LevelRecord{7, 0, 0, 1, 2})) << c.name;
        EXPECT_EQ(level->records[1999], (LevelRecord{7, 2, 0, 1, 2})) << c.name;
    }
}

TEST(ReadObjectsCsv, NamesFileLineAndColumnAndChangesNothing) {
    const auto plain = [](int k) { return std::to_string(k) + ",1,0,0,0,0"; };
    // The inner function copies at, row and plain, as Csv calls it after but has returned. It
    // replaces one row and leaves the others valid, so the fault can come only from that row.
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
        {"a quoted owner of 300", Csv(but(4, "4,1,0,\"300\",1,1")), "o.csv:6:7: owner 300 is outside 0..255"},
        {"a quoted field left open", Csv(but(4, "4,1,0,\"3,1,1")),
         "o.csv:6:7: the quoted field that begins here has no closing quote"},
        {"the header as one quoted field", "\"record,kind,model,owner,x,z\"\n",
         "o.csv:1:1: the first line must be record,kind,model,owner,x,z, not \"record,kind,model,owner,x,z\""},
        {"a no-break space in UTF-16",
         test::Utf16(Csv(but(2,
                             "2,1,0,\xA0"
                             "5,1,1")),
                     true),
         "o.csv:4:7: owner must be a whole number, not \"\\u{00A0}5\""},
    };
    for (const auto& c : cases) {
        // The level starts out filled, so that a partial write would show: in the cases with a bad
        // record 4, the valid row 0,1,0,0,0,0 before it would have overwritten record 0, which
        // holds -1, 1, 7, 255, 3.
        const auto level = SomeLevel();
        EXPECT_EQ(FaultOf(ReadObjectsCsv("o.csv", c.text, *level)), c.fault) << c.name;
        EXPECT_EQ(level->records, SomeLevel()->records) << c.name << ": a refused file changes nothing";
    }
}

}  // namespace
}  // namespace brevane
