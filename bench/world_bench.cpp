#include <benchmark/benchmark.h>

#include "bench_level.h"
#include "world/level.h"

namespace brevane {

std::vector<std::uint8_t> bench::FullLevelImage() {
    std::vector<std::uint8_t> image(kLevelMinimumBytes, 0);
    for (std::size_t cell = 0; cell < 128 * 128; ++cell) {
        const unsigned height = static_cast<unsigned>(cell * 37 % 1500);
        image[2 * cell] = static_cast<std::uint8_t>(height);
        image[2 * cell + 1] = static_cast<std::uint8_t>(height >> 8);
    }
    for (std::size_t k = 0; k < kLevelRecordCount; ++k) {
        std::uint8_t* record = &image[kLevelRecordsOffset + kLevelRecordBytes * k];
        record[1] = kKindUnit;
        record[2] = static_cast<std::uint8_t>(k % 6);
        record[4] = static_cast<std::uint8_t>(k * 13 % 256);
        record[6] = static_cast<std::uint8_t>(k * 29 % 256);
    }
    return image;
}

namespace {

void BM_LoadLevel(benchmark::State& state) {
    const std::vector<std::uint8_t> image = bench::FullLevelImage();
    for (auto _ : state) {
        Level parsed("no-such-level.dat");
        parsed.Parse(image.data(), image.size());
        benchmark::DoNotOptimize(parsed.landscape.get());
    }
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brevane
