#include "render/sprite_blitter.h"

#include <climits>

#include "data/palette.h"
#include "display/video.h"

namespace brevane {

void DrawSprite(int x, int y, const SpriteBank* bank, int index) {
    if (bank == nullptr || palette == nullptr) {
        return;
    }
    DecodeSprite(*bank, index, [x, y](std::int64_t column, int row, std::uint8_t palette_index) {
        const std::int64_t px = x + column;
        const std::int64_t py = static_cast<std::int64_t>(y) + row;
        // Whatever lies off the surface is dropped; PutPixel does that for
        // everything that fits in an int.
        if (px >= 0 && px <= INT_MAX && py >= 0 && py <= INT_MAX) {
            PutPixel(static_cast<int>(px), static_cast<int>(py), palette->entries[palette_index]);
        }
    });
}

}  // namespace brevane
