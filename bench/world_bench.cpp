/*
 * Builds a fixed synthetic level for the benchmarks that call it, and times parsing its bytes into
 * a Level; the encoding happens once, outside the timed loop.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_level.h"
#include "data/level_file.h"
#include "world/level.h"

namespace brevane {

std::vector<std::uint8_t> bench::FullLevelImage() {
    auto level = std::make_unique<LevelImage>();
    for (std::size_t cell = 0; cell < kLevelCells; ++cell) {
        level->heights[cell] = static_cast<std::uint16_t>(cell * 37 % 1500);
    }
    for (std::size_t k = 0; k < kLevelRecordCount; ++k) {
        LevelRecord& record = level->records[k];
        record.kind = kKindUnit;
        record.owner = static_cast<std::uint8_t>(k % 6);
        // Both coordinates repeat every 256 records, so records 3 and 259 share the point (39,
        // 87).
        record.x = static_cast<std::uint8_t>(k * 13 % 256);
        record.z = static_cast<std::uint8_t>(k * 29 % 256);
    }
    return EncodeLevel(*level);
}

namespace {

void BM_LoadLevel(benchmark::State& state) {
    const std::vector<std::uint8_t> image = bench::FullLevelImage();
    for (auto _ : state) {
        // Built anew on each pass, so construction and destruction are timed too.
        Level parsed("no-such-level.dat");
        parsed.Parse(image.data(), image.size());
        benchmark::DoNotOptimize(parsed.landscape.get());
    }
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brevane
