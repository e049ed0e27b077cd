// A word of a command line for cmd.exe.
#include "platform/shell_word.h"

namespace brevane::tool {

// A Windows file name cannot hold '"', so double quotes always do. Inside
// them, backslashes just before the closing quote are doubled: one alone
// would keep the quote in the word: "C:\My Set\" is read as C:\My Set".
std::string ShellWord(const std::string& text) {
    if (PlainWord(text, "_-.:\\/")) {
        return text;
    }
    std::size_t trailing = 0;
    while (trailing < text.size() && text[text.size() - 1 - trailing] == '\\') {
        ++trailing;
    }
    return "\"" + text + std::string(trailing, '\\') + "\"";
}

}  // namespace brevane::tool
