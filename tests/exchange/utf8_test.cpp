// UTF-8 as every text the tool reads and writes takes it: the well-formed
// sequences of the Unicode standard and nothing else.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/utf8.h"

namespace brevane {
namespace {

// Each row pairs bytes with the length Utf8Sequence must return and the code point it must store.
// A length of 0 is a refusal.
TEST(Utf8Sequence, TakesWellFormedSequencesAndNothingElse) {
    const struct {
        const char* name;
        // Made from a literal, so a row stops at its first NUL. The row for a missing continuation
        // splits its literal because A is a hex digit and would otherwise be read as part of \xC3.
        std::string bytes;
        std::size_t length;
        std::uint32_t code;
    } cases[] = {
        {"ASCII", "A!", 1, 0x41},
        {"two bytes", "\xC3\xA9", 2, 0xE9},
        {"three bytes", "\xE2\x82\xAC", 3, 0x20AC},
        {"four bytes", "\xF0\x9D\x84\x9E", 4, 0x1D11E},
        {"the last code point", "\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
        {"a stray continuation byte", "\x80", 0, 0},
        {"an overlong slash", "\xC0\xAF", 0, 0},
        {"an overlong three-byte form", "\xE0\x80\xAF", 0, 0},
        // Each length's floor, taken, and the value below it in that length, refused.
        {"the least of two bytes, U+0080", "\xC2\x80", 2, 0x80},
        {"U+007F in two bytes", "\xC1\xBF", 0, 0},
        {"the least of three bytes, U+0800", "\xE0\xA0\x80", 3, 0x800},
        {"U+07FF in three bytes", "\xE0\x9F\xBF", 0, 0},
        {"the least of four bytes, U+10000", "\xF0\x90\x80\x80", 4, 0x10000},
        {"U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", 0, 0},
        {"a surrogate", "\xED\xA0\x80", 0, 0},
        {"U+D7FF, just below the surrogates", "\xED\x9F\xBF", 3, 0xD7FF},
        {"the last surrogate", "\xED\xBF\xBF", 0, 0},
        {"U+E000, just above them", "\xEE\x80\x80", 3, 0xE000},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"cut short by the end", "\xE2\x82", 0, 0},
        {"a continuation missing",
         "\xC3"
         "A",
         0, 0},
        {"a lead byte no sequence has", "\xF8\x88\x80\x80\x80", 0, 0},
    };
    for (const auto& c : cases) {
        std::uint32_t code = 0;
        EXPECT_EQ(Utf8Sequence(c.bytes, 0, code), c.length) << c.name;
        // What a refusal leaves in code is not checked, so the code of those rows has no meaning.
        if (c.length != 0) {
            EXPECT_EQ(code, c.code) << c.name;
        }
    }
}

TEST(Utf8Sequence, ReadsOnlyUpToTheEndOfTheViewGiven) {
    const std::string text = "x\xE2\x82\xAC";
    std::uint32_t code = 0;
    // The view ends after E2 82. The AC that would complete U+20AC lies just behind it in memory,
    // so a reader that looked past the view would return 3 here.
    EXPECT_EQ(Utf8Sequence(std::string_view(text).substr(0, 3), 1, code), 0u);
    EXPECT_EQ(Utf8Sequence(text, 1, code), 3u);
}

TEST(AppendUtf8, WritesEachLengthOfSequence) {
    std::string out;
    for (const std::uint32_t code : {0x41u, 0xE9u, 0x20ACu, 0x1D11Eu, 0x10FFFFu}) {
        // Every call appends to the same string, so it must keep what is there: 1 + 2 + 3 + 4 + 4
        // = 14 bytes at the end.
        AppendUtf8(out, code);
    }
    EXPECT_EQ(out, "A\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E\xF4\x8F\xBF\xBF");
}

}  // namespace
}  // namespace brevane
