#pragma once

#include <string>
#include <vector>

namespace brevane::tool {

// How many strings of the loaded language file a reader can fetch: the
// complete ones, and a last one that lacks its zero code unit.
int LanguageStringTotal();

// String n (0 <= n < LanguageStringTotal()) as one line of UTF-8: surrogate
// pairs joined, a lone surrogate as U+FFFD, and backslash, tab, newline and
// carriage return written as \\, \t, \n and \r (so that no line ending an
// editor changes can change a string).
std::string LanguageStringLine(int n);

// The inverse of those lines: "N<TAB>text" for N = 0, 1, 2 ... in order, the
// text in UTF-8 with the same escapes, back into the strings' code units.
// Throws ToolError naming file, line and column at the first fault.
std::vector<std::u16string> ReadStringsText(const std::string& file, const std::string& text);

}  // namespace brevane::tool
