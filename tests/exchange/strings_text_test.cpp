// The strings as lines "N<TAB>text" in UTF-8, read back into code units.
#include <gtest/gtest.h>

#include <functional>

#include "exchange/strings_text.h"
#include "exchange_test_util.h"

namespace brevane {
namespace {

using test::FaultOf;

// The language file of these strings: each string's code units, little-endian,
// then its zero unit.
test::Bytes LanguageFile(const std::vector<std::u16string>& strings) {
    test::Bytes file;
    for (const std::u16string& text : strings) {
        // The zero is appended to the text so that the same loop writes it as a unit; an empty
        // string still passes through once.
        for (const char16_t unit : text + u'\0') {
            // The cast keeps the low eight bits, so the unit D83C is written as 3C, then D8.
            file.push_back(static_cast<std::uint8_t>(unit));
            file.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
    }
    return file;
}

TEST(ReadStringsText, TakesEachLinesTextAsCodeUnits) {
    const struct {
        const char* name;
        std::string text;
        // In the order of their numbers, since a string's number is its index. The four UTF-8
        // bytes F0 9F 8C 8A are U+1F30A, which takes two code units, D83C and DF0A.
        std::vector<std::u16string> strings;
    } cases[] = {
        {"plain", "0\tplain\n1\tWater\n", {u"plain", u"Water"}},
        {"an empty string", "0\t\n1\tx\n", {u"", u"x"}},
        {"the four escapes", "0\ta\\\\b\\tc\\nd\\re\n", {u"a\\b\tc\nd\re"}},
        {"two, three and four bytes of UTF-8",
         "0\tcaf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\x8A\n",
         {std::u16string(u"caf\u00E9 \u20AC ") + char16_t(0xD83C) + char16_t(0xDF0A)}},
        {"spaces are text", "0\t  two  \n", {u"  two  "}},
        {"empty lines hold no string", "\n0\ta\n\n1\tb", {u"a", u"b"}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test::Must(ReadStringsText("s.txt", c.text)), LanguageFile(c.strings)) << c.name;
    }
}

TEST(ReadStringsText, TakesTheTextInEveryEncodingAndLineEnd) {
    // What all the encodings below must give. The last string is empty, so its line "2<TAB>" still
    // has to add a zero unit.
    const test::Bytes file = LanguageFile({u"Water", u"caf\u00E9", u""});
    const std::string lines[] = {"0\tWater", "1\tcaf\xE9", "2\t"};  // the second in Latin-1, for UTF-16
    // Puts the line end after each line, the last included. Latin-1 bytes equal their code points,
    // so E9 stands for U+00E9 when the text goes on to UTF-16.
    const auto text = [&](const std::string& end, bool utf8) {
        std::string joined;
        for (const std::string& line : lines) {
            // The swap to UTF-8 looks at a line's last byte only and puts in the whole second
            // line. Another line with a byte above 7F would need its own replacement. back() needs
            // a line that is not empty, which all three are.
            joined += (utf8 && line.back() == '\xE9' ? std::string("1\tcaf\xC3\xA9") : line) + end;
        }
        return joined;
    };
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"CR alone", text("\r", true)},
        {"UTF-8 with a byte-order mark and CRLF", "\xEF\xBB\xBF" + text("\r\n", true)},
        {"UTF-16 LE and CRLF, as Notepad saves \"Unicode\"", test::Utf16(text("\r\n", false), true)},
        {"UTF-16 BE", test::Utf16(text("\n", false), false)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test::Must(ReadStringsText("s.txt", c.text)), file) << c.name;
    }
}

TEST(ReadStringsText, NamesFileLineAndColumn) {
    const struct {
        const char* name;
        // The case with a zero character passes its length, 6, because a string made from the
        // literal alone would stop at the zero.
        std::string text;
        // Lines and columns count from 1. Bad UTF-8 is named at the byte where the sequence
        // begins: in "0<TAB>x" and then E2 82, that is column 4, not the line end that cuts it
        // short.
        std::string fault;
    } cases[] = {
        {"no tab", "0 no tab\n",
         "s.txt:1:2: a line is the string's number, a tab, then its text; this is \"0 no tab\""},
        {"no number", "\tx\n", "s.txt:1:1: a line is the string's number, a tab, then its text; this is \"\\tx\""},
        {"a number only", "0\n", "s.txt:1:2: a line is the string's number, a tab, then its text; this is \"0\""},
        {"a string skipped", "0\ta\n1\tb\n3\tc\n",
         "s.txt:3:1: string 2 belongs here: strings go in order from 0, this is \"3\""},
        {"a leading zero", "00\ta\n", "s.txt:1:1: string 0 belongs here: strings go in order from 0, this is \"00\""},
        {"an unknown escape", "0\tbad \\q escape\n",
         "s.txt:1:7: a backslash begins \\\\, \\t, \\n, \\r or \\uXXXX (a code unit other than 0000); write \\\\ for a "
         "backslash"},
        {"a backslash at the end", "0\tend\\\n",
         "s.txt:1:6: a backslash begins \\\\, \\t, \\n, \\r or \\uXXXX (a code unit other than 0000); write \\\\ for a "
         "backslash"},
        {"a byte that is no UTF-8", "0\tab\xFF\n", "s.txt:1:5: is not UTF-8 text"},
        {"an overlong form", "0\t\xC0\x80\n", "s.txt:1:3: is not UTF-8 text"},
        {"a surrogate in UTF-8", "0\t\xED\xA0\x80\n", "s.txt:1:3: is not UTF-8 text"},
        {"a sequence cut short", "0\tx\xE2\x82\n", "s.txt:1:4: is not UTF-8 text"},
        {"the zero character", std::string("0\tx\0y\n", 6), "s.txt:1:4: a string cannot hold the zero character"},
    };
    for (const auto& c : cases) {
        // A text that is read without complaint gives "no fault" here, so it fails the comparison
        // too.
        EXPECT_EQ(FaultOf(ReadStringsText("s.txt", c.text)), c.fault) << c.name;
    }
}

}  // namespace
}  // namespace brevane
