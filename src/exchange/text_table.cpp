#include "exchange/text_table.h"

#include <charconv>

#include "exchange/format_error.h"
#include "exchange/quoted.h"

namespace brevane {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<TextRow> SplitTable(const std::string& text, char separator, std::size_t most_rows,
                                std::size_t most_fields) {
    std::vector<TextRow> rows;
    // A byte-order mark, as spreadsheets put before "CSV UTF-8", is no text.
    std::size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    for (int line = 1; start < text.size() && rows.size() < most_rows; ++line) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::size_t stop = end > start && text[end - 1] == '\r' ? end - 1 : end;
        TextRow row{line, {}};
        std::size_t i = start;
        bool any = false;
        for (std::size_t k = start; k < stop; ++k) {
            any = any || !IsBlank(text[k]);
        }
        while (any) {
            while (i < stop && IsBlank(text[i])) {
                ++i;
            }
            std::size_t field_end = i;
            if (row.fields.size() + 1 >= most_fields) {
                field_end = stop;  // the rest of the line
            } else if (separator == ' ') {
                while (field_end < stop && !IsBlank(text[field_end])) {
                    ++field_end;
                }
            } else {
                while (field_end < stop && text[field_end] != separator) {
                    ++field_end;
                }
            }
            std::size_t trimmed = field_end;
            while (trimmed > i && IsBlank(text[trimmed - 1])) {
                --trimmed;
            }
            row.fields.push_back({text.substr(i, trimmed - i), line, static_cast<int>(i - start + 1)});
            if (separator == ' ') {
                while (field_end < stop && IsBlank(text[field_end])) {
                    ++field_end;
                }
                if (field_end >= stop) {
                    break;
                }
                i = field_end;
            } else {
                if (field_end >= stop) {
                    break;
                }
                i = field_end + 1;
            }
        }
        if (any) {
            rows.push_back(std::move(row));
        }
        start = end + 1;
    }
    return rows;
}

std::string TextFault(const std::string& file, int line, int column, const std::string& what) {
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what;
}

int FieldNumber(const std::string& file, const TextField& field, const std::string& what, int lowest, int highest) {
    long long value = 0;
    const char* first = field.text.data();
    const char* last = first + field.text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (field.text.empty() || error == std::errc::invalid_argument || end != last) {
        throw FormatError(
            TextFault(file, field.line, field.column, what + " must be a whole number, not " + Quoted(field.text)));
    }
    if (error == std::errc::result_out_of_range || value < lowest || value > highest) {
        throw FormatError(TextFault(file, field.line, field.column,
                                    what + " " + (field.text.size() <= 20 ? field.text : Quoted(field.text, 20)) +
                                        " is outside " + std::to_string(lowest) + ".." + std::to_string(highest)));
    }
    return static_cast<int>(value);
}

void ExpectFields(const std::string& file, const TextRow& row, std::size_t count, const std::string& layout) {
    if (row.fields.size() > count) {
        throw FormatError(TextFault(file, row.line, row.fields[count].column,
                                    "more than the " + std::to_string(count) + " fields of a line (" + layout + ")"));
    }
    if (row.fields.size() < count) {
        throw FormatError(TextFault(
            file, row.line, 1,
            std::to_string(row.fields.size()) + " fields where " + std::to_string(count) + " belong (" + layout + ")"));
    }
}

}  // namespace brevane
