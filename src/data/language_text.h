#pragma once

#include <string>
#include <vector>

namespace brevane {

// How many strings of the loaded language file a reader can fetch: the
// complete ones, and a last one that lacks its zero code unit.
int LanguageStringTotal();

// String n (0 <= n < LanguageStringTotal()) as one line of UTF-8: surrogate
// pairs joined, a lone surrogate as U+FFFD, and backslash, tab, newline and
// carriage return written as \\, \t, \n and \r (so that no line ending an
// editor changes can change a string).
std::string LanguageStringLine(int n);

}  // namespace brevane
