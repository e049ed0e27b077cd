// UTF-8 as every text the tool reads and writes takes it: the well-formed
// sequences of the Unicode standard and nothing else.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/utf8.h"

namespace brevane {
namespace {

TEST(Utf8Sequence, TakesWellFormedSequencesAndNothingElse) {
    const struct {
        const char* name;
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
        {"a surrogate", "\xED\xA0\x80", 0, 0},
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
        if (c.length != 0) {
            EXPECT_EQ(code, c.code) << c.name;
        }
    }
}

TEST(Utf8Sequence, ReadsOnlyUpToTheEndOfTheViewGiven) {
    const std::string text = "x\xE2\x82\xAC";
    std::uint32_t code = 0;
    EXPECT_EQ(Utf8Sequence(std::string_view(text).substr(0, 3), 1, code), 0u);
    EXPECT_EQ(Utf8Sequence(text, 1, code), 3u);
}

TEST(AppendUtf8, WritesEachLengthOfSequence) {
    std::string out;
    for (const std::uint32_t code : {0x41u, 0xE9u, 0x20ACu, 0x1D11Eu, 0x10FFFFu}) {
        AppendUtf8(out, code);
    }
    EXPECT_EQ(out, "A\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E\xF4\x8F\xBF\xBF");
}

}  // namespace
}  // namespace brevane
