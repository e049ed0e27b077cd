#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "data/palette.h"
#include "display/rgb_picture.h"
#include "render/height_view.h"
#include "world/landscape.h"
#include "world/object.h"

namespace brevane {
namespace {

// The ramp's five stops and the water, as the heights view defines them.
constexpr Colour kStops[5] = {
    {40, 95, 60, 0}, {120, 160, 70, 0}, {215, 200, 110, 0}, {165, 105, 60, 0}, {250, 250, 245, 0}};
constexpr Colour kViewWater{135, 155, 226, 0};

Colour PixelOf(const RgbPicture& picture, int x, int y) {
    const std::uint8_t* p = picture.Bytes().data() + (static_cast<std::size_t>(y) * 768 + x) * 3;
    return {p[0], p[1], p[2], 0};
}

class HeightViewTest : public testing::Test {
protected:
    void SetUp() override { ground.Create(128); }
    RgbPicture Drawn() {
        RgbPicture picture(768, 768);
        DrawHeights(&ground, picture);
        return picture;
    }
    Landscape ground;
};

TEST_F(HeightViewTest, TheRampRunsFromTheLowestLandToTheHighest) {
    const LandRange range{100, 500};
    const std::vector<std::tuple<int, Colour>> cases = {
        {100, kStops[0]},
        {200, kStops[1]},
        {300, kStops[2]},
        {400, kStops[3]},
        {500, kStops[4]},
        // 150 is position 128: halfway between the first two stops, rounded down.
        {150, {80, 127, 65, 0}},
        // Outside the range (never in a level's own range): held to its ends.
        {7, kStops[0]},
        {65535, kStops[4]}};
    for (const auto& [height, colour] : cases) {
        EXPECT_EQ(HeightsRampColour(static_cast<std::uint16_t>(height), range), colour) << height;
    }
    EXPECT_EQ(HeightsRampColour(3000, LandRange{3000, 3000}), kStops[0]) << "one height: the first stop";
}

TEST_F(HeightViewTest, ShadingLightsWhatFacesTheTopLeft) {
    const LandRange range{1000, 2024};  // a span of 1024: the light is the slope itself
    const Colour ramp{100, 200, 40, 0};
    const std::vector<std::tuple<int, Colour>> cases = {{0, ramp},
                                                        {64, {125, 250, 50, 0}},     // 256 + 64 of 256
                                                        {100, {139, 255, 55, 0}},    // a channel is held to 255
                                                        {-64, {75, 150, 30, 0}},     // 256 - 64 of 256
                                                        {5000, {150, 255, 60, 0}},   // at most half a step lighter
                                                        {-5000, {50, 100, 20, 0}}};  // and at most half a step darker
    for (const auto& [slope, colour] : cases) {
        EXPECT_EQ(ShadedHeightsColour(ramp, slope, range), colour) << slope;
    }
}

TEST_F(HeightViewTest, AFlatLevelIsOneColourAndWaterStaysWater) {
    for (std::uint16_t& h : ground.heights) {
        h = 2000;
    }
    std::set<std::tuple<int, int, int>> colours;
    RgbPicture picture = Drawn();
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 768; ++x) {
            const Colour c = PixelOf(picture, x, y);
            colours.insert({c.r, c.g, c.b});
        }
    }
    EXPECT_EQ(colours, (std::set<std::tuple<int, int, int>>{{kStops[0].r, kStops[0].g, kStops[0].b}}));
    ground.SetHeight(5, 7, 0);
    picture = Drawn();
    EXPECT_EQ(PixelOf(picture, 6 * 5, 6 * 7), kViewWater);
    EXPECT_EQ(PixelOf(picture, 6 * 5 + 5, 6 * 7 + 5), kViewWater);
}

TEST_F(HeightViewTest, HeightsAboveTheMapsShadesStillDiffer) {
    // 2000 on the left half, 3000 on the right: one dark brown on the map, the ends of the ramp here.
    for (int z = 0; z < 128; ++z) {
        for (int x = 0; x < 128; ++x) {
            ground.SetHeight(x, z, x < 64 ? 2000 : 3000);
        }
    }
    const RgbPicture picture = Drawn();
    EXPECT_EQ(PixelOf(picture, 6 * 20, 6 * 50), kStops[0]);
    EXPECT_EQ(PixelOf(picture, 6 * 100, 6 * 50), kStops[4]);
    // The step faces the light on both of its cells: the rise to the right across them is 1000.
    const Colour lit{60, 142, 90, 0};  // kStops[0] at 256 + 128 of 256
    EXPECT_EQ(PixelOf(picture, 6 * 63, 6 * 50), lit);
    EXPECT_EQ(PixelOf(picture, 6 * 64 + 5, 6 * 50 + 5), (Colour{255, 255, 255, 0}));
}

TEST_F(HeightViewTest, ObjectsAreDrawnAsTheMapDrawsThem) {
    ownerColours[2] = {200, 10, 10, 0};
    Unit unit(0);
    unit.owner = 2;
    unit.location.x = 100;
    unit.location.z = 40;
    ground.AddObject(&unit);
    for (std::uint16_t& h : ground.heights) {
        h = 50;
    }
    const RgbPicture picture = Drawn();
    EXPECT_EQ(PixelOf(picture, 300, 120), (Colour{200, 10, 10, 0}));
    EXPECT_EQ(PixelOf(picture, 303, 123), (Colour{200, 10, 10, 0}));
    EXPECT_EQ(PixelOf(picture, 304, 120), kStops[0]);
    ownerColours[2] = {};
}

TEST_F(HeightViewTest, NoGroundIsBlack) {
    RgbPicture picture(768, 768);
    picture.Put(10, 10, kViewWater);
    DrawHeights(nullptr, picture);
    EXPECT_EQ(PixelOf(picture, 10, 10), Colour{});
}

}  // namespace
}  // namespace brevane
