/*
 * Splits a text table into rows of fields that remember where they stood, and checks such fields,
 * so that a fault can name its line and column. SplitTable decodes the bytes and drives one
 * TableReader, trying SkipBlankLine before each Row; the reader's methods share a single position
 * that only moves forward. ExpectFields and FieldNumber are for the rows that come back, and
 * TextFault gives the faults their common form.
 */
#include "exchange/text_table.h"

#include <charconv>
#include <utility>

#include "data/file_text.h"
#include "data/quoted.h"

namespace brevane {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads a decoded text a row at a time, keeping the line and column it is at.
class TableReader {
public:
    TableReader(const std::string& file_name, std::string_view table, char separator_char)
        : file_(file_name), text_(table), separator_(separator_char) {}

    bool AtEnd() const { return at_ >= text_.size(); }

    // Passes over a line that holds nothing but blanks; false when the line
    // holds something.
    bool SkipBlankLine() {
        // Looks ahead with k and moves at_ only once the line proves blank, so otherwise Row
        // starts from the line's beginning with its columns right.
        std::size_t k = at_;
        while (k < text_.size() && IsBlank(text_[k])) {
            ++k;
        }
        if (k < text_.size() && LineEndAt(text_, k) == 0) {
            return false;
        }
        at_ = k;
        EndLine(LineEndAt(text_, at_));
        return true;
    }

    // Reads one row from at_ and ends past its line end. With a comma, empty fields count: "a,,b"
    // has three and "a," has two. With a space, a run of blanks is one separator and blanks at the
    // end add no field.
    Expected<TextRow, std::string> Row(std::size_t most_fields) {
        // The line is noted now because a quoted field can carry the row over several lines.
        TextRow row{line_, {}};
        for (;;) {
            SkipBlanks();
            // The last field allowed takes the rest of the line, separators and quotes included:
            // with most_fields 2, "7, a, b" gives "7" and "a, b".
            if (row.fields.size() + 1 >= most_fields) {
                row.fields.push_back(Rest());
                break;
            }
            // A quote has meaning only at the start of a field; later in a plain field it is an
            // ordinary character.
            if (at_ < text_.size() && text_[at_] == '"') {
                Expected<TextField, std::string> quoted = QuotedField();
                if (!quoted) {
                    return Unexpected(std::move(quoted).error());
                }
                row.fields.push_back(*std::move(quoted));
            } else {
                row.fields.push_back(Plain());
            }
            if (separator_ == ' ') {
                SkipBlanks();
            }
            if (AtRowEnd()) {
                break;
            }
            if (separator_ != ' ') {
                ++at_;  // the separator
            }
        }
        EndLine(LineEndAt(text_, at_));
        return row;
    }

private:
    // Counted from 1 in bytes of the decoded text, not in characters.
    int Column() const { return static_cast<int>(at_ - line_start_) + 1; }
    bool AtRowEnd() const { return at_ >= text_.size() || LineEndAt(text_, at_) > 0; }
    bool EndsField(char c) const { return separator_ == ' ' ? IsBlank(c) : c == separator_; }

    // at_ must move first, since the next line starts where it then stands. Every line end has to
    // pass through here, or later faults would name the wrong line.
    void EndLine(std::size_t length) {
        at_ += length;
        ++line_;
        line_start_ = at_;
    }

    void SkipBlanks() {
        while (at_ < text_.size() && IsBlank(text_[at_])) {
            ++at_;
        }
    }

    // Drops blanks at the end of a field that runs from start to at_. Those in front were passed
    // over before start was taken, so column is that of the first character kept.
    TextField Trimmed(std::size_t start, int column) const {
        std::size_t end = at_;
        while (end > start && IsBlank(text_[end - 1])) {
            --end;
        }
        return {std::string(text_.substr(start, end - start)), line_, column};
    }

    TextField Plain() {
        const std::size_t start = at_;
        const int column = Column();
        while (!AtRowEnd() && !EndsField(text_[at_])) {
            ++at_;
        }
        return Trimmed(start, column);
    }

    TextField Rest() {
        const std::size_t start = at_;
        const int column = Column();
        while (!AtRowEnd()) {
            ++at_;
        }
        return Trimmed(start, column);
    }

    Expected<TextField, std::string> QuotedField() {
        // Keeps the place of the opening quote, which may be lines behind by the time a missing
        // closing quote is noticed.
        TextField field{"", line_, Column()};
        ++at_;  // the opening quote
        for (;;) {
            if (at_ >= text_.size()) {
                return Unexpected(TextFault(file_, field.line, field.column,
                                            "the quoted field that begins here has no closing quote"));
            }
            const std::size_t line_end = LineEndAt(text_, at_);
            // A line end inside quotes belongs to the field and is kept as it is written, while
            // the line count still advances.
            if (line_end > 0) {
                field.text += text_.substr(at_, line_end);
                EndLine(line_end);
            } else if (text_[at_] != '"') {
                // A doubled quote stands for one, so "say ""hi""" reads as say "hi". Blanks inside
                // the quotes are kept, as Trimmed is not used here.
                field.text += text_[at_++];
            } else if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                field.text += '"';
                at_ += 2;
            } else {
                ++at_;  // the closing quote
                break;
            }
        }
        const std::size_t after = at_;
        SkipBlanks();
        // After the closing quote must come a blank when fields are parted by spaces, or else the
        // separator, with blanks allowed before it; the end of the row will also do. With a comma,
        // "a" ,b passes and "a"b is a fault at the b.
        const bool apart = separator_ == ' ' ? at_ > after : at_ < text_.size() && text_[at_] == separator_;
        if (!apart && !AtRowEnd()) {
            const std::size_t start = at_;
            const int column = Column();
            while (!AtRowEnd() && !EndsField(text_[at_])) {
                ++at_;
            }
            return Unexpected(TextFault(file_, line_, column,
                                        "a quoted field ends at its closing quote, and " +
                                            Quoted(text_.substr(start, at_ - start), 20) +
                                            " follows it (a quote inside a quoted field is written \"\")"));
        }
        return field;
    }

    const std::string& file_;
    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
    std::size_t line_start_ = 0;
    int line_ = 1;
};

}  // namespace

Expected<std::vector<TextRow>, std::string> SplitTable(const std::string& file, std::string_view bytes, char separator,
                                                       std::size_t most_rows, std::size_t most_fields) {
    // Declared here to last as long as the reader, which works on a view of the decoded text. The
    // fields hold copies, so the rows can outlive both.
    std::string storage;
    DecodedText decoded;
    TextProblem problem;
    if (!DecodeText(bytes, storage, decoded, problem)) {
        return Unexpected(TextFault(file, problem.line, problem.column, problem.what));
    }
    std::vector<TextRow> rows;
    TableReader reader(file, decoded.text, separator);
    // Blank lines do not count towards most_rows. Rows past that number are not split, so a
    // quoting fault in them goes unreported.
    while (!reader.AtEnd() && rows.size() < most_rows) {
        if (reader.SkipBlankLine()) {
            continue;
        }
        Expected<TextRow, std::string> row = reader.Row(most_fields);
        if (!row) {
            return Unexpected(std::move(row).error());
        }
        rows.push_back(*std::move(row));
    }
    return rows;
}

std::string TextFault(const std::string& file, int line, int column, const std::string& what) {
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what;
}

Expected<int, std::string> FieldNumber(const std::string& file, const TextField& field, const std::string& what,
                                       int lowest, int highest) {
    long long value = 0;
    const char* first = field.text.data();
    const char* last = first + field.text.size();
    // from_chars takes a minus sign but no plus sign or leading space, and stops at the first
    // character that does not fit; end != last is what refuses "12x".
    const auto [end, error] = std::from_chars(first, last, value);
    if (field.text.empty() || error == std::errc::invalid_argument || end != last) {
        return Unexpected(
            TextFault(file, field.line, field.column, what + " must be a whole number, not " + Quoted(field.text)));
    }
    // A number too big for long long leaves value at 0, which could lie within the bounds, so the
    // error code must be tested too. Past this point value is between two ints and the cast loses
    // nothing.
    if (error == std::errc::result_out_of_range || value < lowest || value > highest) {
        return Unexpected(TextFault(file, field.line, field.column,
                                    what + " " + (field.text.size() <= 20 ? field.text : Quoted(field.text, 20)) +
                                        " is outside " + std::to_string(lowest) + ".." + std::to_string(highest)));
    }
    return static_cast<int>(value);
}

Expected<void, std::string> ExpectFields(const std::string& file, const TextRow& row, std::size_t count,
                                         const std::string& layout) {
    if (row.fields.size() > count) {
        // Entry count is the first field too many, and the fault points at it. It can exist only
        // if SplitTable was given a most_fields above count; otherwise the extra text is part of
        // the last field.
        return Unexpected(TextFault(file, row.line, row.fields[count].column,
                                    "more than the " + std::to_string(count) + " fields of a line (" + layout + ")"));
    }
    if (row.fields.size() < count) {
        return Unexpected(TextFault(
            file, row.line, 1,
            std::to_string(row.fields.size()) + " fields where " + std::to_string(count) + " belong (" + layout + ")"));
    }
    return {};
}

}  // namespace brevane
