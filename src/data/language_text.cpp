#include "data/language_text.h"

#include <cstdint>

#include "data/language.h"

namespace brevane {

namespace {

std::int32_t WholeUnits() { return languageSize / 2; }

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

}  // namespace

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
    const std::int32_t end = WholeUnits() - stringStarts[n] / 2;
    for (std::int32_t i = 0; i < end && text[i] != 0; ++i) {
        std::uint32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < end && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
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

}  // namespace brevane
