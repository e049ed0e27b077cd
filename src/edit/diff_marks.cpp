/*
 * Builds the picture that shows two level maps side by side with their differences drawn on them.
 * DiffPicture fills a canvas with the band's grey, then for each half asks DiffMarks for one mark
 * per pixel and writes either the mark's colour or the map's own pixel. DiffMarks works in two
 * passes, cell outlines first and object rings second, so a ring overwrites an outline where they
 * cross. The sizes come from MapPictureSide, so a map drawn at another size leaves its half grey.
 */
#include "edit/diff_marks.h"

#include <algorithm>

#include "world/scale.h"

namespace brevane {

namespace {

// Drops pixels outside the picture, so MarkObject can draw a ring that hangs over the edge: an
// object at x = 0 has its left side at -2.
void Put(std::vector<std::uint8_t>& marks, int x, int y, std::uint8_t mark) {
    const int side = MapPictureSide();
    if (x >= 0 && x < side && y >= 0 && y < side) {
        marks[static_cast<std::size_t>(x + y * side)] = mark;
    }
}

// A cell off the map counts as unchanged. This closes the outline along the map's edge and lets
// MarkCells ask about neighbours without bounds checks.
bool Changed(const LevelDiff& diff, int x, int z) {
    return x >= 0 && x < kLevelSide && z >= 0 && z < kLevelSide &&
           diff.changed[static_cast<std::size_t>(x + z * kLevelSide)] != 0;
}

void MarkCells(const LevelDiff& diff, std::vector<std::uint8_t>& marks) {
    const int cell = 2 * scale;
    for (int z = 0; z < kLevelSide; ++z) {
        for (int x = 0; x < kLevelSide; ++x) {
            if (!Changed(diff, x, z)) {
                continue;
            }
            // A side is drawn only towards an unchanged neighbour, so a block of changed cells
            // gets one outline around the block. With cells 8 pixels wide, the cell at x = 3
            // covers columns 24 to 31, hence the - 1 on the far sides.
            for (int i = 0; i < cell; ++i) {
                if (!Changed(diff, x, z - 1)) {
                    Put(marks, cell * x + i, cell * z, kMarkHeights);
                }
                if (!Changed(diff, x, z + 1)) {
                    Put(marks, cell * x + i, cell * z + cell - 1, kMarkHeights);
                }
                if (!Changed(diff, x - 1, z)) {
                    Put(marks, cell * x, cell * z + i, kMarkHeights);
                }
                if (!Changed(diff, x + 1, z)) {
                    Put(marks, cell * x + cell - 1, cell * z + i, kMarkHeights);
                }
            }
        }
    }
}

// The ring around the (scale + 1)-pixel square a unit at (x, z) draws.
void MarkObject(const LevelRecord& r, std::vector<std::uint8_t>& marks) {
    const int left = scale * r.x - 2;
    const int top = scale * r.z - 2;
    // With scale 4 the square is 5 pixels wide and the ring 9: at x = 10 the square covers columns
    // 40 to 44 and the ring runs from 38 to 46.
    const int across = scale + 1 + 4;
    for (int i = 0; i < across; ++i) {
        Put(marks, left + i, top, kMarkObject);
        Put(marks, left + i, top + across - 1, kMarkObject);
        Put(marks, left, top + i, kMarkObject);
        Put(marks, left + across - 1, top + i, kMarkObject);
    }
}

}  // namespace

int MapPictureSide() { return kLevelSide * 2 * scale; }

std::vector<std::uint8_t> DiffMarks(const LevelDiff& diff, bool after) {
    const int side = MapPictureSide();
    std::vector<std::uint8_t> marks(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), kMarkNone);
    // Changed indexes the table without looking at its size, so a table of another size gets no
    // outlines; the rings are still drawn.
    if (diff.changed.size() == kLevelCells) {
        MarkCells(diff, marks);
    }
    for (const LevelDiff::Record& d : diff.records) {
        const LevelRecord& r = after ? d.after : d.before;
        if (IsObject(r)) {
            MarkObject(r, marks);
        }
    }
    return marks;
}

Colour MarkColour(std::uint8_t mark) {
    switch (mark) {
        case kMarkHeights:
            return {255, 0, 255, 0};
        case kMarkObject:
            return {0, 255, 255, 0};
        default:
            return {};
    }
}

int DiffPictureWidth() { return 2 * MapPictureSide() + kDiffPictureGap; }

std::vector<std::uint8_t> DiffPicture(const std::vector<std::uint8_t>& rgb_a, const std::vector<std::uint8_t>& rgb_b,
                                      const LevelDiff& diff) {
    const int side = MapPictureSide();
    const int width = DiffPictureWidth();
    const std::size_t map_bytes = static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 3;
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(width) * static_cast<std::size_t>(side) * 3, 32);
    const std::vector<std::uint8_t>* maps[2] = {&rgb_a, &rgb_b};
    for (int half = 0; half < 2; ++half) {
        const std::vector<std::uint8_t>& rgb = *maps[half];
        if (rgb.size() != map_bytes) {
            continue;  // no map: the band's colour
        }
        const std::vector<std::uint8_t> marks = DiffMarks(diff, half == 1);
        const int left = half * (side + kDiffPictureGap);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const std::size_t from = static_cast<std::size_t>(x + y * side);
                // from counts pixels in rows as wide as one map, while to counts in rows as wide
                // as the whole picture, three bytes to a pixel.
                std::uint8_t* to = picture.data() + 3 * static_cast<std::size_t>(left + x + y * width);
                if (marks[from] != kMarkNone) {
                    const Colour c = MarkColour(marks[from]);
                    to[0] = c.r;
                    to[1] = c.g;
                    to[2] = c.b;
                } else {
                    std::copy(rgb.begin() + static_cast<std::ptrdiff_t>(3 * from),
                              rgb.begin() + static_cast<std::ptrdiff_t>(3 * from + 3), to);
                }
            }
        }
    }
    return picture;
}

}  // namespace brevane
