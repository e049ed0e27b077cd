/*
 * Writes a small data set into a temporary folder, runs LoadData and checks the globals it fills,
 * from the strings and sprite banks to the level and its owner colours. The test then releases
 * these globals itself.
 */
#include <gtest/gtest.h>

#include "app/app.h"
#include "data/language.h"
#include "data/palette.h"
#include "data/sprite_bank.h"
#include "test_util.h"
#include "world/level.h"

namespace brevane {
namespace {

using test::Bytes;
using test::TempFolder;
using test::WriteFile;

TEST(LoadData, ReadsTheLanguageTheGraphicsThenTheLevelWithThePalettesColours) {
    TempFolder folder;
    WriteFile("language/lang00.dat", test::Utf16({0x41, 0, 0x42, 0}));
    WriteFile("data/pal0-c.dat", test::PaletteFile({{220, {9, 8, 7, 0}}, {180, {1, 2, 3, 0}}}));
    Bytes bank{'P', 'S', 'F', 'B', 0, 0, 0, 0};
    // The effect bank gets no file, which is why effectSprites is expected to have a null image
    // below.
    WriteFile("data/hspr0-0.dat", bank);
    Bytes level_file = test::EmptyLevelFile();
    test::SetLevelRecord(level_file, 0, 0, 1, 0, 1, 1);
    WriteFile("levels/levl2131.dat", level_file);

    LoadData();

    EXPECT_EQ(stringCount, 3);
    EXPECT_EQ(sprites->fileSize, 8);
    EXPECT_EQ(effectSprites->image, nullptr);
    // ASSERT rather than EXPECT, so that a failed load ends the test before the pointer is
    // followed.
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->landscape, nullptr);
    EXPECT_EQ(level->landscape->ObjectCount(), 1);
    // The level took its owner colours from the palette loaded before it.
    EXPECT_EQ(ownerColours[0], (Colour{9, 8, 7, 0}));
    EXPECT_EQ(ownerColours[4], (Colour{1, 2, 3, 0}));

    delete level;
    level = nullptr;
    FreeGraphics();
    FreeLanguage();
}

}  // namespace
}  // namespace brevane
