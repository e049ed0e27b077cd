#pragma once

// The forms one text takes in the programs people use: every reader of text
// must read each of them as it reads the text itself.
#include <optional>
#include <string>
#include <string_view>

#include "data/utf8.h"

namespace brevane::fuzz {

// text, when it is well-formed UTF-8 (after a byte-order mark, which goes),
// as UTF-16 of the byte order asked after its own mark; nothing otherwise,
// and nothing for a little-endian text that would begin with the bytes of a
// UTF-32 mark (a zero unit first).
inline std::optional<std::string> AsUtf16(std::string_view text, bool little) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    const auto put = [&](std::uint32_t unit) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out += little ? std::string{low, high} : std::string{high, low};
    };
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t code = 0;
        const std::size_t length = Utf8Sequence(text, i, code);
        if (length == 0) {
            return std::nullopt;
        }
        if (code >= 0x10000) {
            put(0xD800 + ((code - 0x10000) >> 10));
            put(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            put(code);
        }
        i += length;
    }
    if (little && out.size() >= 4 && out[2] == '\0' && out[3] == '\0') {
        return std::nullopt;
    }
    return out;
}

// text with every LF as the line end asked ("\r" or "\r\n"), when it holds
// no CR of its own and is read as UTF-8 (no UTF-16 or UTF-32 mark first,
// whose code units a byte more or less would tear apart): the same lines.
inline std::optional<std::string> WithLineEnds(std::string_view text, std::string_view end) {
    using namespace std::string_view_literals;
    if (text.find('\r') != std::string_view::npos || text.substr(0, 2) == "\xFF\xFE"sv ||
        text.substr(0, 2) == "\xFE\xFF"sv || text.substr(0, 4) == "\0\0\xFE\xFF"sv) {
        return std::nullopt;
    }
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += end;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace brevane::fuzz
