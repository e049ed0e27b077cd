/*
 * Packs a picture's cells into control bytes row by row, measuring each gap or run before emitting
 * it, and closes each row with a 0.
 */
#include "data/sprite_rows.h"

namespace brevane {

void EncodeSpriteRows(const SpritePicture& picture, std::vector<std::uint8_t>& out) {
    for (int y = 0; y < picture.height; ++y) {
        const int* row = picture.cells.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width);
        int end = picture.width;
        // An all-gap row gets down to end 0 and is written as the single 0.
        while (end > 0 && row[end - 1] == kGapCell) {
            --end;
        }
        int i = 0;
        while (i < end) {
            int j = i;
            if (row[i] == kGapCell) {
                while (j < end && row[j] == kGapCell && j - i < kLongestGap) {
                    ++j;
                }
                // A gap of 200 is split into 128 and 72, written as 0x80 and 0xB8.
                out.push_back(static_cast<std::uint8_t>(-(j - i)));
            } else {
                while (j < end && row[j] != kGapCell && j - i < kLongestRun) {
                    ++j;
                }
                out.push_back(static_cast<std::uint8_t>(j - i));
                for (int k = i; k < j; ++k) {
                    out.push_back(static_cast<std::uint8_t>(row[k]));
                }
            }
            i = j;
        }
        out.push_back(0);
    }
}

}  // namespace brevane
