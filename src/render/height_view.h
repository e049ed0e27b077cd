#pragma once

#include <cstdint>

#include "data/colour.h"

namespace brevane {

class Landscape;
class RgbPicture;

// The lowest and highest height of a level's land (cells above 0); both 0
// when every cell is water.
struct LandRange {
    std::uint16_t lowest = 0;
    std::uint16_t highest = 0;
};

LandRange LandRangeOf(const Landscape& ground);

// The colour of land at height along the ramp of the heights view, from the
// level's lowest land (position 0) to its highest (position 1024): five
// stops 256 positions apart, a straight blend between them. A level whose
// land is all of one height is all the first stop.
Colour HeightsRampColour(std::uint16_t height, LandRange range);

// The ramp colour lit from the top left: slope is the rise to the right plus
// the rise downwards, each across the cell's two neighbours (a neighbour
// outside the map counts as the cell itself). Lighter where the ground faces
// the light, darker where it faces away, in proportion to the level's range.
Colour ShadedHeightsColour(Colour ramp, int slope, LandRange range);

// The editor's heights view of a landscape into a picture of its own, the
// map's size: each cell a 2 * scale square, water (height 0) in the map's
// water colour, land in its shaded ramp colour, then every object as the
// map draws it. The map's own colours stop changing at 1024; this view shows
// the whole range a level uses. A null ground gives an all-black picture.
void DrawHeights(const Landscape* ground, RgbPicture& picture);

}  // namespace brevane
