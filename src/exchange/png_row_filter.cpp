#include "exchange/png_row_filter.h"

#include <algorithm>
#include <cstdlib>

namespace brevane {

namespace {

// A filtered byte's weight: its distance from zero taken as a signed byte.
unsigned Weight(std::uint8_t v) { return v < 128 ? v : 256u - v; }

std::uint8_t Paeth(int left, int up, int up_left) {
    const int p = up - up_left;
    const int q = left - up_left;
    const int pa = std::abs(p), pb = std::abs(q), pc = std::abs(p + q);
    return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? left : pb <= pc ? up : up_left);
}

// One filter's bytes of a row into to, and their weight; it stops once the
// weight passes most (that filter cannot be chosen then).
template <class Predict>
unsigned long FilterRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t row_bytes,
                        std::size_t pixel_bytes, unsigned long most, std::uint8_t* to, Predict predict) {
    unsigned long sum = 0;
    for (std::size_t x = 0; x < row_bytes; ++x) {
        const int left = x >= pixel_bytes ? row[x - pixel_bytes] : 0;
        const int up_left = x >= pixel_bytes ? above[x - pixel_bytes] : 0;
        to[x] = static_cast<std::uint8_t>(row[x] - predict(left, above[x], up_left));
        sum += Weight(to[x]);
        if (sum > most) {
            break;
        }
    }
    return sum;
}

}  // namespace

std::vector<std::uint8_t> AdaptivelyFiltered(const std::vector<std::uint8_t>& rows, std::size_t row_bytes,
                                             std::size_t pixel_bytes, bool one_pixel_wide) {
    const std::size_t stride = row_bytes + 1;
    const std::size_t height = rows.size() / stride;
    std::vector<std::uint8_t> out(rows.size());
    const std::vector<std::uint8_t> zeros(row_bytes, 0);
    // The filters allowed, as libpng narrows them for one row or one pixel.
    const bool sub = !one_pixel_wide, up = height > 1, others = height > 1 && !one_pixel_wide;
    std::vector<std::uint8_t> trying(row_bytes);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = rows.data() + y * stride + 1;
        const std::uint8_t* above = y == 0 ? zeros.data() : rows.data() + (y - 1) * stride + 1;
        std::uint8_t* best = out.data() + y * stride;
        // None first: the row as it is.
        best[0] = 0;
        std::copy_n(row, row_bytes, best + 1);
        unsigned long least = 0;
        for (std::size_t x = 0; x < row_bytes; ++x) {
            least += Weight(row[x]);
        }
        const auto consider = [&](std::uint8_t type, unsigned long sum) {
            if (sum < least) {
                least = sum;
                best[0] = type;
                std::copy_n(trying.data(), row_bytes, best + 1);
            }
        };
        if (sub) {
            consider(1, FilterRow(row, above, row_bytes, pixel_bytes, least, trying.data(),
                                  [](int left, int, int) { return left; }));
        }
        if (up) {
            consider(2, FilterRow(row, above, row_bytes, pixel_bytes, least, trying.data(),
                                  [](int, int over, int) { return over; }));
        }
        if (others) {
            consider(3, FilterRow(row, above, row_bytes, pixel_bytes, least, trying.data(),
                                  [](int left, int over, int) { return (left + over) / 2; }));
            consider(4, FilterRow(row, above, row_bytes, pixel_bytes, least, trying.data(), Paeth));
        }
    }
    return out;
}

}  // namespace brevane
