#pragma once

#include <cstdint>
#include <vector>

#include "data/palette.h"

namespace brevane::tool {

constexpr int kSwatchSide = 256;  // 16 x 16 colours of 16 x 16 pixels

// The 256 colours as a kSwatchSide x kSwatchSide RGB picture, row by row:
// entry n in the square at column n % 16 and row n / 16, the owner entries
// framed in black or white, whichever stands out from the colour.
std::vector<std::uint8_t> PaletteSwatch(const Palette& colours);

}  // namespace brevane::tool
