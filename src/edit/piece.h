#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/expected.h"
#include "edit/document.h"
#include "edit/symmetry.h"

namespace brevane {

// A rectangle of cells, corners included, given in either order.
struct CellBox {
    MapPoint from, to;
    int Left() const { return from.x < to.x ? from.x : to.x; }
    int Right() const { return from.x < to.x ? to.x : from.x; }
    int Top() const { return from.z < to.z ? from.z : to.z; }
    int Bottom() const { return from.z < to.z ? to.z : from.z; }
    bool Contains(int x, int z) const { return x >= Left() && x <= Right() && z >= Top() && z <= Bottom(); }
    friend bool operator==(const CellBox&, const CellBox&) = default;
};

// An object of a piece: the fields of its record, its coordinates counted
// from the piece's top-left corner (0..2 * width - 1 and 0..2 * height - 1).
struct PieceObject {
    std::uint8_t kind = kKindUnit;  // kKindUnit or kKindBuilding
    std::int8_t model = 0;
    std::uint8_t owner = 0;
    std::uint8_t x = 0;
    std::uint8_t z = 0;
    friend bool operator==(const PieceObject&, const PieceObject&) = default;
};

// A piece of a level, the clipboard's content: the heights of a rectangle of
// cells, row by row, and the objects that stood on them, in record order.
struct Piece {
    static constexpr int kMostSide = kLevelSide;
    static constexpr std::size_t kMostObjects = kLevelRecordCount;

    int width = 0;                       // 1..kMostSide
    int height = 0;                      // 1..kMostSide
    std::vector<std::uint16_t> heights;  // cell (x, z) at x + z * width
    std::vector<PieceObject> objects;

    bool Empty() const { return width == 0; }
    std::uint16_t HeightAt(int x, int z) const { return heights[static_cast<std::size_t>(x + z * width)]; }
    friend bool operator==(const Piece&, const Piece&) = default;
};

// Done when the piece is sound; else what is wrong with it (a side outside
// 1..128, heights not width x height of them, more than 2000 objects, an
// object of another kind than a unit or a building or outside the piece), in
// words.
Expected<void, std::string> CheckPiece(const Piece& piece);

// The heights of the cells of box (inside the map) and the objects (units
// and buildings) standing on them, their fields as they are.
Piece CopyPiece(const LevelDocument& document, const CellBox& box);

// Turned clockwise as the map is shown by quarter_turns (0..3) quarter
// turns: cell (x, z) of a w x h piece goes to (h - 1 - z, x) at each, an
// object's coordinates (px, pz) to (2h - 1 - pz, px), so that it keeps its
// place inside its cell turned the same way.
Piece TurnPiece(const Piece& piece, int quarter_turns);

// Mirrored left to right (x to w - 1 - x, an object's to 2w - 1 - x) or top
// to bottom (z likewise).
enum class Mirror { none, left_right, top_bottom };
Piece MirrorPiece(const Piece& piece, Mirror mirror);

}  // namespace brevane
