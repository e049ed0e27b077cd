#pragma once

#include <string>
#include <vector>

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

// Splits text into lines at '\n' (a '\r' before it is dropped: CRLF ends a
// line as LF does), after a leading UTF-8 byte-order mark, and each line
// into fields: at every separator, or at runs of spaces and tabs when the
// separator is ' '. Spaces and tabs around a field are not part of it. Lines
// that hold nothing but spaces are left out. Splitting stops after most_rows
// rows, and a line's fields after most_fields, the rest of the line being its
// last field: enough to tell that there are too many, and memory in
// proportion to the table expected, whatever the text.
std::vector<TextRow> SplitTable(const std::string& text, char separator, std::size_t most_rows,
                                std::size_t most_fields);

// The message of a FormatError for a fault in a text file: "FILE:LINE:COLUMN: what".
std::string TextFault(const std::string& file, int line, int column, const std::string& what);

// The whole number in field, which must lie in lowest..highest; throws a
// FormatError naming file, line and column with what (say "owner") otherwise.
int FieldNumber(const std::string& file, const TextField& field, const std::string& what, int lowest, int highest);

// Throws unless row has exactly count fields.
void ExpectFields(const std::string& file, const TextRow& row, std::size_t count, const std::string& layout);

}  // namespace brevane
