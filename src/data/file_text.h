#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brevane {

// How the bytes of a text file were written.
enum class TextEncoding { utf8, utf16le, utf16be };

// What is wrong with a text's bytes, and where: line and column counted from
// 1, the column in bytes of the text as UTF-8, as every reader of text counts.
struct TextProblem {
    int line = 0;
    int column = 0;
    std::string what;
};

// The text of a file as UTF-8, read the way every text the tool takes is
// read (the objects table, the palette and strings texts, edit scripts).
// The bytes may be UTF-8, with or without a byte-order mark (Notepad's "UTF-8
// with BOM", a spreadsheet's "CSV UTF-8"), or UTF-16, little- or big-endian,
// after its byte-order mark (the "Unicode" of Excel and of older Notepads);
// the mark is no part of the text. UTF-8 is taken as it is, bytes that are
// no UTF-8 among them, so that the reader shows them or refuses them where
// they stand; UTF-16 is converted, and a surrogate without its partner or an
// odd last byte is a problem, as is UTF-32. text views bytes, or storage
// when the text was converted.
struct DecodedText {
    TextEncoding encoding = TextEncoding::utf8;
    std::string_view text;
};
bool DecodeText(std::string_view bytes, std::string& storage, DecodedText& decoded, TextProblem& problem);

// The length of the line end at text[at]: 2 for CRLF, 1 for LF or for CR
// alone (as old Mac programs end lines), 0 for none or past the end.
std::size_t LineEndAt(std::string_view text, std::size_t at);

// The lines of a text, each without its line end; a last line with no end is
// a line, an end at the very end of the text begins none.
class TextLines {
public:
    explicit TextLines(std::string_view lines_of) : text_(lines_of) {}

    // The next line; false after the last.
    bool Next(std::string_view& line);
    // The line Next gave: its number from 1, and where it begins in the text.
    int Number() const { return number_; }
    std::size_t Begin() const { return begin_; }

private:
    std::string_view text_;
    std::size_t next_ = 0;
    std::size_t begin_ = 0;
    int number_ = 0;
};

}  // namespace brevane
