#pragma once

#include <string>
#include <vector>

namespace brevane {

// The inverse of the lines strings prints (data/language_text.h): "N<TAB>text"
// for N = 0, 1, 2 ... in order, the text in UTF-8 with the same escapes, back
// into the strings' code units. Throws FormatError naming file, line and column
// at the first fault.
std::vector<std::u16string> ReadStringsText(const std::string& file, const std::string& text);

}  // namespace brevane
