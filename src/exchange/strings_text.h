#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "data/expected.h"

namespace brevane {

// A language file as text, and back to the very same bytes. Every language
// file the viewer takes (any bytes) has a text, and every text strings
// prints is taken back:
//
//   N<TAB>text     string N (0, 1, 2 ... in order): the code units before
//                  the zero unit that ends it, in UTF-8, with \\, \t, \n and
//                  \r for backslash, tab, newline and carriage return, and
//                  \uXXXX (four hex digits) for a unit UTF-8 cannot carry,
//                  a surrogate without its partner;
//   no zero unit after the last string
//                  the file's last units have no zero unit after them;
//   one more byte: 0xNN
//                  the file's length is odd, and this is its last byte.
//
// The two last lines come after every string line, in that order. The text
// is read as every text the tool reads is (data/file_text.h: UTF-8 or
// UTF-16, a byte-order mark passed over, lines ended by LF, CRLF or CR), and
// blank lines are passed over.
// Strings past the 5000 the viewer indexes are written as the others.
struct StringsTextFacts {
    std::size_t strings = 0;  // string lines
};
StringsTextFacts WriteStringsText(const std::vector<std::uint8_t>& file, std::ostream& out);

// The language file a text gives, or the first fault naming file, line and
// column. strings, when given, is set to the number of strings read.
Expected<std::vector<std::uint8_t>, std::string> ReadStringsText(const std::string& file,
                                                                 std::string_view bytes_of_text,
                                                                 std::size_t* strings = nullptr);

// How many strings the viewer's table indexes; the rest are in the file but
// cannot be fetched by it.
constexpr std::size_t kIndexedStrings = 5000;

}  // namespace brevane
