/*
 * Turns the raw bytes of a text file into UTF-8 and splits text into lines. DecodeText picks the
 * encoding by the leading byte-order mark: UTF-8 is handed on as a view of the caller's bytes,
 * while UTF-16 goes through DecodeUtf16 into the caller's storage, so the result lasts only as
 * long as the buffer it views. LineEndAt is the one rule for line ends, shared by TextLines and
 * ProblemAtEnd, so that a reported line number agrees with the one TextLines counts.
 */
#include "data/file_text.h"

#include <cstdint>
#include <cstdio>
#include <new>

#include "data/utf8.h"

namespace brevane {

namespace {

bool Begins(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

// Where the end of text stands, as a problem there names it.
TextProblem ProblemAtEnd(std::string_view text, std::string what) {
    TextProblem problem{1, 1, std::move(what)};
    std::size_t line_start = 0;
    // Steps over a whole line end at once, so CRLF counts as one line. For "ab\r\nc" the end at 2
    // has length 2, line becomes 2 and line_start 4, and the column is 5 - 4 + 1 = 2, just behind
    // the c.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = LineEndAt(text, i);
        if (end > 0) {
            ++problem.line;
            i += end;
            line_start = i;
        } else {
            ++i;
        }
    }
    problem.column = static_cast<int>(text.size() - line_start) + 1;
    return problem;
}

bool DecodeUtf16(std::string_view bytes, bool little, std::string& storage, TextProblem& problem) {
    const auto unit = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return little ? static_cast<std::uint32_t>(first | second << 8)
                      : static_cast<std::uint32_t>(first << 8 | second);
    };
    storage.clear();
    storage.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 1; i < units; ++i) {  // unit 0 is the byte-order mark
        std::uint32_t code = unit(2 * i);
        // The bound on i + 1 keeps the look ahead inside whole units. A high surrogate without a
        // low one right behind it falls through to the refusal below, as does a low one met first.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units && unit(2 * i + 2) >= 0xDC00 &&
            unit(2 * i + 2) <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The extra step of i passes the low half.
            code = 0x10000 + ((code - 0xD800) << 10) + (unit(2 * i + 2) - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(code));
            problem = ProblemAtEnd(storage, std::string("the UTF-16 code unit ") + hex +
                                                " is half of a surrogate pair, and its other half is missing");
            return false;
        }
        AppendUtf8(storage, code);
    }
    // Looked at only after the loop, so that the place reported is the end of all the converted
    // text.
    if (bytes.size() % 2 != 0) {
        problem = ProblemAtEnd(storage, "the UTF-16 text ends in an odd byte, half a code unit");
        return false;
    }
    return true;
}

}  // namespace

bool DecodeText(std::string_view bytes, std::string& storage, DecodedText& decoded, TextProblem& problem) {
    using namespace std::string_view_literals;
    // Must come before the UTF-16 test, because the little-endian UTF-32 mark begins with the same
    // FF FE. The sv suffix keeps the zero bytes, at which a plain C string would stop.
    if (Begins(bytes, "\xFF\xFE\0\0"sv) || Begins(bytes, "\0\0\xFE\xFF"sv)) {
        problem = {1, 1, "is UTF-32 text; save it as UTF-8 or UTF-16"};
        return false;
    }
    const bool little = Begins(bytes, "\xFF\xFE"sv);
    if (little || Begins(bytes, "\xFE\xFF"sv)) {
        decoded.encoding = little ? TextEncoding::utf16le : TextEncoding::utf16be;
        try {
            if (!DecodeUtf16(bytes, little, storage, problem)) {
                return false;
            }
        } catch (const std::bad_alloc&) {
            problem = {1, 1, "no memory to convert its " + std::to_string(bytes.size()) + " bytes of UTF-16"};
            return false;
        }
        decoded.text = storage;
        return true;
    }
    decoded.encoding = TextEncoding::utf8;
    decoded.text = Begins(bytes, "\xEF\xBB\xBF"sv) ? bytes.substr(3) : bytes;
    return true;
}

std::size_t LineEndAt(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return 0;
    }
    if (text[at] == '\n') {
        return 1;
    }
    if (text[at] == '\r') {
        return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    }
    return 0;
}

bool TextLines::Next(std::string_view& line) {
    // After "a\n" next_ equals the size, so no empty second line follows; "\n\n" gives two empty
    // lines.
    if (next_ >= text_.size()) {
        return false;
    }
    begin_ = next_;
    std::size_t end = begin_;
    while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r') {
        ++end;
    }
    line = text_.substr(begin_, end - begin_);
    next_ = end + LineEndAt(text_, end);
    ++number_;
    return true;
}

}  // namespace brevane
