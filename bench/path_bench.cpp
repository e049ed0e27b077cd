#include <benchmark/benchmark.h>

#include "path/path_finder.h"
#include "world/landscape.h"
#include "world/object.h"

namespace brevane {
namespace {

// Corner to corner across an open 256 x 256 coordinate grid (128 x 128 cells of land).
void BM_PathSearch(benchmark::State& state) {
    Landscape land;
    land.Create(128);
    for (auto& height : land.heights) {
        height = 100;
    }
    Unit walker(0);
    for (auto _ : state) {
        PathFinder finder(&walker, 255, 255, &land);
        benchmark::DoNotOptimize(finder.Search());
    }
}
BENCHMARK(BM_PathSearch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brevane
