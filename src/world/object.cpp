#include "world/object.h"

#include "data/palette.h"
#include "display/rgb_picture.h"
#include "display/window_pixel.h"
#include "world/scale.h"
#include "world/truncate_to_int.h"

namespace brevane {

Unit::Unit(int model_number) { model = model_number; }

Building::Building(int model_number) { model = model_number; }

namespace {

// The unit's square, pixel by pixel, through put(x, y, colour).
template <class Put>
void DrawSquare(const Object& unit, Put put) {
    const Colour colour = OwnerColour(unit.owner);
    // 4 x 4 and not 3 x 3: the loops run up to and including scale, so a
    // square overlaps its right and lower neighbour by one pixel. Kept as the
    // original draws it.
    for (int i = 0; i <= scale; ++i) {
        for (int j = 0; j <= scale; ++j) {
            int column = 0;
            int row = 0;
            if (TruncateToInt(static_cast<double>(scale) * unit.location.x + j, column) &&
                TruncateToInt(static_cast<double>(scale) * unit.location.z + i, row)) {
                put(column, row, colour);
            }
        }
    }
}

}  // namespace

void Unit::Draw() {
    // Through the window's PutPixel, where the program has a window.
    DrawSquare(*this, [](int x, int y, Colour colour) { windowPixelWriter(x, y, colour); });
}

void Unit::DrawInto(RgbPicture& picture) {
    DrawSquare(*this, [&picture](int x, int y, Colour colour) { picture.Put(x, y, colour); });
}

}  // namespace brevane
