// The analysis of a level's balance against one corner-to-corner path
// search across open land, the floor BM_PathSearch measures, timed pair by
// pair in the same run; "over_path" is the median ratio. The goal is at most
// 20, so that the editor can analyse again after every step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "balance/analysis.h"
#include "path/path_finder.h"
#include "world/landscape.h"
#include "world/object.h"

namespace brevane {
namespace {

using Clock = std::chrono::steady_clock;

// Land everywhere but a cross of water through the middle, with bridges,
// and four owners of 20 units each, one to a quarter: every point of the
// plane is searched.
LevelImage FourQuarters(bool bridges) {
    LevelImage level;
    for (int z = 0; z < kLevelSide; ++z) {
        for (int x = 0; x < kLevelSide; ++x) {
            const bool water = (x >= 62 && x <= 65) || (z >= 62 && z <= 65);
            const bool bridge = bridges && ((x >= 30 && x <= 33) || (x >= 94 && x <= 97) || (z >= 30 && z <= 33) ||
                                            (z >= 94 && z <= 97));
            level.heights[static_cast<std::size_t>(x + z * kLevelSide)] =
                static_cast<std::uint16_t>(water && !bridge ? 0 : 100 + (x * 7 + z * 13) % 900);
        }
    }
    for (int k = 0; k < 80; ++k) {
        LevelRecord& r = level.records[static_cast<std::size_t>(k)];
        r.kind = kKindUnit;
        r.owner = static_cast<std::uint8_t>(k / 20);
        const int quarter_x = k / 20 % 2 == 0 ? 40 : 170;
        const int quarter_z = k / 40 == 0 ? 40 : 170;
        r.x = static_cast<std::uint8_t>(quarter_x + k % 5 * 9);
        r.z = static_cast<std::uint8_t>(quarter_z + k % 20 / 5 * 11);
    }
    return level;
}

void BM_AnalysisOverPath(benchmark::State& state) {
    const LevelImage level = FourQuarters(state.range(0) == 1);
    const std::vector<int> owners = OwnersWithUnits(level);
    Landscape open;
    open.Create(kLevelSide);
    std::fill(open.heights.begin(), open.heights.end(), 100);
    Unit walker(0);
    PlaneSpread spread;  // kept from analysis to analysis, as the editor keeps it
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            PathFinder finder(&walker, 255, 255, &open);
            benchmark::DoNotOptimize(finder.Search());
        }
        const auto middle = Clock::now();
        const BalanceAnalysis analysis = AnalyseBalance(level, owners, BalanceAnalysis::kRoom, spread);
        benchmark::DoNotOptimize(analysis.part.data());
        const auto end = Clock::now();
        ratios.push_back(std::chrono::duration<double>(end - middle).count() /
                         std::chrono::duration<double>(middle - start).count());
    }
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
    state.counters["over_path"] = ratios[ratios.size() / 2];
    state.SetLabel(state.range(0) == 1 ? "four quarters with bridges" : "four islands");
}
BENCHMARK(BM_AnalysisOverPath)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brevane
