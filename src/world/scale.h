#pragma once

namespace brevane {

// Pixels per level coordinate unit. A landscape cell spans two units, so it is
// drawn 2 * scale = 6 pixels wide, and 128 cells fill the 768-pixel window.
inline constexpr int scale = 3;

}  // namespace brevane
