// The readers of the outside formats on what other programs make of them:
// the strings text from its layout, pictures made row by row against the
// bank writer, the limits a PNG header is held to, quoted fields.
#include <gtest/gtest.h>

#include <sstream>

#include "data/palette.h"
#include "data/quoted.h"
#include "data/sprite_bank.h"
#include "exchange/png_file.h"
#include "exchange/sprite_picture.h"
#include "exchange/strings_text.h"
#include "exchange_test_util.h"

namespace brevane {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::string TextOf(const Bytes& file) {
    std::ostringstream text;
    WriteStringsText(file, text);
    return text.str();
}

TEST(StringsText, WritesEachCaseOfTheLayout) {
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {{}, ""},
        {{0x41, 0, 0, 0}, "0\tA\n"},
        {{0x41, 0, 0, 0, 0, 0}, "0\tA\n1\t\n"},
        {{0x41, 0}, "0\tA\nno zero unit after the last string\n"},
        {{0x41, 0, 0, 0, 0x42}, "0\tA\none more byte: 0x42\n"},
        {{0x41, 0, 0x07}, "0\tA\nno zero unit after the last string\none more byte: 0x07\n"},
        {{0x00, 0xD8, 0x41, 0, 0, 0}, "0\t\\uD800A\n"},             // a high half alone
        {{0x3C, 0xD8, 0x0A, 0xDF, 0, 0}, "0\t\xF0\x9F\x8C\x8A\n"},  // a pair: U+1F30A
        // The edges of one unit and of a pair of halves.
        {{0xFF, 0xD7, 0, 0}, "0\t\xED\x9F\xBF\n"},                     // U+D7FF, below the halves
        {{0x00, 0xE0, 0, 0}, "0\t\xEE\x80\x80\n"},                     // U+E000, above them
        {{0xFF, 0xFF, 0, 0}, "0\t\xEF\xBF\xBF\n"},                     // U+FFFF, the last of one unit
        {{0x00, 0xD8, 0x00, 0xDC, 0, 0}, "0\t\xF0\x90\x80\x80\n"},     // the first pair: U+10000
        {{0xFF, 0xDB, 0xFF, 0xDF, 0, 0}, "0\t\xF4\x8F\xBF\xBF\n"},     // the last pair: U+10FFFF
        {{0x00, 0xDC, 0x41, 0, 0, 0}, "0\t\\uDC00A\n"},                // a low half alone
        {{0xFF, 0xDB, 0x00, 0xE0, 0, 0}, "0\t\\uDBFF\xEE\x80\x80\n"},  // a high half before no low one
        {{0x5C, 0, 0x09, 0, 0x0A, 0, 0x0D, 0, 0, 0}, "0\t\\\\\\t\\n\\r\n"},
    };
    for (const auto& [file, text] : cases) {
        EXPECT_EQ(TextOf(file), text);
        EXPECT_EQ(test::Must(ReadStringsText("t", text)), file) << text;
    }
}

TEST(StringsText, TakesCrlfABomAndAnyEscapedUnit) {
    EXPECT_EQ(test::Must(ReadStringsText("t",
                                         "\xEF\xBB\xBF"
                                         "0\tA\r\n\r\n1\t\\u0042\r\n")),
              (Bytes{0x41, 0, 0, 0, 0x42, 0, 0, 0}));
}

TEST(StringsText, RefusesWhatNoFileGives) {
    for (const char* text :
         {"1\tA\n", "0\tA\nno zero unit after the last string\n1\tB\n", "0\t\nno zero unit after the last string\n",
          "one more byte: 0x4\n", "one more byte: 0x41\n0\tA\n", "0\t\\u0000\n", "0\t\\uD8\n", "0\t\\q\n"}) {
        EXPECT_FALSE(ReadStringsText("t", text).has_value()) << text;
    }
}

TEST(Quoted, EscapesWhatCannotBeSeenAndCutsLongText) {
    EXPECT_EQ(Quoted(std::string("a\0b\t\"\\", 6)), "\"a\\x00b\\t\\\"\\\\\"");
    EXPECT_EQ(Quoted("\xEF\xBB\xBFrec"), "\"\\u{FEFF}rec\"");
    EXPECT_EQ(Quoted("\xFF"
                     "caf\xC3\xA9"),
              "\"\\xFFcaf\xC3\xA9\"");
    EXPECT_EQ(Quoted(std::string(100, 'x'), 5), "\"xxxxx...\" (100 bytes)");
}

TEST(Quoted, CutsOnlyTextLongerThanTheMostCharacters) {
    const std::string e_acute = "\xC3\xA9";
    const struct {
        std::string text;
        std::size_t most;
        std::string quoted;
    } cases[] = {
        {"xxxxx", 5, "\"xxxxx\""},
        {"xxxxxx", 5, "\"xxxxx...\" (6 bytes)"},
        {e_acute + e_acute + e_acute, 3, "\"" + e_acute + e_acute + e_acute + "\""},  // characters, not bytes
        {e_acute + e_acute + e_acute + e_acute, 3, "\"" + e_acute + e_acute + e_acute + "...\" (8 bytes)"},
        {"\t\t", 2, "\"\\t\\t\""},  // an escape is one character
        {"\t\t\t", 2, "\"\\t\\t...\" (3 bytes)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Quoted(c.text, c.most), c.quoted) << c.text;
    }
    EXPECT_EQ(Quoted(std::string(40, 'y')), "\"" + std::string(40, 'y') + "\"") << "40 characters by default";
    EXPECT_EQ(Quoted(std::string(41, 'y')), "\"" + std::string(40, 'y') + "...\" (41 bytes)");
}

Palette Greys() {
    Palette colours{};
    for (int n = 0; n < 256; ++n) {
        colours.entries[n] = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n),
                              0};
    }
    return colours;
}

TEST(PackSpritePng, MakesTheBytesOfTheBankWriter) {
    // Rows with runs longer than one control byte holds, gaps within and at the end.
    const int width = 300, height = 3;
    SpritePicture picture{width, height, std::vector<int>(width * height)};
    PngPicture rgba{width, height, 4, 8, std::vector<std::uint16_t>(width * height * 4)};
    for (int i = 0; i < width * height; ++i) {
        const bool gap = (i % 7 == 3) || (i / width == 1 && i % width > 200);
        picture.cells[i] = gap ? kGapCell : (i * 13) % 256;
        for (int c = 0; c < 3; ++c) {
            rgba.samples[4 * i + c] = gap ? 0 : static_cast<std::uint16_t>(picture.cells[i]);
        }
        rgba.samples[4 * i + 3] = gap ? 0 : 255;
    }
    const Palette colours = Greys();
    Bytes bank = SpriteBankHead(2);
    SetSpriteEntry(bank, 0, 0, 0, bank.size());
    const std::size_t offset = bank.size();
    std::uint64_t nearest = 0;
    const Bytes png = test::Must(EncodePng(rgba));
    const SpriteRowsFacts counted = test::Must(PackSpritePng("p.png", png, colours, false, nearest, nullptr));
    const SpriteRowsFacts facts = test::Must(PackSpritePng("p.png", png, colours, false, nearest, &bank));
    SetSpriteEntry(bank, 1, facts.width, facts.height, offset);
    EXPECT_EQ(counted.row_bytes, facts.row_bytes);
    EXPECT_EQ(bank, EncodeSpriteBank({SpritePicture{}, picture}));
}

Bytes Picture(int width, int height, int channels, int depth) {
    PngPicture picture{width, height, channels, depth,
                       std::vector<std::uint16_t>(static_cast<std::size_t>(width) * height * channels)};
    return test::Must(EncodePng(picture));
}

// A 16-bit grey PNG whose header claims width x height; its rows are never
// reached, as the limits are held before any row is decoded.
Bytes Header(std::uint32_t width, std::uint32_t height) { return test::SimplePng(width, height, 16, 0, {0}); }

TEST(PngRows, HoldsTheHeaderToTheLimitsBeforeAnyRow) {
    PngLimits exact;
    exact.exact_width = exact.exact_height = 128;
    PngLimits sides;
    sides.most_width = 20;
    sides.most_height = 10;
    PngLimits small;
    small.most_pixels = 100;
    const struct {
        const char* name;
        Bytes file;
        PngRead kind;
        PngLimits limits;
        std::string refusal;  // empty: taken
    } cases[] = {
        {"the exact size", Picture(128, 128, 1, 16), PngRead::grey, exact, ""},
        {"a column more", Picture(129, 128, 1, 16), PngRead::grey, exact, "is 129 x 128 pixels, must be 128 x 128"},
        {"a row less", Header(128, 127), PngRead::grey, exact, "is 128 x 127 pixels, must be 128 x 128"},
        {"the widest and highest", Header(20, 10), PngRead::grey, sides, ""},
        {"a column too wide", Header(21, 10), PngRead::grey, sides,
         "is 21 x 10 pixels, more than the 20 x 10 it may have"},
        {"a row too high", Header(20, 11), PngRead::grey, sides,
         "is 20 x 11 pixels, more than the 20 x 10 it may have"},
        {"exactly the pixels", Picture(10, 10, 4, 8), PngRead::rgba8, small, ""},
        {"the pixels in one row", Header(100, 1), PngRead::grey, small, ""},
        {"a row of pixels more", Picture(11, 10, 4, 8), PngRead::rgba8, small,
         "is 11 x 10 pixels, more than the 100 pixels a picture may have here"},
        {"one pixel more", Header(101, 1), PngRead::grey, small,
         "is 101 x 1 pixels, more than the 100 pixels a picture may have here"},
        // The limits a picture has when nothing else is said: 65535 on a side, 2^26 pixels.
        {"the widest by default", Header(65535, 1), PngRead::grey, {}, ""},
        {"too wide by default",
         Header(65536, 1),
         PngRead::grey,
         {},
         "is 65536 x 1 pixels, more than the 65535 x 65535 it may have"},
        {"too high by default",
         Header(1, 65536),
         PngRead::grey,
         {},
         "is 1 x 65536 pixels, more than the 65535 x 65535 it may have"},
        {"the most pixels by default", Header(8192, 8192), PngRead::grey, {}, ""},
        {"a row more than the most by default",
         Header(8192, 8193),
         PngRead::grey,
         {},
         "is 8192 x 8193 pixels, more than the 67108864 pixels a picture may have here"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test::FaultOf(PngRows::Open(c.file, c.kind, c.limits)), c.refusal.empty() ? "no fault" : c.refusal)
            << c.name;
    }
    // What the header tells is known before any row: the depth of the values
    // and whether a pixel can be transparent.
    const Bytes rgb_file = Picture(8, 8, 3, 16);
    const Expected<PngRows, std::string> rgb = PngRows::Open(rgb_file, PngRead::grey, {});
    ASSERT_TRUE(rgb.has_value()) << rgb.error();
    EXPECT_EQ(rgb->Depth(), 16);
    EXPECT_FALSE(rgb->HasTransparency());
    const Bytes rgba8_file = Picture(8, 8, 4, 8);
    const Expected<PngRows, std::string> rgba8 = PngRows::Open(rgba8_file, PngRead::rgba8, {});
    ASSERT_TRUE(rgba8.has_value()) << rgba8.error();
    EXPECT_TRUE(rgba8->HasTransparency());
    const Bytes rgba16_file = Picture(8, 8, 4, 16);
    const Expected<PngRows, std::string> rgba16 = PngRows::Open(rgba16_file, PngRead::rgba8, {});
    ASSERT_TRUE(rgba16.has_value()) << rgba16.error();
    EXPECT_EQ(rgba16->Depth(), 8);
}

// The pictures the fuzz seeds and the benchmarks refuse (fixtures/png_chunks.h):
// a few dozen bytes that claim far more. A chunk that claims more bytes than
// the file holds, or rows the image data does not hold, is damage; a size
// over the default 2^26 pixels is refused by the header alone.
TEST(PngRows, RefusesPicturesThatClaimFarMoreThanTheyHold) {
    const std::string kCut = "is damaged: the file ends before the picture does";
    const struct {
        const char* name;
        Bytes file;
        PngRead kind;
        std::string refusal;  // what the fault says, or begins with when it ends in ": "
    } cases[] = {
        {"a text chunk of 2 GiB", test::HostilePng(128, 128, 16, test::kGrey, true), PngRead::grey, kCut},
        {"8192 x 8192 grey in 64 bytes", test::HostilePng(8192, 8192, 16, test::kGrey, false), PngRead::grey,
         "is damaged: "},
        {"a sprite of 65535 x 65535", test::HostilePng(65535, 65535, 8, test::kRgba, false), PngRead::rgba8,
         "is 65535 x 65535 pixels, more than the 67108864 pixels a picture may have here"},
        {"a sprite of 16 x 16 after a text chunk of 2 GiB", test::HostilePng(16, 16, 8, test::kRgba, true),
         PngRead::rgba8, kCut},
    };
    for (const auto& c : cases) {
        std::string fault = "no fault";
        Expected<PngRows, std::string> rows = PngRows::Open(c.file, c.kind, {});
        if (!rows) {
            fault = rows.error();
        }
        for (int y = 0; rows && y < rows->Height(); ++y) {
            const Expected<const std::uint8_t*, std::string> row = rows->NextRow();
            if (!row) {
                fault = row.error();
                break;
            }
        }
        const bool prefix = c.refusal.size() >= 2 && c.refusal.compare(c.refusal.size() - 2, 2, ": ") == 0;
        EXPECT_EQ(prefix ? fault.substr(0, c.refusal.size()) : fault, c.refusal) << c.name << ": " << fault;
    }
}

}  // namespace
}  // namespace brevane
