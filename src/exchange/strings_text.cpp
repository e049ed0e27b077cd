#include "exchange/strings_text.h"

#include <cstdio>

#include "data/file_text.h"
#include "data/quoted.h"
#include "data/utf8.h"
#include "exchange/format_error.h"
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

std::vector<std::uint8_t> ReadStringsText(const std::string& file, std::string_view bytes_of_text,
                                          std::size_t* strings) {
    std::vector<std::uint8_t> bytes;
    std::size_t count = 0;
    bool unended = false;
    bool odd = false;
    std::size_t last_start = 0;  // where the last string's units begin in bytes
    std::string storage;
    DecodedText decoded;
    TextProblem problem;
    if (!DecodeText(bytes_of_text, storage, decoded, problem)) {
        throw FormatError(TextFault(file, problem.line, problem.column, problem.what));
    }
    const std::string_view text = decoded.text;
    TextLines lines(text);
    std::string_view whole;
    while (lines.Next(whole)) {
        if (whole.empty()) {
            continue;  // an empty line holds no string
        }
        const int line = lines.Number();
        const std::size_t start = lines.Begin();
        const std::size_t end = start + whole.size();
        if (odd) {
            throw FormatError(TextFault(file, line, 1, "nothing may follow the line \"one more byte\""));
        }
        if (whole == kUnended) {
            if (unended || count == 0 || bytes.size() - 2 == last_start) {
                throw FormatError(TextFault(file, line, 1,
                                            unended || count == 0
                                                ? "\"no zero unit\" belongs once, after the last string"
                                                : "an empty last string cannot go without its zero unit"));
            }
            bytes.resize(bytes.size() - 2);
            unended = true;
            continue;
        }
        if (whole.rfind(kOddByte, 0) == 0) {
            const std::string_view digits = whole.substr(std::string_view(kOddByte).size());
            if (digits.size() != 2 || HexDigit(digits[0]) < 0 || HexDigit(digits[1]) < 0) {
                throw FormatError(TextFault(file, line, static_cast<int>(std::string_view(kOddByte).size()) + 1,
                                            "the last byte is two hex digits, not " + Quoted(digits)));
            }
            bytes.push_back(static_cast<std::uint8_t>(HexDigit(digits[0]) * 16 + HexDigit(digits[1])));
            odd = true;
            continue;
        }
        if (unended) {
            throw FormatError(TextFault(file, line, 1, "no string may follow the line \"no zero unit ...\""));
        }
        std::size_t i = start;
        while (i < end && text[i] >= '0' && text[i] <= '9') {
            ++i;
        }
        const std::string number(text.substr(start, i - start));
        if (number.empty() || i == end || text[i] != '\t') {
            throw FormatError(
                TextFault(file, line, static_cast<int>(i - start + 1),
                          "a line is the string's number, a tab, then its text; this is " + Quoted(whole)));
        }
        if (number != std::to_string(count)) {
            throw FormatError(TextFault(file, line, 1,
                                        "string " + std::to_string(count) +
                                            " belongs here: strings go in order from 0, this is " + Quoted(number)));
        }
        ++i;
        last_start = bytes.size();
        int column = static_cast<int>(i - start) + 1;  // counted in characters
        while (i < end) {
            std::uint32_t code = 0;
            if (!NextCodePoint(text, end, i, code)) {
                throw FormatError(TextFault(file, line, column, "is not UTF-8 text"));
            }
            if (code == '\\') {
                const char escaped = i < end ? text[i] : '\0';
                code = escaped == '\\'  ? '\\'
                       : escaped == 't' ? '\t'
                       : escaped == 'n' ? '\n'
                       : escaped == 'r' ? '\r'
                                        : 0;
                ++i;
                if (escaped == 'u') {
                    std::uint32_t value = 0;
                    for (int k = 0; k < 4; ++k) {
                        const int digit = i < end ? HexDigit(text[i]) : -1;
                        if (digit < 0) {
                            value = 0;
                            break;
                        }
                        value = value * 16 + static_cast<std::uint32_t>(digit);
                        ++i;
                    }
                    code = value;
                    column += 4;
                }
                if (code == 0) {
                    throw FormatError(TextFault(file, line, column,
                                                "a backslash begins \\\\, \\t, \\n, \\r or \\uXXXX (a code unit other "
                                                "than 0000); write \\\\ for a backslash"));
                }
                ++column;
                PutUnit(bytes, code);  // as written: an escaped unit is one unit, whatever it is
                ++column;
                continue;
            }
            if (code == 0) {
                throw FormatError(TextFault(file, line, column, "a string cannot hold the zero character"));
            }
            if (code >= 0x10000) {
                PutUnit(bytes, 0xD800 + ((code - 0x10000) >> 10));
                PutUnit(bytes, 0xDC00 + ((code - 0x10000) & 0x3FF));
            } else {
                PutUnit(bytes, code);
            }
            ++column;
        }
        PutUnit(bytes, 0);
        ++count;
    }
    if (strings != nullptr) {
        *strings = count;
    }
    return bytes;
}

}  // namespace brevane
