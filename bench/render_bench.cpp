// The frame against the floor that drawing pixel by pixel sets: one
// SDL_MapRGB and one store for each of the 589,824 pixels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench_level.h"
#include "display/software_screen.h"
#include "display/video.h"
#include "render/frame.h"
#include "render/terrain_colour.h"
#include "world/level.h"

namespace brevane {
namespace {

struct SoftwareScreen {
    SoftwareScreen() : surface(CreateSoftwareScreen()) { screen = surface; }
    ~SoftwareScreen() {
        screen = nullptr;
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface;
};

// The full benchmark level.
struct FullLevel {
    FullLevel() {
        const std::vector<std::uint8_t> image = bench::FullLevelImage();
        parsed.Parse(image.data(), image.size());
    }
    const Landscape* ground() const { return parsed.landscape.get(); }
    Level parsed{"no-such-level.dat"};
};

void BM_RenderFrame(benchmark::State& state) {
    SoftwareScreen target;
    FullLevel full;
    for (auto _ : state) {
        DrawMap(full.ground());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

void MapRGBFloor(SDL_Surface* surface) {
    for (int y = 0; y < kScreenSize; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < kScreenSize; ++x) {
            row[x] = SDL_MapRGB(surface->format, static_cast<Uint8>(x), static_cast<Uint8>(y), 7);
        }
    }
    benchmark::ClobberMemory();
}

void BM_MapRGBFloor(benchmark::State& state) {
    SoftwareScreen target;
    for (auto _ : state) {
        MapRGBFloor(target.surface);
    }
}
BENCHMARK(BM_MapRGBFloor)->Unit(benchmark::kMillisecond);

// The frame and the floor in turn, timed pair by pair, so that the clock
// speed of a shared machine, which drifts over seconds, weighs on both alike.
// Reports the median of the per-pair ratios as "frame_over_floor".
void BM_FrameOverFloor(benchmark::State& state) {
    SoftwareScreen target;
    FullLevel full;
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        MapRGBFloor(target.surface);
        const auto middle = std::chrono::steady_clock::now();
        DrawMap(full.ground());
        benchmark::ClobberMemory();
        const auto end = std::chrono::steady_clock::now();
        ratios.push_back(std::chrono::duration<double>(end - middle).count() /
                         std::chrono::duration<double>(middle - start).count());
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["frame_over_floor"] = ratios[ratios.size() / 2];
}
BENCHMARK(BM_FrameOverFloor)->Unit(benchmark::kMillisecond);

void BM_HeightColour(benchmark::State& state) {
    std::uint16_t height = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(HeightColour(height));
        height = static_cast<std::uint16_t>(height + 7);
    }
}
BENCHMARK(BM_HeightColour);

}  // namespace
}  // namespace brevane
