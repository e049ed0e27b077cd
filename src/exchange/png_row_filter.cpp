/*
 * Chooses a PNG filter for each row and writes the filtered rows to a new buffer.
 * AdaptivelyFiltered goes over a row twice: first to sum the weights of all five candidates, then,
 * through FilterRow, to write the one chosen. The predictors are shared by number: the index into
 * the sums, the case in the switch and the type byte stored before the row are the same value.
 * Neighbours are read from the unfiltered input, so no row depends on the choice made for another.
 */
#include "exchange/png_row_filter.h"

#include <algorithm>
#include <cstdlib>

namespace brevane {

namespace {

// A filtered byte's weight: its distance from zero taken as a signed byte.
unsigned Weight(std::uint8_t v) { return v < 128 ? v : 256u - v; }

// The estimate is left + up - up_left, and pa, pb and pc are its distances from left, up and
// up_left, with the common terms cancelled. With 10, 20 and 12 the estimate is 18 and the
// distances are 8, 2 and 6, so up is taken. Ties go to left, then up; a decoder must break them
// alike.
std::uint8_t Paeth(int left, int up, int up_left) {
    const int p = up - up_left;
    const int q = left - up_left;
    const int pa = std::abs(p), pb = std::abs(q), pc = std::abs(p + q);
    return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? left : pb <= pc ? up : up_left);
}

// The sum is made in int, so 255 and 254 give 254 and do not wrap at 256.
std::uint8_t Average(int left, int up, int) { return static_cast<std::uint8_t>((left + up) / 2); }
std::uint8_t Left(int left, int, int) { return static_cast<std::uint8_t>(left); }
std::uint8_t Up(int, int up, int) { return static_cast<std::uint8_t>(up); }
std::uint8_t Zero(int, int, int) { return 0; }

// The row's bytes less what predict makes of their left, upper and upper
// left neighbours (0 off the picture), into to.
template <class Predict>
void FilterRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t row_bytes, std::size_t pixel_bytes,
               std::uint8_t* to, Predict predict) {
    const std::size_t first = std::min(pixel_bytes, row_bytes);
    for (std::size_t x = 0; x < first; ++x) {
        // The difference wraps modulo 256, as a decoder's addition does: 3 less 5 is stored as
        // 254, which Weight counts as 2.
        to[x] = static_cast<std::uint8_t>(row[x] - predict(0, above[x], 0));
    }
    for (std::size_t x = first; x < row_bytes; ++x) {
        to[x] = static_cast<std::uint8_t>(row[x] - predict(row[x - pixel_bytes], above[x], above[x - pixel_bytes]));
    }
}

}  // namespace

std::vector<std::uint8_t> AdaptivelyFiltered(const std::vector<std::uint8_t>& rows, std::size_t row_bytes,
                                             std::size_t pixel_bytes, bool one_pixel_wide) {
    const std::size_t stride = row_bytes + 1;
    const std::size_t height = rows.size() / stride;
    std::vector<std::uint8_t> out(rows.size());
    // Stands in for the row above the first.
    const std::vector<std::uint8_t> zeros(row_bytes, 0);
    // The filters allowed, as libpng narrows them for one row or one pixel.
    const bool allowed[5] = {true, !one_pixel_wide, height > 1, height > 1 && !one_pixel_wide,
                             height > 1 && !one_pixel_wide};
    const std::size_t first = std::min(pixel_bytes, row_bytes);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = rows.data() + y * stride + 1;
        const std::uint8_t* above = y == 0 ? zeros.data() : rows.data() + (y - 1) * stride + 1;
        // Every filter's weight in one pass, then the lightest written out.
        unsigned long sum[5] = {};
        // These predictions must match the functions given to FilterRow, or the sums would not
        // describe the bytes written.
        const auto weigh = [&](int value, int left, int up, int up_left) {
            sum[0] += Weight(static_cast<std::uint8_t>(value));
            sum[1] += Weight(static_cast<std::uint8_t>(value - left));
            sum[2] += Weight(static_cast<std::uint8_t>(value - up));
            sum[3] += Weight(static_cast<std::uint8_t>(value - (left + up) / 2));
            sum[4] += Weight(static_cast<std::uint8_t>(value - Paeth(left, up, up_left)));
        };
        for (std::size_t x = 0; x < first; ++x) {
            weigh(row[x], 0, above[x], 0);
        }
        for (std::size_t x = first; x < row_bytes; ++x) {
            weigh(row[x], row[x - pixel_bytes], above[x], above[x - pixel_bytes]);
        }
        std::uint8_t best = 0;
        for (std::uint8_t f = 1; f < 5; ++f) {
            // The strict comparison keeps the lower number on a tie. On the first row, up predicts
            // zero and Paeth predicts left, so they tie with none and sub and are not chosen.
            if (allowed[f] && sum[f] < sum[best]) {
                best = f;
            }
        }
        std::uint8_t* to = out.data() + y * stride;
        to[0] = best;
        switch (best) {
            case 0:
                FilterRow(row, above, row_bytes, pixel_bytes, to + 1, Zero);
                break;
            case 1:
                FilterRow(row, above, row_bytes, pixel_bytes, to + 1, Left);
                break;
            case 2:
                FilterRow(row, above, row_bytes, pixel_bytes, to + 1, Up);
                break;
            case 3:
                FilterRow(row, above, row_bytes, pixel_bytes, to + 1, Average);
                break;
            default:
                FilterRow(row, above, row_bytes, pixel_bytes, to + 1, Paeth);
                break;
        }
    }
    return out;
}

}  // namespace brevane
