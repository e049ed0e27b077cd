#include "exchange/strings_text.h"

#include <cstdio>
#include <utility>

#include "data/file_text.h"
#include "data/quoted.h"
#include "data/utf8.h"
#include "exchange/text_table.h"

namespace brevane {

namespace {

constexpr const char* kUnended = "no zero unit after the last string";
constexpr const char* kOddByte = "one more byte: 0x";

// Decodes one UTF-8 sequence at text[i], of the bytes before end, moving i
// past it; false when the bytes there are no well-formed sequence.
bool NextCodePoint(std::string_view text, std::size_t end, std::size_t& i, std::uint32_t& code) {
    const std::size_t length = Utf8Sequence(text.substr(0, end), i, code);
    i += length;
    return length != 0;
}

int HexDigit(char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

void PutUnit(std::vector<std::uint8_t>& out, std::uint32_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

// The unit that the escape after a backslash stands for, read from text[i]
// on (before end), with i moved past it; 0 when it stands for none. column,
// the backslash's, moves past the four digits of a \uXXXX.
std::uint32_t Escaped(std::string_view text, std::size_t end, std::size_t& i, int& column) {
    const char escaped = i < end ? text[i] : '\0';
    ++i;
    switch (escaped) {
        case '\\':
            return '\\';
        case 't':
            return '\t';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 'u':
            break;
        default:
            return 0;
    }
    column += 4;
    std::uint32_t value = 0;
    for (int k = 0; k < 4; ++k) {
        const int digit = i < end ? HexDigit(text[i]) : -1;
        if (digit < 0) {
            return 0;
        }
        value = value * 16 + static_cast<std::uint32_t>(digit);
        ++i;
    }
    return value;
}

// The language file a strings text makes, taken a line at a time.
class StringsReader {
public:
    StringsReader(const std::string& file, std::string_view text) : file_(file), text_(text) {}

    // A line that holds something, starting at text[start]: a string's line,
    // or one of the two lines that may come after the last.
    Expected<void, std::string> Line(int line, std::size_t start, std::string_view whole) {
        if (odd_) {
            return Fault(line, 1, "nothing may follow the line \"one more byte\"");
        }
        if (whole == kUnended) {
            return Unended(line);
        }
        if (whole.rfind(kOddByte, 0) == 0) {
            return OddByte(line, whole);
        }
        if (unended_) {
            return Fault(line, 1, "no string may follow the line \"no zero unit ...\"");
        }
        return String(line, start, whole);
    }

    std::size_t Count() const { return count_; }
    std::vector<std::uint8_t> TakeBytes() { return std::move(bytes_); }

private:
    Unexpected<std::string> Fault(int line, int column, const std::string& what) const {
        return Unexpected(TextFault(file_, line, column, what));
    }

    // "no zero unit after the last string": the last string's zero unit goes.
    Expected<void, std::string> Unended(int line) {
        if (unended_ || count_ == 0 || bytes_.size() - 2 == last_start_) {
            return Fault(line, 1,
                         unended_ || count_ == 0 ? "\"no zero unit\" belongs once, after the last string"
                                                 : "an empty last string cannot go without its zero unit");
        }
        bytes_.resize(bytes_.size() - 2);
        unended_ = true;
        return {};
    }

    // "one more byte: 0xNN": the odd last byte of the file.
    Expected<void, std::string> OddByte(int line, std::string_view whole) {
        const std::string_view digits = whole.substr(std::string_view(kOddByte).size());
        if (digits.size() != 2 || HexDigit(digits[0]) < 0 || HexDigit(digits[1]) < 0) {
            return Fault(line, static_cast<int>(std::string_view(kOddByte).size()) + 1,
                         "the last byte is two hex digits, not " + Quoted(digits));
        }
        bytes_.push_back(static_cast<std::uint8_t>(HexDigit(digits[0]) * 16 + HexDigit(digits[1])));
        odd_ = true;
        return {};
    }

    // "N<TAB>text": string N, next in order, its units and its zero unit.
    Expected<void, std::string> String(int line, std::size_t start, std::string_view whole) {
        const std::size_t end = start + whole.size();
        std::size_t i = start;
        while (i < end && text_[i] >= '0' && text_[i] <= '9') {
            ++i;
        }
        const std::string number(text_.substr(start, i - start));
        if (number.empty() || i == end || text_[i] != '\t') {
            return Fault(line, static_cast<int>(i - start + 1),
                         "a line is the string's number, a tab, then its text; this is " + Quoted(whole));
        }
        if (number != std::to_string(count_)) {
            return Fault(line, 1,
                         "string " + std::to_string(count_) + " belongs here: strings go in order from 0, this is " +
                             Quoted(number));
        }
        ++i;
        last_start_ = bytes_.size();
        if (Expected<void, std::string> units = Units(line, i, end, static_cast<int>(i - start) + 1); !units) {
            return units;
        }
        PutUnit(bytes_, 0);
        ++count_;
        return {};
    }

    // The units of a string's text, text[i] to end, its first character at
    // column (counted in characters).
    Expected<void, std::string> Units(int line, std::size_t i, std::size_t end, int column) {
        while (i < end) {
            std::uint32_t code = 0;
            if (!NextCodePoint(text_, end, i, code)) {
                return Fault(line, column, "is not UTF-8 text");
            }
            if (code == '\\') {
                const std::uint32_t unit = Escaped(text_, end, i, column);
                if (unit == 0) {
                    return Fault(line, column,
                                 "a backslash begins \\\\, \\t, \\n, \\r or \\uXXXX (a code unit other "
                                 "than 0000); write \\\\ for a backslash");
                }
                PutUnit(bytes_, unit);  // as written: an escaped unit is one unit, whatever it is
                column += 2;
                continue;
            }
            if (code == 0) {
                return Fault(line, column, "a string cannot hold the zero character");
            }
            if (code >= 0x10000) {
                PutUnit(bytes_, 0xD800 + ((code - 0x10000) >> 10));
                PutUnit(bytes_, 0xDC00 + ((code - 0x10000) & 0x3FF));
            } else {
                PutUnit(bytes_, code);
            }
            ++column;
        }
        return {};
    }

    const std::string& file_;
    std::string_view text_;
    std::vector<std::uint8_t> bytes_;
    std::size_t count_ = 0;
    bool unended_ = false;
    bool odd_ = false;
    std::size_t last_start_ = 0;  // where the last string's units begin in bytes_
};

}  // namespace

StringsTextFacts WriteStringsText(const std::vector<std::uint8_t>& file, std::ostream& out) {
    StringsTextFacts facts;
    const std::size_t units = file.size() / 2;
    const auto unit = [&](std::size_t i) { return static_cast<std::uint32_t>(file[2 * i] | file[2 * i + 1] << 8); };
    std::string line;
    bool open = false;  // a string has begun and its zero unit is not yet read
    for (std::size_t i = 0; i < units; ++i) {
        if (!open) {
            line = std::to_string(facts.strings) + "\t";
            open = true;
        }
        std::uint32_t code = unit(i);
        if (code == 0) {
            out << line << '\n';
            ++facts.strings;
            open = false;
            continue;
        }
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
            ++i;
        }
        char escape[8];
        switch (code) {
            case '\\':
                line += "\\\\";
                break;
            case '\t':
                line += "\\t";
                break;
            case '\n':
                line += "\\n";
                break;
            case '\r':
                line += "\\r";
                break;
            default:
                if (code >= 0xD800 && code <= 0xDFFF) {
                    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(code));
                    line += escape;
                } else {
                    AppendUtf8(line, code);
                }
        }
    }
    if (open) {
        out << line << '\n' << kUnended << '\n';
        ++facts.strings;
    }
    if (file.size() % 2 != 0) {
        char last[8];
        std::snprintf(last, sizeof last, "%02X", static_cast<unsigned>(file.back()));
        out << kOddByte << last << '\n';
    }
    return facts;
}

Expected<std::vector<std::uint8_t>, std::string> ReadStringsText(const std::string& file,
                                                                 std::string_view bytes_of_text, std::size_t* strings) {
    std::string storage;
    DecodedText decoded;
    TextProblem problem;
    if (!DecodeText(bytes_of_text, storage, decoded, problem)) {
        return Unexpected(TextFault(file, problem.line, problem.column, problem.what));
    }
    StringsReader reader(file, decoded.text);
    TextLines lines(decoded.text);
    std::string_view whole;
    while (lines.Next(whole)) {
        if (whole.empty()) {
            continue;  // an empty line holds no string
        }
        if (Expected<void, std::string> read = reader.Line(lines.Number(), lines.Begin(), whole); !read) {
            return Unexpected(std::move(read).error());
        }
    }
    if (strings != nullptr) {
        *strings = reader.Count();
    }
    return reader.TakeBytes();
}

}  // namespace brevane
