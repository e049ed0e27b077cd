/*
 * Redraws only chosen cells of a map picture. A caller marks cells in CellMarks, by cell or by
 * object position, and DrawMapCells then repaints them and draws again the objects near them.
 * Objects draw whole squares, so the pixels around each are saved first and those in unmarked
 * cells put back afterwards.
 */
#include "render/map_cells.h"

#include <algorithm>
#include <array>

#include "display/rgb_picture.h"
#include "render/terrain_colour.h"
#include "world/landscape.h"
#include "world/object.h"
#include "world/scale.h"
#include "world/truncate_to_int.h"

namespace brevane {

namespace {

constexpr int kCellPixels = 2 * scale;
// An object's square reaches scale + 1 pixels right and down from where it
// starts: the box kept around it is a little larger on every side.
constexpr int kBoxMargin = 1;
constexpr int kBoxSide = scale + 1 + 2 * kBoxMargin;

}  // namespace

CellMarks::CellMarks(int cells_a_side)
    : side(cells_a_side), flags(static_cast<std::size_t>(cells_a_side) * static_cast<std::size_t>(cells_a_side), 0) {}

// Cells off the map are ignored, which MarkObjectAt relies on: with scale 3 and 128 cells, an
// object at x = 255 covers pixels 765..768 and so asks for cells 127 and 128.
void CellMarks::Mark(int x, int z) {
    if (x >= 0 && z >= 0 && x < side && z < side) {
        flags[static_cast<std::size_t>(x + side * z)] = 1;
    }
}

void CellMarks::MarkObjectAt(int x, int z) {
    // First and last pixel of the square, each divided down to a cell. With scale 3, z = 1 covers
    // pixels 3..6 and so cells 0 and 1.
    for (int cz = scale * z / kCellPixels; cz <= (scale * z + scale) / kCellPixels; ++cz) {
        for (int cx = scale * x / kCellPixels; cx <= (scale * x + scale) / kCellPixels; ++cx) {
            Mark(cx, cz);
        }
    }
}

bool CellMarks::Any() const {
    return std::any_of(flags.begin(), flags.end(), [](std::uint8_t f) { return f != 0; });
}

void DrawMapCells(const Landscape* ground, const CellMarks& marks, RgbPicture& picture) {
    // Marked checks no range, so the bounds come first; the sign is tested apart because a small
    // negative pixel would divide to cell 0.
    const auto marked_pixel = [&marks](int x, int y) {
        return x >= 0 && y >= 0 && x / kCellPixels < marks.side && y / kCellPixels < marks.side &&
               marks.Marked(x / kCellPixels, y / kCellPixels);
    };
    // All marked cells are filled before any object is drawn, since a square may overlap several
    // cells and a later fill would erase part of it.
    for (int i = 0; i < marks.side; ++i) {
        for (int j = 0; j < marks.side; ++j) {
            if (!marks.Marked(j, i)) {
                continue;
            }
            const Colour colour = ground == nullptr ? Colour{} : HeightColour(ground->GetHeight(j, i));
            for (int k = 0; k < kCellPixels; ++k) {
                for (int l = 0; l < kCellPixels; ++l) {
                    picture.Put(kCellPixels * j + l, kCellPixels * i + k, colour);
                }
            }
        }
    }
    if (ground == nullptr) {
        return;
    }
    const std::vector<std::uint8_t>& bytes = picture.Bytes();
    for (int m = 0; m < ground->ObjectCount(); ++m) {
        Object* object = ground->GetObject(m);
        // Where its square starts, as the object works it out.
        int left = 0;
        int top = 0;
        if (!TruncateToInt(static_cast<double>(scale) * object->location.x, left) ||
            !TruncateToInt(static_cast<double>(scale) * object->location.z, top)) {
            continue;
        }
        // From here left and top are the corner of the box, not of the square. With scale 3, a
        // square starting at pixel 3 has a box over pixels 2..7.
        left -= kBoxMargin;
        top -= kBoxMargin;
        // The margin counts too, so an object merely beside a marked cell may be drawn; putting
        // back the unmarked pixels undoes that.
        bool reaches = false;
        for (int y = top; y < top + kBoxSide && !reaches; ++y) {
            for (int x = left; x < left + kBoxSide && !reaches; ++x) {
                reaches = marked_pixel(x, y);
            }
        }
        if (!reaches) {
            continue;
        }
        // The pixels of unmarked cells around it, put back after it is drawn:
        // they hold the objects after it in the list already.
        std::array<Colour, kBoxSide * kBoxSide> kept{};
        for (int y = 0; y < kBoxSide; ++y) {
            for (int x = 0; x < kBoxSide; ++x) {
                const int px = left + x;
                const int py = top + y;
                if (px >= 0 && py >= 0 && px < picture.Width() && py < picture.Height()) {
                    const std::uint8_t* p =
                        bytes.data() + (static_cast<std::size_t>(py) * static_cast<std::size_t>(picture.Width()) +
                                        static_cast<std::size_t>(px)) *
                                           3;
                    kept[static_cast<std::size_t>(y * kBoxSide + x)] = Colour{p[0], p[1], p[2]};
                }
            }
        }
        object->DrawInto(picture);
        for (int y = 0; y < kBoxSide; ++y) {
            for (int x = 0; x < kBoxSide; ++x) {
                // Pixels in marked cells keep the object just drawn, and objects later in the list
                // then go over it, as in a full drawing.
                if (!marked_pixel(left + x, top + y)) {
                    picture.Put(left + x, top + y, kept[static_cast<std::size_t>(y * kBoxSide + x)]);
                }
            }
        }
    }
}

}  // namespace brevane
