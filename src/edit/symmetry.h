#pragma once

#include <cstdint>
#include <vector>

namespace brevane {

// How a brush dab or a placed object is repeated across the map: mirrored
// left to right (x), top to bottom (z), both ways (four copies), or turned
// half round the map's centre.
enum class Symmetry { none, left_right, top_bottom, four, half_turn };

// A position on the map: a cell (0..127) or an object's coordinates (0..255).
struct MapPoint {
    int x = 0;
    int z = 0;
    friend bool operator==(const MapPoint&, const MapPoint&) = default;
};

// The copies of point on a map whose coordinates run 0..highest (127 for
// cells, 255 for objects), the point itself first, then in this order: the
// left-right mirror (highest - x, z), the top-bottom mirror (x, highest - z),
// and both (highest - x, highest - z). A half turn gives the point and the
// last of these. As highest is odd, no copy ever falls on another.
std::vector<MapPoint> SymmetricCopies(MapPoint point, Symmetry symmetry, int highest);

// The copies of a symmetry as the axes each mirrors, in the same order.
struct Flip {
    bool x = false;
    bool z = false;
};
std::vector<Flip> SymmetryFlips(Symmetry symmetry);

}  // namespace brevane
