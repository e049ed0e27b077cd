// The palette as 256 lines "index r g b a", written and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "exchange/palette_text.h"
#include "exchange_test_util.h"

namespace brevane {
namespace {

using test::FaultOf;

// 256 lines "n n 0 255-n n%7", with line `at` replaced by `line` when given.
std::string Lines(int count = 256, int at = -1, const std::string& line = "") {
    std::string text;
    for (int n = 0; n < count; ++n) {
        text += n == at ? line
                        : std::to_string(n) + " " + std::to_string(n) + " 0 " + std::to_string(255 - n) + " " +
                              std::to_string(n % 7);
        text += "\n";
    }
    return text;
}

TEST(PaletteText, IsOneLinePerEntryWithItsFourthByte) {
    Palette colours{};
    colours.entries[0] = {1, 2, 3, 4};
    colours.entries[255] = {255, 254, 253, 90};
    const std::string text = PaletteText(colours);
    const std::string head = "0 1 2 3 4\n1 0 0 0 0\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    // The leading newline pins 255 to the start of its line, and the closing one shows that the
    // last entry ends its line too.
    const std::string tail = "\n255 255 254 253 90\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 256);
}

TEST(ReadPaletteText, TakesTheEntriesInOrderWhateverTheSpacing) {
    // The tabs, the runs of spaces and the space at the end must not count as empty fields.
    const Palette colours = test::Must(ReadPaletteText("p.txt", Lines(256, 3, "\t3   200\t100 50  7 ")));
    EXPECT_EQ(colours.entries[0], (Colour{0, 0, 255, 0}));
    EXPECT_EQ(colours.entries[3], (Colour{200, 100, 50, 7}));
    EXPECT_EQ(colours.entries[255], (Colour{255, 0, 0, 255 % 7}));
    Palette written{};
    written.entries[9] = {9, 8, 7, 6};
    EXPECT_EQ(test::Must(ReadPaletteText("p.txt", PaletteText(written))).entries[9], (Colour{9, 8, 7, 6}));
    // Quoted as Python's csv module writes a space-separated QUOTE_ALL table.
    EXPECT_EQ(test::Must(ReadPaletteText("p.txt", Lines(256, 4, "\"4\" \"1\" \"2\" \"3\" \"0\""))).entries[4],
              (Colour{1, 2, 3, 0}));
    // UTF-16 LE after its byte-order mark, CRLF.
    std::string utf16 = "\xFF\xFE";
    for (const char c : Lines(256, 5, "5 6 7 8 9")) {
        // Lines gives only ASCII here, so each character is one UTF-16 unit: its own byte, then a
        // zero byte. The length 4 is needed because a string built from the literal alone would
        // stop at the first zero.
        utf16 += c == '\n' ? std::string("\r\0\n\0", 4) : std::string{c, '\0'};
    }
    EXPECT_EQ(test::Must(ReadPaletteText("p.txt", utf16)).entries[5], (Colour{6, 7, 8, 9}));
    EXPECT_EQ(test::Must(ReadPaletteText("p.txt", utf16)).entries[255], (Colour{255, 0, 0, 255 % 7}));
}

TEST(ReadPaletteText, NamesFileLineAndColumn) {
    // Lines and columns count from 1, so entry n belongs on line n + 1. In "3 1 2 256 0" six
    // characters come before the 256, hence 4:7. After 255 lines, each with its newline, the
    // missing entry is reported at 256:1.
    const struct {
        const char* name;
        std::string text;
        std::string fault;
    } cases[] = {
        {"nothing", "", "p.txt:1:1: entry 0 is missing (the file ends)"},
        {"a value of 256", Lines(256, 3, "3 1 2 256 0"), "p.txt:4:7: b 256 is outside 0..255"},
        {"the last entry missing", Lines(255), "p.txt:256:1: entry 255 is missing (the file ends)"},
        {"four fields", Lines(256, 9, "9 1 2 3"), "p.txt:10:1: 4 fields where 5 belong (index r g b a)"},
        {"out of order", Lines(256, 9, "10 1 2 3 4"),
         "p.txt:10:1: entry 9 is missing: entries go in order, this is 10"},
        {"one entry more", Lines(256) + "256 0 0 0 0\n",
         "p.txt:257:1: a palette holds 256 entries, 0 to 255; this is one more"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FaultOf(ReadPaletteText("p.txt", c.text)), c.fault) << c.name;
    }
}

}  // namespace
}  // namespace brevane
