// What a refused PNG costs in time, against the floor of reading a good
// heights.png, each pair timed back to back: a picture that claims far more
// than it holds must cost no more than an honest one of the size the command
// takes (memory is held to 64 MB by the tool tests).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "data/level_file.h"
#include "exchange/level_text.h"
#include "exchange/png_file.h"
#include "exchange/sprite_picture.h"

namespace brevane {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void Chunk(Bytes& out, const char* kind, const Bytes& data, std::uint32_t claimed) {
    Put32(out, claimed);
    Bytes body(kind, kind + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

Bytes Claiming(std::uint32_t width, std::uint32_t height, int depth, int colour, bool huge_text) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Put32(header, width);
    Put32(header, height);
    header.insert(header.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colour), 0, 0, 0});
    Chunk(png, "IHDR", header, 13);
    if (huge_text) {
        Chunk(png, "tEXt", Bytes{'k', 0, 'v'}, 0x7FFFFFF0);
    }
    Bytes packed(compressBound(64));
    uLongf length = static_cast<uLongf>(packed.size());
    const Bytes zeros(64, 0);
    compress(packed.data(), &length, zeros.data(), 64);
    packed.resize(length);
    Chunk(png, "IDAT", packed, static_cast<std::uint32_t>(packed.size()));
    Chunk(png, "IEND", {}, 0);
    return png;
}

// Which hostile picture: 0 a 2 GiB text chunk, 1 an 8192 x 8192 heights.png,
// 2 a 65535 x 65535 sprite picture.
void BM_RefusedPngOverFloor(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    auto level = std::make_unique<LevelImage>();
    const Bytes good = HeightsPng(*level);
    const Bytes hostile = which == 0   ? Claiming(128, 128, 16, 0, true)
                          : which == 1 ? Claiming(8192, 8192, 16, 0, false)
                                       : Claiming(65535, 65535, 8, 6, false);
    const Palette colours{};
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        (void)ReadHeightsPng("heights.png", good, *level);
        const auto middle = std::chrono::steady_clock::now();
        if (which == 2) {
            std::uint64_t nearest = 0;
            (void)PackSpritePng("0000.png", hostile, colours, false, nearest, nullptr);
        } else {
            (void)ReadHeightsPng("heights.png", hostile, *level);
        }
        const auto end = std::chrono::steady_clock::now();
        ratios.push_back(std::chrono::duration<double>(end - middle).count() /
                         std::chrono::duration<double>(middle - start).count());
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["refused_over_floor"] = ratios[ratios.size() / 2];
}
BENCHMARK(BM_RefusedPngOverFloor)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brevane
