/*
 * Holds the test that the quoting of both platforms shares; each passes its own extra characters.
 */
#include "platform/shell_word.h"

namespace brevane::tool {

bool PlainWord(const std::string& text, const char* also) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // Without the cast, a signed char above 0x7F would be negative and count as ASCII.
        if (!letter && static_cast<unsigned char>(c) < 0x80 && std::string(also).find(c) == std::string::npos) {
            return false;
        }
    }
    return true;
}

}  // namespace brevane::tool
