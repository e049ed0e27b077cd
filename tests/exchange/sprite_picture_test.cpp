// Sprites as pictures: a bank's run-length rows drawn into cells, the cells
// as RGBA, and an RGBA picture back into palette indices.
#include <gtest/gtest.h>

#include <functional>

#include "exchange/sprite_picture.h"
#include "exchange_test_util.h"

namespace brevane {
namespace {

using test::FaultOf;

using Bytes = std::vector<std::uint8_t>;
constexpr int G = kGapCell;

// A bank over image whose directory is (width, height, offset) per sprite;
// it points into the vectors, which outlive it.
struct LiteralBank {
    LiteralBank(Bytes file, std::vector<std::uint16_t> w, std::vector<std::uint16_t> h, std::vector<std::uint32_t> o)
        : image(std::move(file)), widths(std::move(w)), heights(std::move(h)), offsets(std::move(o)) {
        bank.count = static_cast<std::uint32_t>(widths.size());
        bank.widths = widths.data();
        bank.heights = heights.data();
        bank.offsets = offsets.data();
        bank.image = image.data();
        bank.fileSize = static_cast<std::int32_t>(image.size());
    }
    Bytes image;
    std::vector<std::uint16_t> widths, heights;
    std::vector<std::uint32_t> offsets;
    SpriteBank bank;
};

TEST(SpritePictureOf, DrawsTheRunsAndLeavesTheGaps) {
    // Sprite 0 at 4: 02 05 06 00 FE 01 07 00, reaching column 2 though its
    // directory says 2 wide. Sprite 1 at 12: 01 09 00, narrower than its 6.
    // Sprite 2: a run that the file ends inside. Sprite 3: sprite 1's row,
    // then a second row that runs off the end.
    const LiteralBank literal({0, 0, 0, 0, 0x02, 5, 6, 0x00, 0xFE, 0x01, 7, 0x00, 0x01, 9, 0x00, 0x02, 1}, {2, 6, 1, 1},
                              {2, 1, 1, 2}, {4, 12, 15, 12});
    const struct {
        std::uint32_t index;
        int width, height;
        std::vector<int> cells;
        std::string problem;
        std::size_t bytes_read;  // the rows' bytes, for a sprite read whole
    } cases[] = {
        {0, 3, 2, {5, 6, G, G, G, 7}, "", 8},
        {1, 6, 1, {9, G, G, G, G, G}, "", 3},
        {2, 0, 0, {}, "is damaged: its rows leave the file", 0},
        {3, 0, 0, {}, "is damaged: its rows leave the file", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        std::size_t bytes_read = 0;
        const Expected<SpritePicture, std::string> picture = SpritePictureOf(literal.bank, c.index, &bytes_read);
        EXPECT_EQ(FaultOf(picture), c.problem.empty() ? "no fault" : c.problem);
        if (picture) {
            EXPECT_EQ(picture->width, c.width);
            EXPECT_EQ(picture->height, c.height);
            EXPECT_EQ(picture->cells, c.cells);
            EXPECT_EQ(bytes_read, c.bytes_read);
        }
    }
}

TEST(SpritePictureOf, RefusesAPictureOutOfAllProportionToTheBank) {
    // 1024 rows, each a gap of 128 taken 600 times and one pixel: 76801 wide.
    Bytes rows;
    for (int row = 0; row < 1024; ++row) {
        rows.insert(rows.end(), 600, 0x80);
        rows.insert(rows.end(), {0x01, 3, 0x00});
    }
    const LiteralBank literal(rows, {1}, {1024}, {0});
    EXPECT_EQ(FaultOf(SpritePictureOf(literal.bank, 0)), "is too large: its picture would be 76801 x 1024 pixels");
}

TEST(RgbaOf, GivesEachIndexItsColourOpaqueAndGapsTransparentBlack) {
    Palette colours{};
    colours.entries[0] = {10, 20, 30, 99};
    colours.entries[255] = {1, 2, 3, 4};
    const PngPicture rgba = RgbaOf({3, 1, {255, G, 0}}, colours);
    EXPECT_EQ((std::vector<int>{rgba.width, rgba.height, rgba.channels, rgba.depth}), (std::vector<int>{3, 1, 4, 8}));
    EXPECT_EQ(rgba.samples, (std::vector<std::uint16_t>{1, 2, 3, 255, 0, 0, 0, 0, 10, 20, 30, 255}));
}

TEST(SpriteFromRgba, TakesTheFirstEntryOfExactlyThatColourOrTheNearest) {
    Palette colours{};
    for (int n = 0; n < 256; ++n) {
        colours.entries[n] = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n), 0, 0};
    }
    colours.entries[200] = {5, 5, 0, 77};  // the same colour as entry 5, later: 5 is taken
    const PngPicture rgba{4, 1, 4, 8, {5, 5, 0, 255, 0, 0, 0, 0, 9, 9, 0, 255, 40, 41, 2, 255}};
    std::uint64_t nearest = 0;
    EXPECT_EQ(FaultOf(SpriteFromRgba("0007.png", rgba, colours, false, nearest)),
              "0007.png: pixel (3, 0) has the colour (40, 41, 2), which no palette entry has "
              "(--nearest takes the closest)");
    nearest = 0;
    const SpritePicture picture = test::Must(SpriteFromRgba("0007.png", rgba, colours, true, nearest));
    EXPECT_EQ(picture.width, 4);
    EXPECT_EQ(picture.height, 1);
    EXPECT_EQ(picture.cells, (std::vector<int>{5, G, 9, 40}));
    EXPECT_EQ(nearest, 1u);
    const PngPicture half{1, 1, 4, 8, {1, 1, 0, 128}};
    EXPECT_EQ(
        FaultOf(SpriteFromRgba("x.png", half, colours, true, nearest)),
        "x.png: pixel (0, 0) is partly transparent (alpha 128): a pixel is a gap (alpha 0) or opaque (alpha 255)");
}

TEST(PackSpritePng, RefusesAPictureWithNoTransparencyUnlessOpaqueIsMeant) {
    Palette colours{};
    for (int n = 0; n < 256; ++n) {
        colours.entries[n] = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n),
                              0};
    }
    const Bytes rgb = test::SimplePng(2, 1, 8, test::kRgb, {0, 0, 0, 0, 7, 7, 7});
    const Bytes grey = test::SimplePng(2, 1, 8, test::kGrey, {0, 0, 7});
    const Bytes rgb_trns =  // black is transparent: a gap
        test::PngFile({{"IHDR", test::Ihdr(2, 1, 8, test::kRgb)},
                       {"tRNS", {0, 0, 0, 0, 0, 0}},
                       {"IDAT", test::StoredZlib({0, 0, 0, 0, 7, 7, 7})},
                       {"IEND", {}}});
    const Bytes indexed_trns = test::PngFile({{"IHDR", test::Ihdr(2, 1, 8, test::kIndexed)},
                                              {"PLTE", {0, 0, 0, 7, 7, 7}},
                                              {"tRNS", {0}},
                                              {"IDAT", test::StoredZlib({0, 0, 1})},
                                              {"IEND", {}}});
    const Bytes indexed = test::PngFile({{"IHDR", test::Ihdr(2, 1, 8, test::kIndexed)},
                                         {"PLTE", {0, 0, 0, 7, 7, 7}},
                                         {"IDAT", test::StoredZlib({0, 0, 1})},
                                         {"IEND", {}}});
    const std::string refusal =
        "p.png: has no transparency at all (no alpha channel, no tRNS chunk), so every pixel would be drawn and none "
        "left a gap; save it with its transparency, or give --opaque if the sprite is meant to have no gaps";
    const auto rows = [&](const Bytes& png, bool opaque) -> Expected<Bytes, std::string> {
        std::uint64_t nearest = 0;
        Bytes made;
        const Expected<SpriteRowsFacts, std::string> packed =
            PackSpritePng("p.png", png, colours, false, nearest, &made, opaque);
        if (!packed) {
            return Unexpected(packed.error());
        }
        return made;
    };
    // A row is its runs, then 0: a positive count and that many entries, or
    // a negative count of gaps skipped.
    for (const Bytes* png : {&rgb, &grey, &indexed}) {
        EXPECT_EQ(FaultOf(rows(*png, false)), refusal);
        EXPECT_EQ(test::Must(rows(*png, true)), (Bytes{2, 0, 7, 0})) << "entries 0 and 7, the first drawn black";
    }
    EXPECT_EQ(test::Must(rows(rgb_trns, false)), (Bytes{0xFF, 1, 7, 0})) << "a gap, then entry 7";
    EXPECT_EQ(test::Must(rows(indexed_trns, false)), (Bytes{0xFF, 1, 7, 0}));
}

}  // namespace
}  // namespace brevane
