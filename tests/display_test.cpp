/*
 * Checks that PutPixel writes the mapped colour to the right 32-bit word of the surface in the
 * global screen and drops whatever falls outside, and that the screen size follows that surface.
 * Most tests draw through ScreenFixture and count altered words with Changed; two swap screen
 * themselves and must put it back, since it is shared.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "display/video.h"
#include "test_util.h"

namespace brevane {
namespace {

using test::ScreenFixture;

const Uint32* Words(const SDL_Surface* surface) { return static_cast<const Uint32*>(surface->pixels); }

TEST(PutPixel, AddressesWordYTimesWidthPlusX) {
    ScreenFixture fixture;
    const Colour colour{200, 100, 50, 0};
    const Uint32 mapped = SDL_MapRGB(fixture.surface()->format, 200, 100, 50);
    // The last word is 767 * 768 + 767 = 589823, one less than 768 * 768.
    const struct { int x, y, word; } cases[] = {{0, 0, 0}, {767, 767, 589823}, {5, 2, 2 * 768 + 5}};
    for (const auto& c : cases) {
        PutPixel(c.x, c.y, colour);
        EXPECT_EQ(Words(fixture.surface())[c.word], mapped) << c.x << "," << c.y;
    }
    EXPECT_EQ(fixture.Changed(), 3);
}

TEST(PutPixel, FourthByteHasNoEffect) {
    ScreenFixture fixture;
    PutPixel(1, 1, {10, 20, 30, 0});
    PutPixel(2, 1, {10, 20, 30, 255});
    EXPECT_EQ(Words(fixture.surface())[768 + 1], Words(fixture.surface())[768 + 2]);
}

TEST(PutPixel, DropsPixelsOffTheSurface) {
    ScreenFixture fixture;
    // {768, 0} would land on word 768, the start of the next row, so x needs its own check.
    const int outside[][2] = {{-1, 0}, {0, -1}, {768, 0}, {0, 768}, {768, 768}, {INT_MIN, 5}, {5, INT_MAX}};
    for (const auto& p : outside) {
        PutPixel(p[0], p[1], {255, 255, 255, 0});
    }
    EXPECT_EQ(fixture.Changed(), 0);
}

TEST(PutPixel, AddressesRowsThroughPitch) {
    // A surface whose rows carry 16 words of padding.
    constexpr int kPitch = 768 * 4 + 64;
    std::vector<Uint32> memory(kPitch / 4 * 768, 0);
    // SDL uses this memory without copying it, so the vector must outlive the surface.
    SDL_Surface* padded = SDL_CreateRGBSurfaceFrom(memory.data(), 768, 768, 32, kPitch, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(padded, nullptr);
    SDL_Surface* previous = screen;
    screen = padded;
    PutPixel(5, 2, {0x12, 0x34, 0x56, 0});
    screen = previous;
    // A row is 3136 / 4 = 784 words, so the pixel is word 1573; going by width would give 1541.
    EXPECT_EQ(memory[2 * kPitch / 4 + 5], 0x123456u);
    EXPECT_EQ(memory[2 * 768 + 5], 0u);
    SDL_FreeSurface(padded);
}

TEST(PutPixel, DoesNothingWithoutASurface) {
    SDL_Surface* previous = screen;
    screen = nullptr;
    PutPixel(0, 0, {1, 1, 1, 0});
    EXPECT_EQ(ScreenWidth(), 0);
    EXPECT_EQ(ScreenHeight(), 0);
    screen = previous;
}

TEST(ScreenSize, IsTheSurfaceWidthAndHeight) {
    ScreenFixture fixture;
    EXPECT_EQ(ScreenWidth(), 768);
    EXPECT_EQ(ScreenHeight(), 768);
}

}  // namespace
}  // namespace brevane
