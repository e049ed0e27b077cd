// The rows filtered as libpng chooses: against what libpng itself writes of
// the same rows with every filter allowed, its image data inflated back.
#include "exchange/png_row_filter.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "exchange_test_util.h"

namespace brevane {
namespace {

using test::Bytes;
using test::PngChunk;
using test::PngChunks;

// The rows libpng writes of packed rows (no filter type bytes), stored
// uncompressed and inflated back: each with the filter type libpng chose.
Bytes LibpngRows(const Bytes& packed, int width, int height, int bits, int colour_type) {
    const Bytes file =
        test::LibpngWritten(packed, width, height, bits, colour_type, Z_NO_COMPRESSION, Z_DEFAULT_STRATEGY);
    const std::size_t row_bytes = packed.size() / static_cast<std::size_t>(height);
    Bytes stream;
    for (const PngChunk& chunk : PngChunks(file)) {
        if (chunk.type == "IDAT") {
            stream.insert(stream.end(), chunk.data.begin(), chunk.data.end());
        }
    }
    Bytes rows((row_bytes + 1) * static_cast<std::size_t>(height));
    uLongf length = static_cast<uLongf>(rows.size());
    EXPECT_EQ(uncompress(rows.data(), &length, stream.data(), static_cast<uLong>(stream.size())), Z_OK);
    EXPECT_EQ(length, rows.size());
    return rows;
}

// The packed rows each after a filter type byte of 0, as the image data holds them unfiltered.
Bytes Unfiltered(const Bytes& packed, int height) {
    const std::size_t row_bytes = packed.size() / static_cast<std::size_t>(height);
    Bytes rows;
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);
        rows.insert(rows.end(), packed.begin() + static_cast<long>(row_bytes * static_cast<std::size_t>(y)),
                    packed.begin() + static_cast<long>(row_bytes * static_cast<std::size_t>(y + 1)));
    }
    return rows;
}

struct FilterCase {
    const char* what;
    int width;
    int height;
    int bits;
    int colour_type;
    int channels;
    int kind;  // 0 noise, 1 smooth ramps, 2 blocks of one value with noise strewn in, 3 halving runs
};

// Bytes that make every filter win somewhere: noise (none), ramps across
// (sub), down (up), both (average, Paeth), blocks; halving runs, where the
// average wins on a first row (on one row libpng tries none and sub alone).
Bytes Packed(const FilterCase& c) {
    const std::size_t row_bytes =
        (static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.channels * c.bits) + 7) / 8;
    std::mt19937 random(static_cast<unsigned>(c.width * 31 + c.height * 7 + c.bits + c.kind));
    Bytes packed(row_bytes * static_cast<std::size_t>(c.height));
    for (int y = 0; y < c.height; ++y) {
        for (std::size_t x = 0; x < row_bytes; ++x) {
            std::uint8_t& v = packed[static_cast<std::size_t>(y) * row_bytes + x];
            const int band = (y / 16 + static_cast<int>(x) / 24) % 4;
            if (c.kind == 0) {
                v = static_cast<std::uint8_t>(random());
            } else if (c.kind == 1) {
                v = static_cast<std::uint8_t>(band == 0   ? x * 3
                                              : band == 1 ? y * 5
                                              : band == 2 ? x * 2 + y * 3
                                                          : random() % 7);
            } else if (c.kind == 3) {
                v = static_cast<std::uint8_t>(128 >> (x % 8));  // each the average of the one before and 0
            } else {
                v = static_cast<std::uint8_t>(random() % 10 == 0 ? random() : (x / 6 + y / 6) * 17);
            }
        }
    }
    return packed;
}

TEST(AdaptivelyFiltered, TheRowsLibpngWrites) {
    const FilterCase cases[] = {
        {"8-bit indices, noise", 97, 40, 8, PNG_COLOR_TYPE_PALETTE, 1, 0},
        {"8-bit indices, ramps", 200, 64, 8, PNG_COLOR_TYPE_PALETTE, 1, 1},
        {"8-bit indices, blocks", 300, 50, 8, PNG_COLOR_TYPE_PALETTE, 1, 2},
        {"4-bit indices", 101, 33, 4, PNG_COLOR_TYPE_PALETTE, 1, 1},
        {"2-bit indices", 77, 20, 2, PNG_COLOR_TYPE_PALETTE, 1, 2},
        {"1-bit indices", 130, 21, 1, PNG_COLOR_TYPE_PALETTE, 1, 0},
        {"RGB, ramps", 90, 70, 8, PNG_COLOR_TYPE_RGB, 3, 1},
        {"RGB, blocks", 64, 64, 8, PNG_COLOR_TYPE_RGB, 3, 2},
        {"RGBA, ramps", 50, 45, 8, PNG_COLOR_TYPE_RGB_ALPHA, 4, 1},
        {"one row", 120, 1, 8, PNG_COLOR_TYPE_PALETTE, 1, 1},
        {"one row of halving runs", 120, 1, 8, PNG_COLOR_TYPE_PALETTE, 1, 3},
        {"one pixel wide", 1, 60, 8, PNG_COLOR_TYPE_RGB, 3, 1},
        {"one pixel", 1, 1, 8, PNG_COLOR_TYPE_PALETTE, 1, 0},
    };
    bool chosen[5] = {};
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes packed = Packed(c);
        const Bytes theirs = LibpngRows(packed, c.width, c.height, c.bits, c.colour_type);
        const Bytes ours = AdaptivelyFiltered(Unfiltered(packed, c.height), packed.size() / c.height,
                                              c.bits < 8 ? 1 : static_cast<std::size_t>(c.channels), c.width == 1);
        EXPECT_EQ(ours, theirs);
        for (std::size_t at = 0; at < theirs.size(); at += packed.size() / c.height + 1) {
            chosen[theirs[at] % 5] = true;
        }
    }
    for (int filter = 0; filter < 5; ++filter) {
        EXPECT_TRUE(chosen[filter]) << "libpng chose filter " << filter << " for no row here";
    }
}

}  // namespace
}  // namespace brevane
