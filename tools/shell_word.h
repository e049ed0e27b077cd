#pragma once

#include <string>

namespace brevane::tool {

// text as one word of a command line the user can copy into the shell of
// this platform: quoted only when it must be (a space, a quote, $ and the
// like), with the quoting of a POSIX shell, or of cmd.exe on Windows.
std::string ShellWord(const std::string& text);

}  // namespace brevane::tool
