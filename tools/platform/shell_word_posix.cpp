// A word of a command line for a POSIX shell.
#include "platform/shell_word.h"

namespace brevane::tool {

std::string ShellWord(const std::string& text) {
    if (PlainWord(text, "_-.,:/+=@%")) {
        return text;
    }
    std::string word = "'";
    for (char c : text) {
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return word + "'";
}

}  // namespace brevane::tool
