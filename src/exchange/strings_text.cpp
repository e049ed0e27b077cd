#include "exchange/strings_text.h"

#include <cstdint>

#include "exchange/format_error.h"
#include "exchange/text_table.h"

namespace brevane {

namespace {

// Decodes one UTF-8 sequence at text[i], moving i past it; false when the
// bytes there are no well-formed sequence.
bool NextCodePoint(const std::string& text, std::size_t end, std::size_t& i, std::uint32_t& code) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    std::uint32_t least = 0;
    if (lead < 0x80) {
        code = lead;
        ++i;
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
            throw FormatError(TextFault(file, line, static_cast<int>(i - start + 1),
                                        "a line is the string's number, a tab, then its text"));
        }
        if (number != std::to_string(strings.size())) {
            throw FormatError(TextFault(file, line, 1,
                                        "string " + std::to_string(strings.size()) +
                                            " belongs here: strings go in order from 0, this is " + number));
        }
        ++i;
        std::u16string units;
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
                if (code == 0) {
                    throw FormatError(TextFault(
                        file, line, column, "a backslash begins \\\\, \\t, \\n or \\r (write \\\\ for a backslash)"));
                }
                ++i;
                ++column;
            } else if (code == 0) {
                throw FormatError(TextFault(file, line, column, "a string cannot hold the zero character"));
            }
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

}  // namespace brevane
