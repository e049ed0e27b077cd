/*
 * Works out where a symmetry copies a point and, from the same rules, which axes each copy flips.
 */
#include "edit/symmetry.h"

namespace brevane {

// The given point comes first. With highest 127, point 10,20 under four gives 10,20, 117,20,
// 10,107 and 117,107. A point on a mirror line is listed twice: with highest 4, x 2 maps to
// itself.
std::vector<MapPoint> SymmetricCopies(MapPoint point, Symmetry symmetry, int highest) {
    const MapPoint across{highest - point.x, point.z};
    const MapPoint down{point.x, highest - point.z};
    const MapPoint both{highest - point.x, highest - point.z};
    switch (symmetry) {
        case Symmetry::left_right:
            return {point, across};
        case Symmetry::top_bottom:
            return {point, down};
        case Symmetry::four:
            return {point, across, down, both};
        case Symmetry::half_turn:
            return {point, both};
        case Symmetry::none:
            break;
    }
    return {point};
}

std::vector<Flip> SymmetryFlips(Symmetry symmetry) {
    std::vector<Flip> flips;
    // On a map of 2 by 2 cells, the copy of corner 0,0 has a 1 on exactly the axes that were
    // flipped, so the flips keep the order of SymmetricCopies.
    for (const MapPoint& copy : SymmetricCopies({0, 0}, symmetry, 1)) {
        flips.push_back({copy.x == 1, copy.z == 1});
    }
    return flips;
}

}  // namespace brevane
