/*
 * Converts strings between the loaded language file's UTF-16 code units and escaped lines of
 * UTF-8. In one direction the total is taken from the shared language tables, and each string is
 * fetched, its surrogate pairs joined and its special characters escaped. In the other a whole
 * text is parsed without touching those tables, and the first fault ends it with an exception, so
 * no partial list is returned. The reading side accepts the four escapes that the writing side
 * makes.
 */
#include "language_text.h"

#include <cstdint>

#include "text_table.h"
#include "tool_error.h"

#include "data/language.h"

namespace brevane::tool {

namespace {

// Halving drops an odd last byte, which is no whole code unit; stringStarts holds byte offsets and
// is halved in the same way before it is compared with this.
std::int32_t WholeUnits() { return languageSize / 2; }

// Expects a code point that is no surrogate. U+20AC takes the three-byte branch and becomes E2 82
// AC.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i], moving i past it; false when the
// bytes there are no well-formed sequence.
bool NextCodePoint(const std::string& text, std::size_t end, std::size_t& i, std::uint32_t& code) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // Needs i < end. On failure i stays where it was, though code may already have changed.
    const unsigned char lead = byte(i);
    int length = 0;
    std::uint32_t least = 0;
    if (lead < 0x80) {
        code = lead;
        ++i;
        // C0 and C1 could only begin overlong two-byte forms, and a lead above F4 would pass
        // U+10FFFF, so neither is accepted.
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return false;
    }
    if (end - i < static_cast<std::size_t>(length)) {
        return false;
    }
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return false;
        }
        code = code << 6 | (byte(i + k) & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below the least of
    // 0x800, and F4 90 80 80 to 0x110000.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return false;
    }
    i += length;
    return true;
}

}  // namespace

std::vector<std::u16string> ReadStringsText(const std::string& file, const std::string& text) {
    std::vector<std::u16string> strings;
    std::size_t start = 0;
    for (int line = 1; start < text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::size_t next = end + 1;
        if (end == start) {
            start = next;
            continue;  // an empty line holds no string
        }
        std::size_t i = start;
        while (i < end && text[i] >= '0' && text[i] <= '9') {
            ++i;
        }
        const std::string number = text.substr(start, i - start);
        if (number.empty() || i == end || text[i] != '\t') {
            throw ToolError(TextFault(file, line, static_cast<int>(i - start + 1),
                                      "a line is the string's number, a tab, then its text"));
        }
        // Comparing as text also refuses leading zeros: "01" is not "1". Because the numbers have
        // no gaps, a string's index in the result is its number.
        if (number != std::to_string(strings.size())) {
            throw ToolError(TextFault(file, line, 1,
                                      "string " + std::to_string(strings.size()) +
                                          " belongs here: strings go in order from 0, this is " + number));
        }
        ++i;
        std::u16string units;
        // For "12", a tab and "abc" this starts at 4, the place of the a. A character of several
        // bytes counts as one column, an escape as two.
        int column = static_cast<int>(i - start) + 1;  // counted in characters
        while (i < end) {
            std::uint32_t code = 0;
            if (!NextCodePoint(text, end, i, code)) {
                throw ToolError(TextFault(file, line, column, "is not UTF-8 text"));
            }
            if (code == '\\') {
                // NextCodePoint has already moved i past the backslash; one that ends the line
                // gives '\0' here and is refused like an unknown escape.
                const char escaped = i < end ? text[i] : '\0';
                code = escaped == '\\'  ? '\\'
                       : escaped == 't' ? '\t'
                       : escaped == 'n' ? '\n'
                       : escaped == 'r' ? '\r'
                                        : 0;
                if (code == 0) {
                    throw ToolError(TextFault(file, line, column,
                                              "a backslash begins \\\\, \\t, \\n or \\r (write \\\\ for a backslash)"));
                }
                ++i;
                ++column;
            } else if (code == 0) {
                throw ToolError(TextFault(file, line, column, "a string cannot hold the zero character"));
            }
            // UTF-16 needs a surrogate pair from here on: U+1F600 less 0x10000 is 0xF600, which
            // splits into D83D and DE00.
            if (code >= 0x10000) {
                units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
                units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
            } else {
                units.push_back(static_cast<char16_t>(code));
            }
            ++column;
        }
        strings.push_back(std::move(units));
        start = next;
    }
    return strings;
}

int LanguageStringTotal() {
    if (languageText == nullptr || stringCount == 0) {
        return 0;
    }
    // The last entry starts a string only when whole code units follow it.
    const bool last_is_string = stringStarts[stringCount - 1] / 2 < WholeUnits();
    return last_is_string ? stringCount : stringCount - 1;
}

std::string LanguageStringLine(int n) {
    const std::uint16_t* text = GetString(n);
    std::string line;
    if (text == nullptr) {
        return line;
    }
    // The units from the string's start to the end of the file; the last string may have no zero
    // unit, so the loop needs this bound as well.
    const std::int32_t end = WholeUnits() - stringStarts[n] / 2;
    for (std::int32_t i = 0; i < end && text[i] != 0; ++i) {
        std::uint32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < end && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            // UTF-8 has no form for a lone surrogate, and ReadStringsText would refuse one, so
            // this unit does not come back as it was.
            code = 0xFFFD;
        }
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
                AppendUtf8(line, code);
        }
    }
    return line;
}

}  // namespace brevane::tool
