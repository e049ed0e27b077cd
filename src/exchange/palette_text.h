#pragma once

#include <string>

#include "data/expected.h"
#include "data/palette.h"

namespace brevane {

// 256 lines "index r g b a", one per entry in order, a the entry's fourth byte.
std::string PaletteText(const Palette& colours);

// The inverse: exactly the 256 entries in order, each value 0..255. The
// palette, or the first fault naming file, line and column.
Expected<Palette, std::string> ReadPaletteText(const std::string& file, const std::string& text);

}  // namespace brevane
