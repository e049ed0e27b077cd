// What a refused PNG costs in time, against the floor of reading a good
// heights.png, each pair timed back to back: a picture that claims far more
// than it holds must cost no more than an honest one of the size the command
// takes (memory is held to 64 MB by the tool tests).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "data/level_file.h"
#include "exchange/level_text.h"
#include "exchange/png_file.h"
#include "exchange/sprite_picture.h"
#include "fixtures/png_chunks.h"

namespace brevane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Which hostile picture: 0 a 2 GiB text chunk, 1 an 8192 x 8192 heights.png,
// 2 a 65535 x 65535 sprite picture.
void BM_RefusedPngOverFloor(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    auto level = std::make_unique<LevelImage>();
    const Bytes good = HeightsPng(*level).value();
    const Bytes hostile = which == 0   ? test::HostilePng(128, 128, 16, 0, true)
                          : which == 1 ? test::HostilePng(8192, 8192, 16, 0, false)
                                       : test::HostilePng(65535, 65535, 8, 6, false);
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
