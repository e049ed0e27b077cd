#pragma once

#include <string>

#include "data/load_verdict.h"

namespace brevane::tool {

// For a picture of a data set, from the verdict of the read of its palette
// that the picture was drawn with: "NAME: why; every unit is drawn black ..."
// when the palette did not load, empty when it did. Without a palette the
// viewer draws every unit black, and so does the picture; the tool says so
// rather than leave a black unit unexplained.
std::string PaletteFailure(const LoadVerdict& palette);

}  // namespace brevane::tool
