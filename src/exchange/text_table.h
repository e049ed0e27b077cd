#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/expected.h"

namespace brevane {

// One field of a line of text, with where it stands (both counted from 1).
struct TextField {
    std::string text;
    int line = 0;
    int column = 0;
};

// A line of text that holds something, split into its fields.
struct TextRow {
    int line = 0;
    std::vector<TextField> fields;
};

// Splits a file's text into rows and each row into fields: at every
// separator, or at runs of spaces and tabs when the separator is ' '. The
// bytes are decoded as every text the tool reads is (data/file_text.h:
// UTF-8 or UTF-16, a byte-order mark passed over), and a row ends at LF, CRLF
// or CR. A field may be quoted as RFC 4180 has it (as spreadsheets and
// Python's csv module write "quote all"): in double quotes, a doubled quote
// inside standing for one, separators and line ends inside being part of it.
// Spaces and tabs around a field are not part of it. Lines that hold nothing
// but spaces are left out. Splitting stops after most_rows rows, and a row's
// fields after most_fields, the rest of the line being its last field:
// enough to tell that there are too many, and memory in proportion to the
// table expected, whatever the text. The rows, or the fault naming file,
// line and column for bytes that are no text and for a quoted field that
// does not end or that something other than a separator follows.
Expected<std::vector<TextRow>, std::string> SplitTable(const std::string& file, std::string_view bytes, char separator,
                                                       std::size_t most_rows, std::size_t most_fields);

// The words of a fault in a text file: "FILE:LINE:COLUMN: what".
std::string TextFault(const std::string& file, int line, int column, const std::string& what);

// The whole number in field, which must lie in lowest..highest; else the
// fault naming file, line and column with what (say "owner").
Expected<int, std::string> FieldNumber(const std::string& file, const TextField& field, const std::string& what,
                                       int lowest, int highest);

// Done when row has exactly count fields; else the fault.
Expected<void, std::string> ExpectFields(const std::string& file, const TextRow& row, std::size_t count,
                                         const std::string& layout);

}  // namespace brevane
