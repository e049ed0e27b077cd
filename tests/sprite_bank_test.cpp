/*
 * Builds sprite bank files in memory, writes them to a temporary folder and loads them. A good
 * file must yield its directory as separate arrays plus a copy of the whole file, and a damaged
 * one must leave the bank empty with a message that names the problem. The last test loads the
 * palette and both banks together, where one failure must not stop the rest.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "data/palette.h"
#include "data/sprite_bank.h"
#include "test_util.h"

namespace brevane {
namespace {

using test::Bytes;
using test::Put16;
using test::Put32;
using test::TempFolder;
using test::WriteFile;

// "PSFB", the count, and a directory entry (width, height, offset) per sprite.
Bytes BankHeader(std::uint32_t count, std::initializer_list<std::array<std::uint32_t, 3>> entries) {
    // The count is passed apart from the entries, so a header can claim more sprites than it has
    // entries for. With two entries the directory ends at byte 24, the first place for pixel data.
    Bytes bytes(8 + 8 * entries.size(), 0);
    std::memcpy(bytes.data(), "PSFB", 4);
    Put32(bytes, 4, count);
    std::size_t at = 8;
    for (const auto& entry : entries) {
        Put16(bytes, at, entry[0]);
        Put16(bytes, at + 2, entry[1]);
        Put32(bytes, at + 4, entry[2]);
        at += 8;
    }
    return bytes;
}

bool IsEmpty(const SpriteBank& bank) {
    return bank.count == 0 && bank.offsets == nullptr && bank.widths == nullptr && bank.heights == nullptr &&
           bank.fileSize == 0 && bank.image == nullptr;
}

TEST(LoadSpriteBank, ReadsTheDirectoryAndKeepsTheWholeFile) {
    TempFolder folder;
    Bytes file = BankHeader(2, {{3, 4, 24}, {5, 1, 40}});
    file.resize(48, 0x11);
    WriteFile("bank.dat", file);
    SpriteBank bank;
    ASSERT_TRUE(LoadSpriteBank("bank.dat", &bank));
    EXPECT_EQ(bank.count, 2u);
    EXPECT_EQ(bank.widths[0], 3);
    EXPECT_EQ(bank.widths[1], 5);
    EXPECT_EQ(bank.heights[0], 4);
    EXPECT_EQ(bank.heights[1], 1);
    EXPECT_EQ(bank.offsets[0], 24u);
    EXPECT_EQ(bank.offsets[1], 40u);
    EXPECT_EQ(bank.fileSize, 48);
    EXPECT_EQ(Bytes(bank.image, bank.image + bank.fileSize), file);
    FreeSpriteBank(&bank);
    EXPECT_TRUE(IsEmpty(bank));
    // Freeing resets the bank, so a second call finds nothing left to release.
    FreeSpriteBank(&bank);
    EXPECT_TRUE(IsEmpty(bank));
}

TEST(LoadSpriteBank, LoadsAnEmptyBankOf8Bytes) {
    TempFolder folder;
    WriteFile("bank.dat", BankHeader(0, {}));
    SpriteBank bank;
    ASSERT_TRUE(LoadSpriteBank("bank.dat", &bank));
    EXPECT_EQ(bank.count, 0u);
    EXPECT_EQ(bank.fileSize, 8);
    ASSERT_NE(bank.image, nullptr);
    // The length is given because the expected bytes contain zeros, at which a string comparison
    // would stop.
    EXPECT_EQ(std::memcmp(bank.image, "PSFB\0\0\0\0", 8), 0);
    FreeSpriteBank(&bank);
}

TEST(LoadSpriteBank, RefusesDamagedFilesAndLeavesTheBankEmpty) {
    TempFolder folder;
    Bytes reversed = BankHeader(0, {});
    std::memcpy(reversed.data(), "BFSP", 4);
    Bytes short_directory = BankHeader(50, {});
    // The directory needs 8 + 8 * 4294967295 = 34359738368 bytes, which is 2 to the power 35. In
    // 32 bits that wraps to 0 and would pass the length check, so the sum needs a wider type.
    Bytes huge_count = BankHeader(0xFFFFFFFFu, {{1, 1, 8}});
    Bytes one_short = BankHeader(2, {{1, 1, 24}, {1, 1, 24}});
    // Two entries need 8 + 16 = 24 bytes, and this leaves 23.
    one_short.pop_back();
    const struct {
        const char* name;
        Bytes file;
        const char* problem;
    } cases[] = {
        {"empty file", {}, "0 bytes, a sprite bank needs at least 8"},
        {"three bytes", {'P', 'S', 'F'}, "3 bytes, a sprite bank needs at least 8"},
        {"reversed magic", reversed, "magic \"BFSP\", must be \"PSFB\""},
        {"directory past the end", short_directory, "directory of 50 sprites needs 408 bytes, the file has 8"},
        {"count 0xFFFFFFFF", huge_count, "directory of 4294967295 sprites needs 34359738368 bytes, the file has 16"},
        {"directory one byte short", one_short, "directory of 2 sprites needs 24 bytes, the file has 23"},
    };
    for (const auto& c : cases) {
        WriteFile("bank.dat", c.file);
        SpriteBank bank;
        EXPECT_FALSE(LoadSpriteBank("bank.dat", &bank)) << c.name;
        EXPECT_TRUE(IsEmpty(bank)) << c.name;
        EXPECT_EQ(SpriteBankProblem(c.file.data(), c.file.size()), c.problem) << c.name;
    }
    SpriteBank bank;
    EXPECT_FALSE(LoadSpriteBank("missing.dat", &bank));
    EXPECT_TRUE(IsEmpty(bank));
}

TEST(LoadGraphics, LoadsEachFileWhateverBecameOfTheOthers) {
    TempFolder folder;
    // One byte short of a palette, so the entries must stay zero although the file is full of
    // 0xFF.
    WriteFile("data/pal0-c.dat", Bytes(1023, 0xFF));  // refused
    // Height 0 means there are no rows to read, so the offset may equal the file's length of 16.
    WriteFile("data/hspr0-0.dat", BankHeader(1, {{2, 0, 16}}));
    LoadGraphics();  // data/hfx0-0.dat is missing
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->entries[0], Colour{});
    EXPECT_EQ(palette->entries[255], Colour{});
    EXPECT_TRUE(IsEmpty(*effectSprites));
    EXPECT_EQ(sprites->count, 1u);
    EXPECT_EQ(sprites->widths[0], 2);
    FreeGraphics();
    EXPECT_TRUE(IsEmpty(*sprites));
}

}  // namespace
}  // namespace brevane
