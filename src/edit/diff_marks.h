#pragma once

#include <cstdint>
#include <vector>

#include "data/colour.h"
#include "edit/level_diff.h"

namespace brevane {

// What a pixel of a map picture marks in a diff picture.
enum DiffMark : std::uint8_t { kMarkNone = 0, kMarkHeights = 1, kMarkObject = 2 };

// The side of a map picture, in pixels: the viewer's map, cells 2 * scale wide.
int MapPictureSide();

// One mark per pixel of A's map (after false) or B's (after true), row by
// row: the outline of the cells whose heights differ, drawn on the inside of
// each cell edge that borders a cell without a difference or the map's edge;
// and a ring one pixel wide and two pixels out around the square of each
// object that was removed, moved or changed (on A, where it stood) or added,
// moved or changed (on B, where it stands).
std::vector<std::uint8_t> DiffMarks(const LevelDiff& diff, bool after);

// The colour each mark is drawn in: magenta for heights, cyan for objects,
// colours no terrain shade takes.
Colour MarkColour(std::uint8_t mark);

constexpr int kDiffPictureGap = 8;  // the dark band between the two maps

// A and B side by side, each map picture (r, g, b bytes, row by row, as
// SurfaceToRgb gives) with its marks on it: 2 * MapPictureSide() +
// kDiffPictureGap pixels wide, MapPictureSide() high.
int DiffPictureWidth();
std::vector<std::uint8_t> DiffPicture(const std::vector<std::uint8_t>& rgb_a, const std::vector<std::uint8_t>& rgb_b,
                                      const LevelDiff& diff);

}  // namespace brevane
