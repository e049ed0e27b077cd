#pragma once

#include <cstdint>
#include <vector>

namespace brevane {

class Landscape;
class RgbPicture;

// Which cells of a map are to be drawn again: one flag a cell, x + side * z.
struct CellMarks {
    explicit CellMarks(int cells_a_side);

    void Mark(int x, int z);
    // Every cell that an object at level coordinates (x, z) may draw on:
    // its square, 4 x 4 pixels from (scale x, scale z), overlaps up to 2 x 2 cells.
    void MarkObjectAt(int x, int z);
    bool Marked(int x, int z) const { return flags[static_cast<std::size_t>(x + side * z)] != 0; }
    bool Any() const;

    int side;
    std::vector<std::uint8_t> flags;
};

// Draws the marked cells of picture again as DrawMap(ground, picture) draws
// them, and nothing else: each marked cell in its height's colour, then,
// in list order, every object whose square reaches a marked cell, its
// pixels kept only where they fall in marked cells. picture must hold
// DrawMap's drawing of ground but for the marked cells: a ground whose
// heights differ only there, and whose objects differ only in objects whose
// squares, before and after, lie in marked cells. Then it is DrawMap's
// drawing of ground, pixel for pixel.
void DrawMapCells(const Landscape* ground, const CellMarks& marks, RgbPicture& picture);

}  // namespace brevane
