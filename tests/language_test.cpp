#include <gtest/gtest.h>

#include <vector>

#include "data/language.h"
#include "test_util.h"

namespace brevane {
namespace {

using test::Bytes;
using test::TempFolder;
using test::Utf16;
using test::WriteFile;

class LanguageTest : public testing::Test {
protected:
    void TearDown() override { FreeLanguage(); }

    void Load(const Bytes& file) {
        WriteFile("language/lang00.dat", file);
        ASSERT_TRUE(LoadLanguage());
    }
    std::vector<std::int32_t> Starts() const { return {stringStarts, stringStarts + stringCount}; }

    TempFolder folder;
};

TEST_F(LanguageTest, IndexesTheStartOfEveryString) {
    const struct {
        const char* name;
        Bytes file;
        std::vector<std::int32_t> starts;
    } cases[] = {
        {"two strings", Utf16({0x41, 0, 0x42, 0x43, 0}), {0, 4, 10}},
        {"last string without its zero", Utf16({0x41, 0, 0x42}), {0, 4}},
        {"empty file", {}, {0}},
        {"an empty string", Utf16({0x41, 0, 0, 0x42, 0}), {0, 4, 6, 10}},
        {"zero bytes across two units end nothing", {0x41, 0x00, 0x00, 0x42, 0x00, 0x00}, {0, 6}},
        {"a last odd byte is not scanned", {0x41, 0, 0x42, 0, 0x43, 0, 0}, {0}},
        {"odd length with a zero unit", {0x41, 0, 0, 0, 0x42}, {0, 4}},
    };
    for (const auto& c : cases) {
        Load(c.file);
        EXPECT_EQ(Starts(), c.starts) << c.name;
        EXPECT_EQ(languageSize, static_cast<std::int32_t>(c.file.size())) << c.name;
    }
}

TEST_F(LanguageTest, GetStringPointsIntoTheImage) {
    Load(Utf16({0x41, 0, 0x42, 0x43, 0}));
    const std::uint16_t* first = GetString(0);
    const std::uint16_t* second = GetString(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, languageText);
    EXPECT_EQ(first[0], 0x41);
    EXPECT_EQ(first[1], 0);
    EXPECT_EQ(second, languageText + 2);
    EXPECT_EQ(second[0], 0x42);
    EXPECT_EQ(second[1], 0x43);
    // Entries past the last in use hold 0: the start of string 0.
    EXPECT_EQ(GetString(3), first);
    EXPECT_EQ(GetString(4999), first);
    EXPECT_EQ(GetString(-1), nullptr);
    EXPECT_EQ(GetString(5000), nullptr);
}

TEST_F(LanguageTest, ALastStringWithoutItsZeroStillEndsInsideTheBuffer) {
    Load(Utf16({0x41, 0, 0x42, 0x43}));
    const std::uint16_t* last = GetString(1);
    EXPECT_EQ(last[0], 0x42);
    EXPECT_EQ(last[1], 0x43);
    EXPECT_EQ(last[2], 0);  // our own terminator behind the image
}

TEST_F(LanguageTest, AnOddLengthFileWithoutItsLastZeroUnitStillEndsInsideTheBuffer) {
    // 0041 0000 0042, then a last odd byte 43: string 1 has no zero unit in
    // the file, and the odd byte sits in a unit of its own. A caller walks a
    // string to its zero unit, as the fuzz target does: the image's own zero
    // unit must lie behind that unit too, inside the buffer.
    Load({0x41, 0, 0, 0, 0x42, 0, 0x43});
    ASSERT_EQ(Starts(), (std::vector<std::int32_t>{0, 4}));
    std::vector<std::uint16_t> walked;
    for (const std::uint16_t* unit = GetString(1); *unit != 0 && walked.size() < 8; ++unit) {
        walked.push_back(*unit);
    }
    EXPECT_EQ(walked, (std::vector<std::uint16_t>{0x42, 0x43}));
}

TEST_F(LanguageTest, AFullTableStopsTheIndexAndKeepsTheImage) {
    Load(Bytes(2 * 6000, 0));  // 6000 empty strings
    EXPECT_EQ(stringCount, 5000);
    EXPECT_EQ(stringStarts[4999], 2 * 4999);
    EXPECT_EQ(languageSize, 12000);
    EXPECT_NE(GetString(4999), nullptr);
}

TEST_F(LanguageTest, ReindexingLeavesNothingOfAnEarlierRun) {
    Load(Utf16({0, 0, 0, 0}));
    ASSERT_EQ(stringCount, 5);
    Load(Utf16({0x41, 0}));
    EXPECT_EQ(Starts(), (std::vector<std::int32_t>{0, 4}));
    for (int n = stringCount; n < kStringTableSize; ++n) {
        ASSERT_EQ(stringStarts[n], 0) << n;
    }
}

TEST_F(LanguageTest, AMissingFileChangesNothing) {
    Load(Utf16({0x41, 0}));
    std::filesystem::remove("language/lang00.dat");
    EXPECT_FALSE(LoadLanguage());
    EXPECT_EQ(stringCount, 2);
    EXPECT_NE(languageText, nullptr);
}

TEST_F(LanguageTest, FreeLanguageLeavesNoImageBehind) {
    Load(Utf16({0x41, 0}));
    FreeLanguage();
    EXPECT_EQ(languageText, nullptr);
    EXPECT_EQ(GetString(0), nullptr);
    EXPECT_EQ(stringCount, 2);  // the table and the size stay
    EXPECT_EQ(languageSize, 4);
}

}  // namespace
}  // namespace brevane
