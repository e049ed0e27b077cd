#pragma once

#include <string>

namespace brevane::tool {

// For a picture of the data set in the current folder: "NAME: why; every
// unit is drawn black ..." when its palette does not load, empty when it
// does. Without a palette the viewer draws every unit black, and so does the
// picture; the tool says so rather than leave a black unit unexplained.
std::string PaletteFailure();

}  // namespace brevane::tool
