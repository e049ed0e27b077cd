/*
 * Turns raw text into a quoted string for a message, one character per pass. Each pass decodes at
 * the read position, lets the first matching branch pick an escape or copy the bytes, and counts
 * one character shown. Reaching the limit with text left over adds the marks of a cut.
 */
#include "data/quoted.h"

#include <cstdint>
#include <cstdio>

#include "data/utf8.h"

namespace brevane {

namespace {

bool ShowsAsNothing(std::uint32_t code) {
    return code == 0xFEFF || code == 0x00A0 || code == 0x00AD || (code >= 0x200B && code <= 0x200F) || code == 0x2028 ||
           code == 0x2029 || code == 0x2060 || (code >= 0x0080 && code <= 0x009F);
}

}  // namespace

std::string Quoted(std::string_view text, std::size_t most, bool tell_length) {
    std::string out = "\"";
    std::size_t shown = 0;
    std::size_t i = 0;
    char escape[16];
    while (i < text.size() && shown < most) {
        std::uint32_t code = 0;
        const std::size_t length = Utf8Sequence(text, i, code);
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        // Tested first, since code holds no character here; stepping a single byte lets decoding
        // resume at the next one.
        if (length == 0) {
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
        ++shown;
    }
    out += '"';
    // A text of exactly most characters ends with i at its size and gets no marks.
    if (i < text.size()) {
        // Goes in before the closing quote: abcdef with most 3 becomes "abc..." (6 bytes).
        out.insert(out.size() - 1, "...");
        if (tell_length) {
            out += " (" + std::to_string(text.size()) + " bytes)";
        }
    }
    return out;
}

}  // namespace brevane
