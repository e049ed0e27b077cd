#pragma once

#include <string>

namespace brevane::tool {

// Loads the palette units are drawn in, for a picture of a level (level
// diff, level analyse). Without the default palette units are black, as
// the viewer draws them; a palette the user named must load (ToolError).
// Whether it loaded.
bool LoadUnitColours(const std::string& path, bool named);

}  // namespace brevane::tool
