/*
 * Paints the palette as a grid of 16 by 16 squares, computing each pixel's entry from its position
 * and giving the entries in kOwnerPaletteEntries a contrasting frame.
 */
#include "helpers/palette_swatch.h"

namespace brevane::tool {

namespace {

constexpr int kSquare = kSwatchSide / 16;  // pixels per colour
constexpr int kFrame = 2;                  // of an owner entry's square

bool IsOwnerEntry(int entry) {
    for (int owner_entry : kOwnerPaletteEntries) {
        if (owner_entry == entry) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<std::uint8_t> PaletteSwatch(const Palette& colours) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSwatchSide) * kSwatchSide * 3);
    for (int y = 0; y < kSwatchSide; ++y) {
        for (int x = 0; x < kSwatchSide; ++x) {
            // Whole squares down count 16 entries each: x = 35, y = 20 gives 1 * 16 + 2 = 18.
            const int entry = y / kSquare * 16 + x / kSquare;
            Colour colour = colours.entries[entry];
            const int inner_x = x % kSquare;
            const int inner_y = y % kSquare;
            // With squares of 16 pixels, the frame covers offsets 0, 1, 14 and 15 on either axis.
            const bool frame =
                inner_x < kFrame || inner_y < kFrame || inner_x >= kSquare - kFrame || inner_y >= kSquare - kFrame;
            if (IsOwnerEntry(entry) && frame) {
                // Compares the channels' mean with 128 without dividing; a sum of exactly 384
                // counts as dark and gets a white frame.
                const bool light = colour.r + colour.g + colour.b > 3 * 128;
                colour = light ? Colour{0, 0, 0, 0} : Colour{255, 255, 255, 0};
            }
            std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * kSwatchSide + x) * 3];
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
        }
    }
    return pixels;
}

}  // namespace brevane::tool
