/*
 * Draws world objects onto a 768 x 768 test surface prefilled with a sentinel colour, then
 * compares the pixels that no longer hold it with the expected ones. Units are placed through
 * their location and coloured through the global owner colours, which the fixture sets before each
 * drawing test and zeroes afterwards. The remaining tests use no surface: they check how a camera
 * and a vector add offsets.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "data/palette.h"
#include "test_util.h"
#include "world/camera.h"
#include "world/object.h"

namespace brevane {
namespace {

using test::ScreenFixture;

// The pixels that differ from the sentinel, as (x, y).
std::set<std::pair<int, int>> ChangedPixels(const ScreenFixture& fixture) {
    std::set<std::pair<int, int>> changed;
    // The whole surface is read, so a stray pixel far from the expected square fails the
    // comparison as well.
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 768; ++x) {
            if (fixture.At(x, y) != Colour{1, 2, 3, 0}) {
                changed.insert({x, y});
            }
        }
    }
    return changed;
}

// Both bounds are inclusive: Square(0, 0, 3, 3) holds 16 pixels.
std::set<std::pair<int, int>> Square(int left, int top, int right, int bottom) {
    std::set<std::pair<int, int>> square;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            square.insert({x, y});
        }
    }
    return square;
}

class UnitDrawTest : public testing::Test {
protected:
    void SetUp() override {
        for (int owner = 0; owner < 5; ++owner) {
            // The red byte names the entry: a pixel with red 42 was drawn with entry 2.
            ownerColours[owner] = {static_cast<std::uint8_t>(40 + owner), 200, 100, 0};
        }
    }
    void TearDown() override {
        for (Colour& colour : ownerColours) {
            colour = {};
        }
    }
    ScreenFixture fixture;
};

// Position 10.9 becomes 32.7 and is cut to 32. Position -1.5 becomes -4.5, cut towards zero to -4,
// so the square ends at column -1.
TEST_F(UnitDrawTest, CoversA4x4SquareFromThreeTimesItsPosition) {
    const struct {
        float x, z;
        std::set<std::pair<int, int>> pixels;
    } cases[] = {
        {0, 0, Square(0, 0, 3, 3)},
        {10, 20, Square(30, 60, 33, 63)},
        {255, 10, Square(765, 30, 767, 33)},  // column 768 is off the surface
        {10, 255, Square(30, 765, 33, 767)},  // and so is row 768
        {10.9f, 0, Square(32, 0, 35, 3)},     // truncated after the offset is added
        {-1.5f, 0, {}},                       // columns -4 .. -1: all off the surface
    };
    for (const auto& c : cases) {
        // One surface serves all the cases, so the sentinel is put back first; otherwise the
        // squares of earlier cases would be counted again.
        SDL_FillRect(fixture.surface(), nullptr, SDL_MapRGB(fixture.surface()->format, 1, 2, 3));
        Unit unit(0);
        unit.location.x = c.x;
        unit.location.z = c.z;
        unit.Draw();
        EXPECT_EQ(ChangedPixels(fixture), c.pixels) << c.x << ", " << c.z;
    }
}

TEST_F(UnitDrawTest, DrawsInItsOwnersColour) {
    // Owners outside 0 to 4 share the last entry: 255 and -1 both give red 44.
    const struct { int owner, colour_index; } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {255, 4}, {-1, 4}};
    for (const auto& c : cases) {
        Unit unit(0);
        unit.owner = c.owner;
        unit.Draw();
        EXPECT_EQ(fixture.At(0, 0), (Colour{static_cast<std::uint8_t>(40 + c.colour_index), 200, 100, 0}))
            << "owner " << c.owner;
    }
}

TEST_F(UnitDrawTest, FarOffPositionsDrawNothingAndDoNotOverflow) {
    Unit unit(0);
    // Three times 1e30 fits no int, and C++ leaves such a conversion undefined, so Draw has to
    // cope with the range while the value is still a float.
    unit.location.x = 1e30f;
    unit.Draw();
    unit.location.x = -1e30f;
    unit.Draw();
    EXPECT_EQ(fixture.Changed(), 0);
}

TEST_F(UnitDrawTest, BuildingsAndCamerasDrawNothingAndNothingUpdates) {
    Building building(7);
    Camera camera;
    Unit unit(3);
    Object* objects[] = {&building, &camera, &unit};
    for (Object* object : objects) {
        object->Update();
    }
    // The unit is updated but not drawn here, since its square at (0, 0) would change the surface.
    building.Draw();
    camera.Draw();
    EXPECT_EQ(fixture.Changed(), 0);
    EXPECT_EQ(building.model, 7);
    EXPECT_EQ(unit.model, 3);
    EXPECT_EQ(unit.location.x, 0);
    EXPECT_EQ(unit.owner, 0);
}

TEST(Camera, SetThenTranslateMovesPositionAndViewButNotUp) {
    Camera camera;
    EXPECT_EQ(camera.position.x, 0);  // zero until Set
    camera.Set(1, 2, 3, 4, 5, 6, 0, 1, 0);
    // Position and view take the same offset, so the line between them stays (3, 3, 3).
    camera.Translate(10, 0, -2);
    const struct {
        Vector3f actual, expected;
    } cases[] = {{camera.position, {11, 2, 1}}, {camera.view, {14, 5, 4}}, {camera.up, {0, 1, 0}}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual.x, c.expected.x);
        EXPECT_EQ(c.actual.y, c.expected.y);
        EXPECT_EQ(c.actual.z, c.expected.z);
    }
    camera.Translate(0, 0, 0);
    EXPECT_EQ(camera.position.x, 11);
}

TEST(Vector3f, MakesAndAddsComponentByComponent) {
    const Vector3f made = MakeVector3f(1.5f, -2, 0);
    EXPECT_EQ(made.x, 1.5f);
    EXPECT_EQ(made.y, -2.0f);
    EXPECT_EQ(made.z, 0.0f);
    Vector3f v = MakeVector3f(1, 2, 3);
    AddVector3f(v, 10, 20, 30);
    // The second call adds to the result of the first: 1 + 10 + 0.5 is 11.5. These values are
    // exact in binary, so they can be compared with equality.
    AddVector3f(v, 0.5f, -0.25f, 0);
    EXPECT_EQ(v.x, 11.5f);
    EXPECT_EQ(v.y, 21.75f);
    EXPECT_EQ(v.z, 33.0f);
}

}  // namespace
}  // namespace brevane
