#pragma once

#include <string>

namespace brevane::tool {

// text as one word of a command line the user can copy into the shell of
// this platform: quoted only when it must be (a space, a quote, $ and the
// like), with the quoting of a POSIX shell, or of cmd.exe on Windows.
// One file per platform: shell_word_posix.cpp, shell_word_windows.cpp.
std::string ShellWord(const std::string& text);

// Whether text needs no quoting: it is not empty and holds only ASCII letters
// and digits, bytes above 0x7F, and the characters in also.
bool PlainWord(const std::string& text, const char* also);

}  // namespace brevane::tool
