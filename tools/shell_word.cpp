#include "shell_word.h"

namespace brevane::tool {

namespace {

bool Plain(const std::string& text, const char* also) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter && static_cast<unsigned char>(c) < 0x80 && std::string(also).find(c) == std::string::npos) {
            return false;
        }
    }
    return true;
}

}  // namespace

#ifdef _WIN32

// A Windows file name cannot hold '"', so double quotes always do. Inside
// them, backslashes just before the closing quote are doubled: one alone
// would keep the quote in the word: "C:\My Set\" is read as C:\My Set".
std::string ShellWord(const std::string& text) {
    if (Plain(text, "_-.:\\/")) {
        return text;
    }
    std::size_t trailing = 0;
    while (trailing < text.size() && text[text.size() - 1 - trailing] == '\\') {
        ++trailing;
    }
    return "\"" + text + std::string(trailing, '\\') + "\"";
}

#else

std::string ShellWord(const std::string& text) {
    if (Plain(text, "_-.,:/+=@%")) {
        return text;
    }
    std::string word = "'";
    for (char c : text) {
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return word + "'";
}

#endif

}  // namespace brevane::tool
