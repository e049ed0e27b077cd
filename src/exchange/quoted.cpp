/*
 * Makes any bytes fit to show on one line of a message, between double quotes. Quoted walks the
 * text and asks Sequence whether a well-formed UTF-8 character starts at the current byte; it then
 * copies that character or writes an escape in its place, with ShowsAsNothing picking out those a
 * reader could not see. The input need not be valid UTF-8.
 */
#include "exchange/quoted.h"

#include <cstdint>
#include <cstdio>

namespace brevane {

namespace {

// The length of the well-formed UTF-8 sequence at text[at] and its code
// point; 0 when there is none.
std::size_t Sequence(std::string_view text, std::size_t at, std::uint32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    std::uint32_t least = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // Leads begin at 0xC2 because 0xC0 and 0xC1 could only start overlong forms of ASCII.
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - at < length) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = code << 6 | (byte(at + k) & 0x3F);
    }
    // The bit patterns alone let through overlong forms (E0 80 80 gives 0, below 0x800),
    // surrogates (ED A0 80 gives 0xD800) and values past the last code point (F4 90 80 80 gives
    // 0x110000).
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

bool ShowsAsNothing(std::uint32_t code) {
    return code == 0xFEFF || code == 0x00A0 || code == 0x00AD || (code >= 0x200B && code <= 0x200F) || code == 0x2028 ||
           code == 0x2029 || code == 0x2060 || (code >= 0x0080 && code <= 0x009F);
}

}  // namespace

std::string Quoted(std::string_view text, std::size_t most) {
    std::string out = "\"";
    std::size_t shown = 0;
    std::size_t i = 0;
    char escape[16];
    while (i < text.size() && shown < most) {
        std::uint32_t code = 0;
        const std::size_t length = Sequence(text, i, code);
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (length == 0) {
            // Only this one byte is given up, so a good character right after it is still
            // recognised.
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
            i += 1;
        } else if (code == '\\' || code == '"') {
            out += '\\';
            out += static_cast<char>(code);
            i += 1;
        } else if (code == '\t' || code == '\r' || code == '\n') {
            out += code == '\t' ? "\\t" : code == '\r' ? "\\r" : "\\n";
            i += 1;
        } else if (code < 0x20 || code == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
            i += 1;
        } else if (ShowsAsNothing(code)) {
            std::snprintf(escape, sizeof escape, "\\u{%04X}", static_cast<unsigned>(code));
            out += escape;
            i += length;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
        // An escape counts as one towards most, however many characters it prints.
        ++shown;
    }
    out += '"';
    // Bytes are left over only when most stopped the loop. The dots go inside the closing quote
    // and the size is that of the whole text: abcdef with most 3 gives "abc..." (6 bytes).
    if (i < text.size()) {
        out.insert(out.size() - 1, "...");
        out += " (" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}

}  // namespace brevane
