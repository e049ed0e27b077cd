#pragma once

#include <string>
#include <string_view>

namespace brevane {

// text with the ASCII letters A to Z in lower case and every other byte as it
// is: names on disk are compared so, whatever the locale, and a UTF-8 name's
// bytes above 0x7F never change.
inline std::string FoldCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

}  // namespace brevane
