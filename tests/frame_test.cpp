/*
 * Checks pixel by pixel how landscapes are drawn, both into the window and into a picture of its
 * own. Most tests build a landscape in memory through FrameTest, draw it with DrawMap and read
 * pixels back through ScreenFixture or from the picture's bytes. The last one parses levels from
 * memory and draws them on several threads. The owner colours, the current level and the palette
 * are globals shared by all of this, so whoever changes one has to put it back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "app/app.h"
#include "data/palette.h"
#include "display/rgb_picture.h"
#include "render/frame.h"
#include "test_util.h"
#include "world/level.h"

namespace brevane {
namespace {

using test::ScreenFixture;

// The colour of a cell of height 0, which is what a newly created landscape consists of.
constexpr Colour kWater{135, 155, 226, 0};
constexpr Colour kRaised{107, 66, 3, 0};  // height 1015

// A level made in memory, drawn through DrawMap.
class FrameTest : public testing::Test {
protected:
    void SetUp() override {
        made.landscape = std::make_unique<Landscape>();
        // 128 cells of 6 pixels give the 768 pixels of each side.
        made.landscape->Create(128);
        for (int owner = 0; owner < 5; ++owner) {
            // Red alone tells the owner: owner 0 is 10, owner 3 is 40.
            ownerColours[owner] = {static_cast<std::uint8_t>(10 * owner + 10), 0, 0, 0};
        }
    }
    void TearDown() override {
        // The array is global and outlives the fixture, so the colours must not leak into other
        // tests.
        for (Colour& colour : ownerColours) {
            colour = {};
        }
    }
    Unit* AddUnit(int owner, float x, float z) {
        // The vector owns the units, while the landscape is handed a plain pointer. Holding them
        // by unique_ptr keeps those pointers valid when the vector grows.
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
            // Dividing by 6 gives the cell: pixels 60 to 65 are column 10.
            const bool raised = (x / 6 == 10 && y / 6 == 0) || (x / 6 == 127 && y / 6 == 127);
            ASSERT_EQ(fixture.At(x, y), raised ? kRaised : kWater) << x << ", " << y;
        }
    }
}

TEST_F(FrameTest, UnitsAreDrawnOverTheCellsInListOrder) {
    // A coordinate step is 3 pixels, half a cell, and a unit is a square of 4 pixels. At 100 it
    // covers pixels 300 to 303, so 304 shows water again.
    AddUnit(2, 100, 100);
    AddUnit(3, 100, 100);  // later in the list: covers the one before
    // 7 * 3 = 21, so the square covers 21 to 24: three pixels in cell 3 and one in cell 4.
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
    // The unit's old place must show the ground again, so nothing of the first frame may survive.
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
    // The global only borrows the fixture's level and is set back to null before the fixture goes
    // away.
    level = &made;
    DrawLandscape();
    EXPECT_EQ(fixture.At(6, 0), kRaised);
    EXPECT_EQ(fixture.At(0, 0), kWater);
    // Now there is a level but no landscape in it, a case apart from having no level at all.
    made.landscape.reset();
    DrawLandscape();
    EXPECT_EQ(fixture.At(6, 0), (Colour{0, 0, 0, 0}));
    level = nullptr;
    DrawLandscape();  // nor does a missing level crash it
    EXPECT_EQ(fixture.At(6, 0), (Colour{0, 0, 0, 0}));
}

// The colour of pixel (x, y) of a picture of its own.
Colour At(const RgbPicture& picture, int x, int y) {
    // Three bytes a pixel and 768 pixels a row, so pixel (0, 1) starts at byte 2304. The row
    // length is fixed, so pictures of another width need their own reader.
    const std::uint8_t* p = picture.Bytes().data() + (static_cast<std::size_t>(y) * 768 + x) * 3;
    // The picture stores no fourth byte. A 0 makes the result comparable with the colours above.
    return {p[0], p[1], p[2], 0};
}

TEST_F(FrameTest, APictureOfItsOwnHasTheCellsAndUnitsWhereTheWindowHasThem) {
    made.landscape->SetHeight(10, 0, 1015);
    AddUnit(2, 100, 100);
    AddUnit(3, 100, 100);
    AddUnit(1, 7, 0);
    RgbPicture picture(768, 768);
    DrawMap(made.landscape.get(), picture);
    EXPECT_EQ(At(picture, 60, 0), kRaised);
    EXPECT_EQ(At(picture, 65, 5), kRaised);
    EXPECT_EQ(At(picture, 66, 0), kWater);
    EXPECT_EQ(At(picture, 59, 5), kWater);
    EXPECT_EQ(At(picture, 300, 300), (Colour{40, 0, 0, 0})) << "the later unit covers the earlier";
    EXPECT_EQ(At(picture, 303, 303), (Colour{40, 0, 0, 0}));
    EXPECT_EQ(At(picture, 304, 300), kWater);
    EXPECT_EQ(At(picture, 21, 0), (Colour{20, 0, 0, 0}));
    EXPECT_EQ(At(picture, 24, 3), (Colour{20, 0, 0, 0}));
    EXPECT_EQ(At(picture, 767, 767), kWater);
    EXPECT_EQ(fixture.Changed(), 0) << "the window is not touched";
}

TEST_F(FrameTest, APictureOfItsOwnGetsEveryPixelTheWindowGets) {
    // A fixed seed, so that a failure comes back on the next run.
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so they are shifted out
        // before the remainder is taken.
        return (seed >> 8) % below;
    };
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            // About a third of the cells become water, the rest get heights from 0 to 1299.
            made.landscape->SetHeight(x, y, static_cast<std::uint16_t>(next(3) == 0 ? 0 : next(1300)));
        }
    }
    // Edges, a fraction, a negative position, owners past 3 and below 0.
    AddUnit(0, 0, 0);
    AddUnit(1, 255, 255);
    AddUnit(4, 255, 0);
    // This test asks only that both ways of drawing agree. Rounding the fraction or the negative
    // position differently in one of them would show up here.
    AddUnit(9, 10.9f, 3);
    AddUnit(-1, -1.5f, 4);
    for (int k = 0; k < 300; ++k) {
        // The order in which the three next calls run is up to the compiler, but both drawings are
        // made from the same units.
        AddUnit(static_cast<int>(next(6)), static_cast<float>(next(256)), static_cast<float>(next(256)));
    }
    // Something other than a unit in the object list must be treated alike by both drawings too.
    Building building(0);
    building.location.x = 50;
    made.landscape->AddObject(&building);
    DrawMap(made.landscape.get());
    RgbPicture picture(768, 768);
    DrawMap(made.landscape.get(), picture);
    int differing = 0;
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 768; ++x) {
            // Counts the differing pixels, so that a mismatch gives one report and not up to
            // 589824.
            differing += fixture.At(x, y) != At(picture, x, y);
        }
    }
    EXPECT_EQ(differing, 0);

    // Without a landscape both are all black, a picture drawn before too.
    DrawMap(nullptr);
    DrawMap(nullptr, picture);
    EXPECT_EQ(picture.Bytes(), std::vector<std::uint8_t>(768 * 768 * 3, 0));
    EXPECT_EQ(fixture.At(300, 300), (Colour{0, 0, 0, 0}));
}

TEST_F(FrameTest, APictureSmallerThanTheMapKeepsWhatFallsInsideIt) {
    made.landscape->SetHeight(1, 1, 1015);
    AddUnit(0, 3, 2);  // columns 9 to 12, rows 6 to 9
    // Only columns 0 to 9 and rows 0 to 7 exist. Of the unit, column 9 in rows 6 and 7 is left,
    // and the rest must not be written past the edge or wrapped into the next row.
    RgbPicture picture(10, 8);
    DrawMap(made.landscape.get(), picture);
    ASSERT_EQ(picture.Bytes().size(), 10u * 8 * 3);
    const auto at = [&picture](int x, int y) {
        const std::uint8_t* p = picture.Bytes().data() + (y * 10 + x) * 3;
        return Colour{p[0], p[1], p[2], 0};
    };
    EXPECT_EQ(at(0, 0), kWater);
    EXPECT_EQ(at(6, 6), kRaised);
    EXPECT_EQ(at(9, 7), (Colour{10, 0, 0, 0}));
    EXPECT_EQ(at(8, 7), kRaised);
}

// The gallery's way: each thread draws its own level into its own picture
// while the next levels are made, each taking the owner colours afresh.
TEST(FrameThreads, MapsDrawnAtOnceAreEachTheMapDrawnAlone) {
    Palette colours{};
    colours.entries[220] = {200, 16, 16, 0};
    colours.entries[244] = {16, 200, 16, 0};
    colours.entries[180] = {16, 16, 200, 0};
    // The global will point at a local palette, so it must be set back before the test ends. The
    // checks until then are EXPECT ones, which do not leave early.
    Palette* saved = palette;
    palette = &colours;
    std::vector<std::vector<std::uint8_t>> images;
    for (int n = 0; n < 4; ++n) {
        std::vector<std::uint8_t> image = test::EmptyLevelFile();
        for (int x = 0; x < 128; ++x) {
            // One cell per column, shifted by n so that the levels differ: in level 1 column 0 has
            // its cell in row 17 at height 320.
            test::SetLevelHeight(image, x, (x * 3 + n * 17) % 128, static_cast<unsigned>(8 * (x + 40 * n)));
        }
        for (int k = 0; k < 40; ++k) {
            test::SetLevelRecord(image, k, 0, 1, (k + n) % 6, (k * 37 + n * 11) % 256, (k * 53 + n) % 256);
        }
        images.push_back(std::move(image));
    }
    std::vector<std::unique_ptr<Level>> levels;
    std::vector<std::vector<std::uint8_t>> alone;
    // Made as the gallery makes them: each takes the owner colours afresh.
    const auto made = [](const std::vector<std::uint8_t>& image) {
        auto level = std::make_unique<Level>("");
        level->Parse(image.data(), image.size());
        return level;
    };
    for (const auto& image : images) {
        levels.push_back(made(image));
        RgbPicture picture(768, 768);
        // Drawn before any thread starts, as the reference for the drawings made at once.
        DrawMap(levels.back()->landscape.get(), picture);
        alone.push_back(picture.Take());
    }
    // Given its full size beforehand: each thread writes to its own element and the vector never
    // moves, so no lock is needed.
    std::vector<std::vector<std::uint8_t>> together(levels.size());
    std::vector<std::thread> threads;
    for (std::size_t n = 0; n < levels.size(); ++n) {
        // n is captured by value because the loop goes on changing it. What is captured by
        // reference lives until the joins below.
        threads.emplace_back([&, n] {
            for (int round = 0; round < 3; ++round) {
                RgbPicture picture(768, 768);
                DrawMap(levels[n]->landscape.get(), picture);
                together[n] = picture.Take();
            }
        });
    }
    for (const auto& image : images) {
        // Parsed on this thread while the others may still be drawing. The levels are dropped at
        // once, since only their making at that time matters.
        EXPECT_NE(made(image)->landscape, nullptr);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    palette = saved;
    // Comes after the palette is back, so that the owner colours are not left as those of the
    // local one.
    InitOwnerColours();
    for (std::size_t n = 0; n < levels.size(); ++n) {
        EXPECT_EQ(together[n], alone[n]) << "level " << n;
    }
    // If the levels looked alike, a mix-up between threads would go unnoticed above.
    EXPECT_NE(alone[0], alone[1]);
}

}  // namespace
}  // namespace brevane
