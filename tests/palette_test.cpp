/*
 * Loads palette files from a temporary folder and checks that a file of the right length arrives
 * byte for byte, while a refused one leaves the destination as it was. The second half points the
 * global palette at a local one, calls InitOwnerColours and reads the copied colours back through
 * OwnerColour or the ownerColours table.
 */
#include <gtest/gtest.h>

#include "data/palette.h"
#include "test_util.h"

namespace brevane {
namespace {

using test::Bytes;
using test::PaletteFile;
using test::TempFolder;
using test::WriteFile;

TEST(LoadPalette, ReadsTheEntriesUnchanged) {
    TempFolder folder;
    WriteFile("pal.dat", PaletteFile({{0, {1, 2, 3, 4}}, {255, {250, 251, 252, 253}}}));
    Palette loaded{};
    ASSERT_TRUE(LoadPalette("pal.dat", &loaded));
    EXPECT_EQ(loaded.entries[0], (Colour{1, 2, 3, 4}));
    EXPECT_EQ(loaded.entries[255], (Colour{250, 251, 252, 253}));
    EXPECT_EQ(loaded.entries[100], Colour{});
}

TEST(LoadPalette, RefusesAnyLengthButExactly1024AndLeavesTheDestination) {
    TempFolder folder;
    for (std::size_t length : {0u, 1023u, 1025u, 2048u}) {
        WriteFile("pal.dat", Bytes(length, 0xAB));
        Palette untouched{};
        // The marker differs from both zero and the file's 0xAB bytes, so a partial read or a
        // clearing of the destination would show.
        untouched.entries[7] = {9, 9, 9, 9};
        EXPECT_FALSE(LoadPalette("pal.dat", &untouched)) << length;
        EXPECT_EQ(untouched.entries[7], (Colour{9, 9, 9, 9}));
        EXPECT_EQ(untouched.entries[0], Colour{});
    }
    Palette untouched{};
    EXPECT_FALSE(LoadPalette("missing.dat", &untouched));
}

TEST(PaletteProblem, SaysTheLength) {
    EXPECT_EQ(PaletteProblem(1024), "");
    EXPECT_EQ(PaletteProblem(1025), "length 1025 bytes, must be exactly 1024");
}

// Lends the global palette pointer to a member of the fixture. It must be put back in TearDown,
// because the member is destroyed with the fixture and the pointer would dangle.
class OwnerColoursTest : public testing::Test {
protected:
    void SetUp() override {
        saved = palette;
        palette = &colours;
    }
    void TearDown() override { palette = saved; }
    Palette colours{};
    Palette* saved = nullptr;
};

TEST_F(OwnerColoursTest, CopiesEntries220_244_236_228And180) {
    colours.entries[220] = {220, 0, 0, 1};
    colours.entries[244] = {244, 0, 0, 2};
    colours.entries[236] = {236, 0, 0, 3};
    colours.entries[228] = {228, 0, 0, 4};
    colours.entries[180] = {180, 0, 0, 5};
    InitOwnerColours();
    // Each source entry has its own fourth byte, so that byte must be copied too. Owners 255, -1
    // and 7 fall back to the colour of owner 4.
    const struct {
        int owner;
        Colour colour;
    } cases[] = {{0, {220, 0, 0, 1}}, {1, {244, 0, 0, 2}},   {2, {236, 0, 0, 3}},  {3, {228, 0, 0, 4}},
                 {4, {180, 0, 0, 5}}, {255, {180, 0, 0, 5}}, {-1, {180, 0, 0, 5}}, {7, {180, 0, 0, 5}}};
    for (const auto& c : cases) {
        EXPECT_EQ(OwnerColour(c.owner), c.colour) << "owner " << c.owner;
    }
    // Copies: a later change of the palette does not reach them.
    colours.entries[220] = {1, 1, 1, 1};
    EXPECT_EQ(OwnerColour(0), (Colour{220, 0, 0, 1}));
}

TEST_F(OwnerColoursTest, AreAllZeroFromTheZeroPalette) {
    InitOwnerColours();
    for (const Colour& colour : ownerColours) {
        EXPECT_EQ(colour, (Colour{0, 0, 0, 0}));
    }
}

}  // namespace
}  // namespace brevane
