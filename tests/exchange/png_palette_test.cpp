// The size of a palette PNG: its image data against what zlib makes of the
// same rows unfiltered, and libpng of them filtered as it chooses, at level
// 9 with each strategy: the rows worked out here, not by the encoder.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "exchange/png_file.h"
#include "exchange_test_util.h"

namespace brevane {
namespace {

using test::Bytes;
using test::PngChunk;
using test::PngChunks;

constexpr int kSide = 768;

// Level 9, memory level 8 and a 32 KiB window, as the optimisers take zlib.
std::size_t Deflated(const Bytes& rows, int strategy) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 15, 8, strategy), Z_OK);
    Bytes out(deflateBound(&z, rows.size()));
    z.next_in = const_cast<Bytef*>(rows.data());
    z.avail_in = static_cast<uInt>(rows.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    const std::size_t size = z.total_out;
    deflateEnd(&z);
    return size;
}

// The image data libpng itself writes for 8-bit indices with every row
// filter allowed, as the optimisers have it filter: zlib at level 9,
// memory level 8, a 32 KiB window and strategy. Its length, all IDAT
// chunks together.
std::size_t LibpngFiltered(const Bytes& indices, int strategy) {
    const Bytes file = test::LibpngWritten(indices, kSide, kSide, 8, test::kIndexed, 9, strategy);
    std::size_t data = 0;
    for (const PngChunk& chunk : PngChunks(file)) {
        data += chunk.type == "IDAT" ? chunk.data.size() : 0;
    }
    return data;
}

// Rows of one index a byte (8-bit depth), each with its filter type byte:
// 0 (none) or 2 (up: each byte less the byte above it, 0 above the first row).
Bytes Rows(const Bytes& indices, int filter) {
    Bytes rows;
    for (int y = 0; y < kSide; ++y) {
        rows.push_back(static_cast<std::uint8_t>(filter));
        for (int x = 0; x < kSide; ++x) {
            const std::uint8_t above = filter == 2 && y > 0 ? indices[(y - 1) * kSide + x] : 0;
            rows.push_back(static_cast<std::uint8_t>(indices[y * kSide + x] - above));
        }
    }
    return rows;
}

// RGB pixels where pixel i has the colour of index indices[i] (index n is
// (n, 255 - n, n / 2), all of them different).
Bytes Pixels(const Bytes& indices) {
    Bytes pixels;
    for (const std::uint8_t n : indices) {
        pixels.insert(pixels.end(), {n, static_cast<std::uint8_t>(255 - n), static_cast<std::uint8_t>(n / 2)});
    }
    return pixels;
}

struct SizeCase {
    const char* what;
    Bytes indices;  // each colour's index as it first appears, row by row
};

// A map's way: 6 x 6 cells of 129 shades at random, and 4 x 4 squares of
// five colours strewn over them.
Bytes MapIndices() {
    std::mt19937 random(7);
    Bytes indices(kSide * kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            std::mt19937 cell(static_cast<unsigned>(x / 6 + 128 * (y / 6)));
            indices[y * kSide + x] = static_cast<std::uint8_t>(cell() % 129);
        }
    }
    for (int k = 0; k < 2000; ++k) {
        const int x0 = static_cast<int>(random() % 765);
        const int y0 = static_cast<int>(random() % 765);
        for (int y = y0; y < y0 + 4; ++y) {
            for (int x = x0; x < x0 + 4; ++x) {
                indices[y * kSide + x] = static_cast<std::uint8_t>(129 + k % 5);
            }
        }
    }
    return indices;
}

// Each row the row above plus one: unfiltered most of a row repeats
// nothing, filtered "up" every row but the first is all ones. The first row
// begins with every index in order, so that the palette lists them so.
Bytes SteppingIndices() {
    std::mt19937 random(11);
    Bytes indices(kSide * kSide);
    for (int x = 0; x < kSide; ++x) {
        indices[x] = static_cast<std::uint8_t>(x < 256 ? x : random());
    }
    for (int i = kSide; i < kSide * kSide; ++i) {
        indices[i] = static_cast<std::uint8_t>(indices[i - kSide] + 1);
    }
    return indices;
}

// The indices renumbered in the order each first appears, as the palette lists them.
Bytes InFirstOrder(const Bytes& indices) {
    int number[256];
    std::fill(std::begin(number), std::end(number), -1);
    int next = 0;
    Bytes renumbered;
    for (const std::uint8_t n : indices) {
        if (number[n] < 0) {
            number[n] = next++;
        }
        renumbered.push_back(static_cast<std::uint8_t>(number[n]));
    }
    return renumbered;
}

TEST(EncodePalettePng, NoLargerThanAnyFilterAndStrategyTried) {
    const SizeCase pictures[] = {{"a map", MapIndices()}, {"rows that step by one", SteppingIndices()}};
    for (const SizeCase& picture : pictures) {
        SCOPED_TRACE(picture.what);
        const Bytes pixels = Pixels(picture.indices);
        const Bytes file = test::Must(EncodePixelsPng(kSide, kSide, 3, pixels.data()));
        const std::vector<PngChunk> chunks = PngChunks(file);
        ASSERT_FALSE(chunks.empty());
        std::vector<std::string> types;
        std::size_t data = 0;
        for (const PngChunk& chunk : chunks) {
            types.push_back(chunk.type);
            data += chunk.type == "IDAT" ? chunk.data.size() : 0;
        }
        // All the image data in one chunk: each more costs 12 bytes.
        EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
        const Bytes indices = InFirstOrder(picture.indices);
        for (const int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE}) {
            SCOPED_TRACE("strategy " + std::to_string(strategy));
            EXPECT_LE(data, Deflated(Rows(indices, 0), strategy)) << "against the rows unfiltered";
            EXPECT_LE(data, LibpngFiltered(indices, strategy)) << "against libpng's filtering";
        }
        // Filtered "up", each row but the first is all ones here: the
        // filtering must have been tried where it is a hundred times smaller.
        EXPECT_LE(data, 2 * Deflated(Rows(indices, 2), Z_DEFAULT_STRATEGY));
        const PngPicture back = test::Must(DecodePng(file, PngRead::rgba8));
        Bytes rgb;
        for (std::size_t i = 0; i < back.samples.size(); ++i) {
            if (i % 4 != 3) {
                rgb.push_back(static_cast<std::uint8_t>(back.samples[i]));
            }
        }
        EXPECT_EQ(rgb, pixels);
    }
}

// Indices at random, four common and sixteen rare ones, none tied to its
// neighbours: matches only cost here, and coding each byte by itself wins.
Bytes ScatteredIndices() {
    std::mt19937 random(13);
    Bytes indices(kSide * kSide);
    for (int i = 0; i < kSide * kSide; ++i) {
        const unsigned draw = random() % 64;
        indices[i] = static_cast<std::uint8_t>(i < 20 ? i : draw < 56 ? draw % 4 : 4 + draw % 16);
    }
    return indices;
}

// Where the Huffman-only strategy makes the smallest stream, some 2.7 bits a
// pixel, the file holds one of its size: no quicker trial may pass it over.
TEST(EncodePalettePng, TheHuffmanOnlyStreamWhereItIsSmallest) {
    const Bytes indices = InFirstOrder(ScatteredIndices());
    const Bytes pixels = Pixels(ScatteredIndices());
    std::size_t smallest = SIZE_MAX;
    int smallest_strategy = -1;
    for (const int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE}) {
        for (const std::size_t size : {Deflated(Rows(indices, 0), strategy), LibpngFiltered(indices, strategy)}) {
            if (size < smallest) {
                smallest = size;
                smallest_strategy = strategy;
            }
        }
    }
    ASSERT_EQ(smallest_strategy, Z_HUFFMAN_ONLY) << "the picture is not the case it is meant to be";
    const Bytes file = test::Must(EncodePixelsPng(kSide, kSide, 3, pixels.data()));
    std::size_t data = 0;
    for (const PngChunk& chunk : PngChunks(file)) {
        data += chunk.type == "IDAT" ? chunk.data.size() : 0;
    }
    EXPECT_EQ(data, smallest);
}

// Each trial on a thread of its own, as the tool runs them on every core.
const PngTrialRunner kThreadEach = [](std::size_t count, const std::function<void(std::size_t)>& trial) {
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < count; ++i) {
        threads.emplace_back(trial, i);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
};

// What cannot be made comes back as its reason: a row longer than zlib takes
// in one stream before any trial runs, and libpng's refusal of the filtering
// pass (a picture of no width) from the thread that ran it.
TEST(EncodePalettePng, WhatCannotBeMadeIsItsReasonFromAnyThread) {
    const PalettePicture huge{70000, 70000, {}, {}, {}, 4};
    const Expected<Bytes, std::string> too_large = EncodePalettePng(huge, kThreadEach);
    ASSERT_FALSE(too_large.has_value());
    EXPECT_EQ(too_large.error(), "the picture cannot be made: it is too large");
    const PalettePicture no_width{0, 2, {0, 0, 0}, {}, {}};
    const std::string prefix = "the picture cannot be made: ";
    for (const PngTrialRunner& run : {PngTrialRunner{}, kThreadEach}) {
        const Expected<Bytes, std::string> file = EncodePalettePng(no_width, run);
        ASSERT_FALSE(file.has_value());
        EXPECT_EQ(file.error().substr(0, prefix.size()), prefix);
        EXPECT_NE(file.error(), prefix + "zlib gave no image data") << "libpng's own words";
    }
}

// However the trials are run, on however many threads, the file is the same.
TEST(EncodePalettePng, TheSameFileWhateverRunsTheTrials) {
    const Bytes pixels = Pixels(MapIndices());
    const Bytes alone = test::Must(EncodePixelsPng(kSide, kSide, 3, pixels.data()));
    std::atomic<int> trials{0};
    const PngTrialRunner backwards = [&trials](std::size_t count, const std::function<void(std::size_t)>& trial) {
        for (std::size_t i = count; i-- > 0;) {
            ++trials;
            trial(i);
        }
    };
    EXPECT_EQ(test::Must(EncodePixelsPng(kSide, kSide, 3, pixels.data(), backwards)), alone);
    // In four parts, and the costly trials where the looks call for them.
    EXPECT_GE(trials.load(), 4);
}

}  // namespace
}  // namespace brevane
