/*
 * Checks the colours given to terrain heights and the HSL conversion with fixed tables of inputs
 * and results. A sweep over all the heights above 0 then tests what the tables cannot: how many
 * shades there are, where they may change, and that land gets darker as it rises.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "render/terrain_colour.h"
#include "test_util.h"

namespace brevane {
namespace {

TEST(HeightColour, GivesTheListedColours) {
    const struct {
        int height;
        Colour colour;
    } cases[] = {
        {0, {135, 155, 226, 0}}, {1, {252, 221, 174, 0}},  {7, {252, 221, 174, 0}},  {8, {250, 201, 126, 0}},
        {9, {250, 201, 126, 0}}, {15, {250, 201, 126, 0}}, {16, {250, 200, 124, 0}}, {1015, {107, 66, 3, 0}},
        {1016, {105, 64, 3, 0}}, {1023, {105, 64, 3, 0}},  {1024, {82, 50, 2, 0}},   {65535, {82, 50, 2, 0}},
    };
    for (const auto& c : cases) {
        const Colour colour = HeightColour(static_cast<std::uint16_t>(c.height));
        // The fourth byte is set to 0 on purpose, so only red, green and blue are compared here.
        EXPECT_EQ((Colour{colour.r, colour.g, colour.b, 0}), c.colour) << "height " << c.height;
    }
}

// Lightness runs from 0, black, to 239, white. With saturation 0 the hue plays no part: lightness
// 60 gives 60 / 239 * 255 = 64.02, cut to 64, in all three bytes.
TEST(HslToRgb, GivesTheListedColours) {
    const struct {
        int hue, saturation, lightness;
        Colour colour;
    } cases[] = {
        {24, 0, 0, {0, 0, 0, 0}},
        {100, 0, 60, {64, 64, 64, 0}},
        {200, 0, 120, {128, 128, 128, 0}},
        {0, 0, 239, {255, 255, 255, 0}},
        {0, 239, 120, {255, 1, 1, 0}},
        {239, 239, 120, {255, 1, 1, 0}},
        // Exactly white only when q and p are worked out in double precision.
        {24, 224, 239, {255, 255, 255, 0}},
        {227, 239, 137, {255, 37, 102, 0}},
        // Truncated, not rounded: 252.39, 221.38, 174.39 and a green of 201.56.
        {24, 224, 200, {252, 221, 174, 0}},
        {24, 224, 177, {250, 201, 126, 0}},
        // Outside the scale the bytes are clamped.
        {24, 224, 300, {255, 255, 255, 0}},
        {24, 224, -10, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HslToRgb(c.hue, c.saturation, c.lightness), c.colour)
            << c.hue << ", " << c.saturation << ", " << c.lightness;
    }
}

TEST(HeightColour, LandHas129ColoursDarkeningWithHeight) {
    std::set<std::tuple<int, int, int>> land;
    // Height 1 is compared with itself first, so the loop needs no special case for its start.
    Colour previous = HeightColour(1);
    for (int height = 1; height <= 65535; ++height) {
        const Colour colour = HeightColour(static_cast<std::uint16_t>(height));
        land.insert({colour.r, colour.g, colour.b});
        ASSERT_LE(colour.r, previous.r) << height;
        ASSERT_LE(colour.g, previous.g) << height;
        ASSERT_LE(colour.b, previous.b) << height;
        const bool may_change = height == 8 || height == 1024 || (height > 8 && height < 1024 && height % 8 == 0);
        if (!may_change) {
            ASSERT_EQ(colour, previous) << "the shade changes only every 8 heights, at " << height;
        }
        previous = colour;
    }
    // Heights 1 to 7 share one colour, 8 to 1023 make 127 bands of 8, and 1024 upwards share one
    // more: 129. The loop only permits a change at each border; this count requires one at every
    // border.
    EXPECT_EQ(land.size(), 129u);
    EXPECT_NE(HeightColour(8), HeightColour(7));
    EXPECT_NE(HeightColour(1024), HeightColour(1023));
    EXPECT_EQ(land.count({135, 155, 226}), 0u) << "no land cell looks like water";
}

}  // namespace
}  // namespace brevane
