// The text of a file as other programs write it: UTF-8 with and without its
// byte-order mark, UTF-16 of either byte order after its mark, the bytes
// written here from the encodings; and lines ended by LF, CRLF or CR.
#include <gtest/gtest.h>

#include "data/file_text.h"

namespace brevane {
namespace {

// text in UTF-16 of the byte order asked, after its byte-order mark: each
// character of text (ASCII, or one code unit given as \uXXXX by the caller)
// as one code unit.
std::string Utf16(const std::u16string& text, bool little) {
    std::string bytes;
    // The mark goes through the same split into bytes as the text, so it comes out as FF FE when
    // little is true and FE FF when not; an empty text still gives these two bytes.
    for (const char16_t unit : u"\uFEFF" + text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        // The braces make a string of exactly two bytes, so a zero byte is kept: 'a' in
        // little-endian order is 61 00.
        bytes += little ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

// The bytes at the start decide the encoding: FF FE or FE FF mean UTF-16, anything else here is
// UTF-8 and is passed on unchecked but for one leading EF BB BF, which is dropped.
TEST(DecodeText, ReadsUtf8AsItIsAndUtf16AfterItsMark) {
    const struct {
        const char* name;
        std::string bytes;
        TextEncoding encoding;
        std::string text;
    } cases[] = {
        {"UTF-8", "a,b\n\xC3\xA9", TextEncoding::utf8, "a,b\n\xC3\xA9"},
        {"UTF-8 after its mark", "\xEF\xBB\xBFraise", TextEncoding::utf8, "raise"},
        {"only the first mark is none of the text", "\xEF\xBB\xBF\xEF\xBB\xBFx", TextEncoding::utf8, "\xEF\xBB\xBFx"},
        {"bytes that are no UTF-8 stay for the reader to show", "ra\xFFise", TextEncoding::utf8, "ra\xFFise"},
        {"a mark alone", "\xEF\xBB\xBF", TextEncoding::utf8, ""},
        {"nothing", "", TextEncoding::utf8, ""},
        {"UTF-16 LE", Utf16(u"0\t\u00E9\u20AC\r\n", true), TextEncoding::utf16le, "0\t\xC3\xA9\xE2\x82\xAC\r\n"},
        {"UTF-16 BE", Utf16(u"0\t\u00E9\u20AC\r\n", false), TextEncoding::utf16be, "0\t\xC3\xA9\xE2\x82\xAC\r\n"},
        {"a surrogate pair is one character", Utf16(u"\xD83C\xDF0A!", true), TextEncoding::utf16le,
         "\xF0\x9F\x8C\x8A!"},
        {"a zero unit is a zero byte, for the reader to refuse", Utf16(std::u16string(u"a\0b", 3), true),
         TextEncoding::utf16le, std::string("a\0b", 3)},
        {"a UTF-16 mark alone", Utf16(u"", false), TextEncoding::utf16be, ""},
    };
    for (const auto& c : cases) {
        // A new storage, decoded and problem for each case, so that nothing left by an earlier
        // case can make a later one pass.
        std::string storage;
        DecodedText decoded;
        TextProblem problem;
        // A refusal ends the whole test here, since decoded would then hold nothing worth
        // comparing.
        ASSERT_TRUE(DecodeText(c.bytes, storage, decoded, problem)) << c.name << ": " << problem.what;
        EXPECT_EQ(decoded.encoding, c.encoding) << c.name;
        EXPECT_EQ(decoded.text, c.text) << c.name;
    }
}

TEST(DecodeText, NamesWhereUtf16BreaksOff) {
    const struct {
        const char* name;
        // The UTF-32 texts give their length of 8, as their zero bytes would otherwise end the
        // literal. FF FE opens UTF-32 LE as well as UTF-16 LE; the two zero bytes after it tell
        // them apart. The literal with D800 is split because the "e" after it would be read as
        // another hex digit.
        std::string bytes;
        int line, column;
        std::string what;
    } cases[] = {
        {"a high surrogate alone",
         Utf16(u"ab\ncd\xD800"
               u"e",
               true),
         2, 3, "the UTF-16 code unit D800 is half of a surrogate pair, and its other half is missing"},
        {"a low surrogate first", Utf16(u"\r\n\r\n\xDC00", false), 3, 1,
         "the UTF-16 code unit DC00 is half of a surrogate pair, and its other half is missing"},
        {"a high surrogate at the end", Utf16(u"x\rab\xDBFF", true), 2, 3,
         "the UTF-16 code unit DBFF is half of a surrogate pair, and its other half is missing"},
        {"an odd last byte", Utf16(u"abc", true) + "d", 1, 4, "the UTF-16 text ends in an odd byte, half a code unit"},
        {"UTF-32 LE", std::string("\xFF\xFE\0\0a\0\0\0", 8), 1, 1, "is UTF-32 text; save it as UTF-8 or UTF-16"},
        {"UTF-32 BE", std::string("\0\0\xFE\xFF\0\0\0a", 8), 1, 1, "is UTF-32 text; save it as UTF-8 or UTF-16"},
    };
    for (const auto& c : cases) {
        std::string storage;
        DecodedText decoded;
        TextProblem problem;
        EXPECT_FALSE(DecodeText(c.bytes, storage, decoded, problem)) << c.name;
        EXPECT_EQ(problem.line, c.line) << c.name;
        EXPECT_EQ(problem.column, c.column) << c.name;
        EXPECT_EQ(problem.what, c.what) << c.name;
    }
}

// A line end closes a line and does not open another: "a\nb\n" is two lines, "\r\n" is one empty
// line, and an empty text has none.
TEST(TextLines, EndsALineAtLfCrlfOrCrAlone) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"LF", "a\nb\n", {"a", "b"}},
        {"CRLF", "a\r\nb\r\n", {"a", "b"}},
        {"CR alone, as old Mac programs end lines", "a\rb\r", {"a", "b"}},
        {"all three mixed, and empty lines between", "a\r\n\rb\n\nc", {"a", "", "b", "", "c"}},
        {"CR CR LF is an empty line after the first", "a\r\r\nb", {"a", "", "b"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"no end after the last line", "a", {"a"}},
        {"an end alone", "\r\n", {""}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        TextLines lines(c.text);
        std::vector<std::string> got;
        std::string_view line;
        while (lines.Next(line)) {
            got.emplace_back(line);
            // Number() is that of the line just returned, counted from 1, so it equals the count
            // of lines collected so far.
            EXPECT_EQ(lines.Number(), static_cast<int>(got.size())) << c.name;
            // Begin() is the line's offset in the whole text, with the line ends before it
            // counted: in "a\r\nb\r\n" the second line begins at 3.
            EXPECT_EQ(std::string_view(c.text).substr(lines.Begin(), line.size()), line) << c.name;
        }
        EXPECT_EQ(got, c.lines) << c.name;
    }
    // LineEndAt gives the length of the line end that starts at the offset: 2 for CRLF seen from
    // its CR, 1 when asked at its LF, 0 where no line end starts.
    EXPECT_EQ(LineEndAt("a\r\nb", 1), 2u);
    EXPECT_EQ(LineEndAt("a\r\nb", 2), 1u);
    EXPECT_EQ(LineEndAt("a\rb", 1), 1u);
    EXPECT_EQ(LineEndAt("a\r", 1), 1u);
    EXPECT_EQ(LineEndAt("a\r", 0), 0u);
    // An offset equal to the text's size is allowed and finds no line end.
    EXPECT_EQ(LineEndAt("a\r", 2), 0u);
}

}  // namespace
}  // namespace brevane
