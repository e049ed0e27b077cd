// The readers of the outside formats on what other programs make of them:
// the strings text from its layout, pictures made row by row against the
// bank writer, the limits a PNG header is held to, quoted fields.
#include <gtest/gtest.h>

#include <sstream>

#include "data/palette.h"
#include "data/quoted.h"
#include "data/sprite_bank.h"
#include "exchange/format_error.h"
#include "exchange/png_file.h"
#include "exchange/sprite_picture.h"
#include "exchange/strings_text.h"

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
        {{0x5C, 0, 0x09, 0, 0x0A, 0, 0x0D, 0, 0, 0}, "0\t\\\\\\t\\n\\r\n"},
    };
    for (const auto& [file, text] : cases) {
        EXPECT_EQ(TextOf(file), text);
        EXPECT_EQ(ReadStringsText("t", text), file) << text;
    }
}

TEST(StringsText, TakesCrlfABomAndAnyEscapedUnit) {
    EXPECT_EQ(ReadStringsText("t",
                              "\xEF\xBB\xBF"
                              "0\tA\r\n\r\n1\t\\u0042\r\n"),
              (Bytes{0x41, 0, 0, 0, 0x42, 0, 0, 0}));
}

TEST(StringsText, RefusesWhatNoFileGives) {
    for (const char* text :
         {"1\tA\n", "0\tA\nno zero unit after the last string\n1\tB\n", "0\t\nno zero unit after the last string\n",
          "one more byte: 0x4\n", "one more byte: 0x41\n0\tA\n", "0\t\\u0000\n", "0\t\\uD8\n", "0\t\\q\n"}) {
        EXPECT_THROW(ReadStringsText("t", text), FormatError) << text;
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
    const Bytes png = EncodePng(rgba);
    const SpriteRowsFacts counted = PackSpritePng("p.png", png, colours, false, nearest, nullptr);
    const SpriteRowsFacts facts = PackSpritePng("p.png", png, colours, false, nearest, &bank);
    SetSpriteEntry(bank, 1, facts.width, facts.height, offset);
    EXPECT_EQ(counted.row_bytes, facts.row_bytes);
    EXPECT_EQ(bank, EncodeSpriteBank({SpritePicture{}, picture}));
}

Bytes Picture(int width, int height, int channels, int depth) {
    PngPicture picture{width, height, channels, depth,
                       std::vector<std::uint16_t>(static_cast<std::size_t>(width) * height * channels)};
    return EncodePng(picture);
}

TEST(PngRows, HoldsTheHeaderToTheLimitsBeforeAnyRow) {
    PngLimits exact;
    exact.exact_width = exact.exact_height = 128;
    EXPECT_NO_THROW(PngRows(Picture(128, 128, 1, 16), PngRead::grey, exact));
    const auto message = [](const Bytes& file, PngRead kind, const PngLimits& limits) {
        try {
            PngRows rows(file, kind, limits);
        } catch (const FormatError& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    EXPECT_EQ(message(Picture(129, 128, 1, 16), PngRead::grey, exact), "is 129 x 128 pixels, must be 128 x 128");
    PngLimits small;
    small.most_pixels = 100;
    EXPECT_EQ(message(Picture(11, 10, 4, 8), PngRead::rgba8, small),
              "is 11 x 10 pixels, more than the 100 pixels a picture may have here");
    // What the header tells is known before any row: the depth of the values
    // and whether a pixel can be transparent.
    const PngRows rgb(Picture(8, 8, 3, 16), PngRead::grey, {});
    EXPECT_EQ(rgb.Depth(), 16);
    EXPECT_FALSE(rgb.HasTransparency());
    EXPECT_TRUE(PngRows(Picture(8, 8, 4, 8), PngRead::rgba8, {}).HasTransparency());
    EXPECT_EQ(PngRows(Picture(8, 8, 4, 16), PngRead::rgba8, {}).Depth(), 8);
}

}  // namespace
}  // namespace brevane
