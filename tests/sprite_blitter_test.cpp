/*
 * Draws hand-made sprites from a one-sprite bank in memory and compares the surface with the
 * expected palette indexes. The pixel data is a series of control bytes: 1 to 127 announces that
 * many indexes, a byte with the top bit set is a negative count of columns to skip, and 0 ends the
 * row. DecodeSprite and FindDamagedSprites run on the same banks, so the tests also show which
 * data counts as damaged and that drawing stays within the image and the surface.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <utility>

#include "data/palette.h"
#include "data/sprite_damage.h"
#include "render/sprite_blitter.h"
#include "test_util.h"

namespace brevane {
namespace {

using test::Bytes;
using test::Put16;
using test::Put32;
using test::ScreenFixture;

// A bank in memory with one sprite: the given height and pixel data at offset 16.
class BlitterTest : public testing::Test {
protected:
    void SetUp() override {
        saved = palette;
        palette = &colours;
        for (int n = 0; n < 256; ++n) {
            // Red equals the index, which lets Drawn read the index back from a pixel. Green 100
            // keeps every entry apart from the sentinel.
            colours.entries[n] = {static_cast<std::uint8_t>(n), 100, 200, 0};
        }
    }
    void TearDown() override { palette = saved; }

    // The header and its one directory entry take 16 bytes, so the default offset is where the
    // pixels begin. Other offsets put the sprite's start elsewhere without moving the data.
    void MakeBank(int width, int height, const Bytes& pixels, std::uint32_t offset = 16) {
        image.assign(16, 0);
        std::memcpy(image.data(), "PSFB", 4);
        Put32(image, 4, 1);
        Put16(image, 8, static_cast<unsigned>(width));
        Put16(image, 10, static_cast<unsigned>(height));
        Put32(image, 12, offset);
        image.insert(image.end(), pixels.begin(), pixels.end());
        widths[0] = static_cast<std::uint16_t>(width);
        heights[0] = static_cast<std::uint16_t>(height);
        offsets[0] = offset;
        // The bank only points into the fixture's members. It is filled last because the insert
        // above may move the image, and each MakeBank call replaces what the previous bank pointed
        // to.
        bank = {1, offsets, widths, heights, static_cast<std::int32_t>(image.size()), image.data()};
    }

    // The drawn pixels as (x, y) -> palette index (the red byte).
    std::map<std::pair<int, int>, int> Drawn() const {
        std::map<std::pair<int, int>, int> drawn;
        for (int y = 0; y < 768; ++y) {
            for (int x = 0; x < 768; ++x) {
                const Colour c = fixture.At(x, y);
                if (c != Colour{1, 2, 3, 0}) {
                    drawn[{x, y}] = c.r;
                }
            }
        }
        return drawn;
    }

    Palette colours{};
    Palette* saved = nullptr;
    Bytes image;
    std::uint32_t offsets[1] = {};
    std::uint16_t widths[1] = {};
    std::uint16_t heights[1] = {};
    SpriteBank bank;
    ScreenFixture fixture;
};

using Pixels = std::map<std::pair<int, int>, int>;

// In the first case 0x02 draws indexes 5 and 6 at columns 10 and 11, and 0x00 ends the row. 0xFE
// is -2, so the next row skips to column 12 and draws 7 there, beyond the sprite's width of 2.
TEST_F(BlitterTest, DecodesRunsGapsAndRowEnds) {
    const struct {
        const char* name;
        int width, height;
        Bytes data;
        int x, y;
        Pixels drawn;
    } cases[] = {
        {"runs, a gap, two rows",
         2,
         2,
         {0x02, 0x05, 0x06, 0x00, 0xFE, 0x01, 0x07, 0x00},
         10,
         20,
         {{{10, 20}, 5}, {{11, 20}, 6}, {{12, 21}, 7}}},
        {"moved one column right",
         2,
         2,
         {0x02, 0x05, 0x06, 0x00, 0xFE, 0x01, 0x07, 0x00},
         11,
         20,
         {{{11, 20}, 5}, {{12, 20}, 6}, {{13, 21}, 7}}},
        {"height 0 reads nothing", 5, 0, {}, 0, 0, {}},
        {"an empty row", 1, 2, {0x00, 0x01, 0x09, 0x00}, 0, 0, {{{0, 1}, 9}}},
        {"gap of 128 before the end", 1, 1, {0x80, 0x00}, 0, 0, {}},
        {"index 0 is drawn", 1, 1, {0x01, 0x00, 0x00}, 3, 3, {{{3, 3}, 0}}},
        {"width plays no part",
         1,
         1,
         {0x04, 1, 2, 3, 4, 0x00},
         0,
         0,
         {{{0, 0}, 1}, {{1, 0}, 2}, {{2, 0}, 3}, {{3, 0}, 4}}},
        {"gap of 128 then a pixel", 1, 1, {0x80, 0x01, 0x2A, 0x00}, 0, 0, {{{128, 0}, 42}}},
        {"off-surface pixels are dropped", 1, 1, {0x03, 1, 2, 3, 0x00}, 766, -5, {}},
        {"partly off the left edge", 1, 1, {0x03, 1, 2, 3, 0x00}, -2, 0, {{{0, 0}, 3}}},
    };
    for (const auto& c : cases) {
        SDL_FillRect(fixture.surface(), nullptr, SDL_MapRGB(fixture.surface()->format, 1, 2, 3));
        MakeBank(c.width, c.height, c.data);
        DrawSprite(c.x, c.y, &bank, 0);
        EXPECT_EQ(Drawn(), c.drawn) << c.name;
        // Pixels that fall off the surface do not make a sprite damaged; only its data counts.
        EXPECT_TRUE(FindDamagedSprites(bank).empty()) << c.name;
    }
}

// 0x7F is the longest run, one below the first gap byte. Index i lands in column i, so the last
// pixel has red 126.
TEST_F(BlitterTest, ARunOf127TakesThe127BytesBehindIt) {
    Bytes data{0x7F};
    for (int i = 0; i < 127; ++i) {
        data.push_back(static_cast<std::uint8_t>(i));
    }
    data.push_back(0x00);
    MakeBank(127, 1, data);
    EXPECT_EQ(DecodeSprite(bank, 0, [](std::int64_t, int, std::uint8_t) {}), SpriteRead::complete);
    DrawSprite(0, 0, &bank, 0);
    EXPECT_EQ(Drawn().size(), 127u);
    EXPECT_EQ(fixture.At(126, 0).r, 126);
}

// What was decoded before the damage is still drawn. A run of 5 with two bytes left gives two
// pixels; in the second case the first row gives one, then the gap 0xFF is read and the data stops
// before the row's end.
TEST_F(BlitterTest, ReadsNothingOutsideTheImage) {
    const struct {
        const char* name;
        int height;
        Bytes data;
        std::uint32_t offset;
        std::size_t drawn;
    } cases[] = {
        {"run past the end", 1, {0x05, 1, 2}, 16, 2},
        {"row without its end", 2, {0x01, 7, 0x00, 0xFF}, 16, 1},
        {"offset past the end", 1, {0x01, 7, 0x00}, 100000, 0},
        {"offset at the very end", 1, {}, 16, 0},
    };
    for (const auto& c : cases) {
        SDL_FillRect(fixture.surface(), nullptr, SDL_MapRGB(fixture.surface()->format, 1, 2, 3));
        MakeBank(1, c.height, c.data, c.offset);
        EXPECT_EQ(DecodeSprite(bank, 0, [](std::int64_t, int, std::uint8_t) {}), SpriteRead::damaged) << c.name;
        EXPECT_EQ(FindDamagedSprites(bank), std::vector<std::uint32_t>{0}) << c.name;
        DrawSprite(0, 0, &bank, 0);
        EXPECT_EQ(Drawn().size(), c.drawn) << c.name;
    }
}

TEST_F(BlitterTest, AnEmptyBankOrAnIndexOutsideDrawsNothing) {
    MakeBank(1, 1, {0x01, 7, 0x00});
    DrawSprite(0, 0, &bank, 1);
    DrawSprite(0, 0, &bank, -1);
    const SpriteBank empty;
    DrawSprite(0, 0, &empty, 0);
    DrawSprite(0, 0, nullptr, 0);
    EXPECT_EQ(fixture.Changed(), 0);
    // A missing sprite is reported apart from a damaged one, so callers can tell the two cases
    // from each other.
    EXPECT_EQ(DecodeSprite(empty, 0, [](std::int64_t, int, std::uint8_t) {}), SpriteRead::no_sprite);
}

TEST_F(BlitterTest, AZeroPaletteDrawsBlack) {
    // The global pointer still refers to this member, so assigning to it changes the palette in
    // use. Black differs from the sentinel, which shows that the pixels were written and not
    // skipped.
    colours = Palette{};
    MakeBank(2, 1, {0x02, 9, 200, 0x00});
    DrawSprite(0, 0, &bank, 0);
    EXPECT_EQ(fixture.At(0, 0), (Colour{0, 0, 0, 0}));
    EXPECT_EQ(fixture.At(1, 0), (Colour{0, 0, 0, 0}));
}

}  // namespace
}  // namespace brevane
