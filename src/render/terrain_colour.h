#pragma once

#include <cstdint>

#include "data/colour.h"

namespace brevane {

// Height 0 on the map.
extern const Colour waterColour;

// Water for height 0, otherwise one hue and saturation with a lightness that
// falls as the ground rises: 129 land colours in all.
Colour HeightColour(std::uint16_t height);

// Hue, saturation and lightness on a scale on which 239 stands for 1. The
// arithmetic follows the original to the bit: every stored value is a 32-bit
// float, each expression that yields one is evaluated in double precision and
// rounded once, and the final conversion truncates. Evaluating in single
// precision changes colours (lightness 239 would give 254, 254, 255).
Colour HslToRgb(int hue, int saturation, int lightness);

}  // namespace brevane
