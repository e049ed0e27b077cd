#include <gtest/gtest.h>

#include <memory>

#include "app/app.h"
#include "data/palette.h"
#include "render/frame.h"
#include "test_util.h"
#include "world/level.h"

namespace brevane {
namespace {

using test::ScreenFixture;

constexpr Colour kWater{135, 155, 226, 0};
constexpr Colour kRaised{107, 66, 3, 0};  // height 1015

// A level made in memory, drawn through DrawMap.
class FrameTest : public testing::Test {
protected:
    void SetUp() override {
        made.landscape = std::make_unique<Landscape>();
        made.landscape->Create(128);
        for (int owner = 0; owner < 5; ++owner) {
            ownerColours[owner] = {static_cast<std::uint8_t>(10 * owner + 10), 0, 0, 0};
        }
    }
    void TearDown() override {
        for (Colour& colour : ownerColours) {
            colour = {};
        }
    }
    Unit* AddUnit(int owner, float x, float z) {
        units.push_back(std::make_unique<Unit>(0));
        units.back()->owner = owner;
        units.back()->location.x = x;
        units.back()->location.z = z;
        made.landscape->AddObject(units.back().get());
        return units.back().get();
    }

    Level made{"no-such-level.dat"};
    std::vector<std::unique_ptr<Unit>> units;
    ScreenFixture fixture;
};

TEST_F(FrameTest, EveryCellIsA6x6SquareAndXIsTheColumn) {
    made.landscape->SetHeight(10, 0, 1015);
    made.landscape->SetHeight(127, 127, 1015);
    DrawMap(made.landscape.get());
    EXPECT_EQ(fixture.Changed(), 768 * 768) << "every pixel is written";
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 768; ++x) {
            const bool raised = (x / 6 == 10 && y / 6 == 0) || (x / 6 == 127 && y / 6 == 127);
            ASSERT_EQ(fixture.At(x, y), raised ? kRaised : kWater) << x << ", " << y;
        }
    }
}

TEST_F(FrameTest, UnitsAreDrawnOverTheCellsInListOrder) {
    AddUnit(2, 100, 100);
    AddUnit(3, 100, 100);  // later in the list: covers the one before
    AddUnit(1, 7, 0);      // an odd coordinate straddles two cells
    DrawMap(made.landscape.get());
    EXPECT_EQ(fixture.At(300, 300), (Colour{40, 0, 0, 0}));
    EXPECT_EQ(fixture.At(303, 303), (Colour{40, 0, 0, 0}));
    EXPECT_EQ(fixture.At(304, 300), kWater);
    EXPECT_EQ(fixture.At(21, 0), (Colour{20, 0, 0, 0}));
    EXPECT_EQ(fixture.At(24, 3), (Colour{20, 0, 0, 0}));
    EXPECT_EQ(fixture.At(20, 0), kWater);
}

TEST_F(FrameTest, EachFrameOverwritesTheLastOne) {
    Unit* unit = AddUnit(0, 0, 0);
    DrawMap(made.landscape.get());
    unit->location.x = 50;
    DrawMap(made.landscape.get());
    EXPECT_EQ(fixture.At(0, 0), kWater);
    EXPECT_EQ(fixture.At(150, 0), (Colour{10, 0, 0, 0}));
}

TEST_F(FrameTest, WithoutALandscapeTheFrameIsAllBlack) {
    DrawMap(nullptr);
    EXPECT_EQ(fixture.Changed(), 768 * 768);
    EXPECT_EQ(fixture.At(0, 0), (Colour{0, 0, 0, 0}));
    EXPECT_EQ(fixture.At(767, 767), (Colour{0, 0, 0, 0}));
}

TEST_F(FrameTest, DrawLandscapeDrawsTheLandscapeOfTheGlobalLevel) {
    made.landscape->SetHeight(1, 0, 1015);
    level = &made;
    DrawLandscape();
    EXPECT_EQ(fixture.At(6, 0), kRaised);
    EXPECT_EQ(fixture.At(0, 0), kWater);
    made.landscape.reset();
    DrawLandscape();
    EXPECT_EQ(fixture.At(6, 0), (Colour{0, 0, 0, 0}));
    level = nullptr;
    DrawLandscape();  // nor does a missing level crash it
    EXPECT_EQ(fixture.At(6, 0), (Colour{0, 0, 0, 0}));
}

}  // namespace
}  // namespace brevane
