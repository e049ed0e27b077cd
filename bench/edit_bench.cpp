// Each whole-map edit, and undo and redo, against the floor of copying the
// height grid once, timed pair by pair in the same run; "over_copy" is the
// median ratio. The goal is within 100 times the copy, so that no stroke
// costs a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "bench_level.h"
#include "edit/editor.h"

namespace brevane {
namespace {

using Clock = std::chrono::steady_clock;

LevelDocument BenchDocument() {
    const std::vector<std::uint8_t> image = bench::FullLevelImage();
    return LevelDocument::FromBytes(image.data(), image.size()).value();
}

// Times the copy of the grid, then timed(), then runs untimed(); reports the
// median of timed over the copy.
void OverCopy(benchmark::State& state, const std::function<void()>& timed, const std::function<void()>& untimed) {
    // Two grids copied back and forth, each seen by the optimizer as read
    // and written, so that the copy is done every time.
    static std::array<std::uint16_t, kLevelCells> grids[2];
    std::vector<double> ratios;
    int turn = 0;
    for (auto _ : state) {
        std::uint16_t* from = grids[turn].data();
        std::uint16_t* to = grids[1 - turn].data();
        turn = 1 - turn;
        benchmark::DoNotOptimize(from);
        benchmark::DoNotOptimize(to);
        const auto start = Clock::now();
        std::copy(from, from + kLevelCells, to);
        benchmark::ClobberMemory();
        const auto middle = Clock::now();
        timed();
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        ratios.push_back(std::chrono::duration<double>(end - middle).count() /
                         std::chrono::duration<double>(middle - start).count());
        state.PauseTiming();
        untimed();
        state.ResumeTiming();
    }
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
    state.counters["over_copy"] = ratios[ratios.size() / 2];
}

// A whole-map brush of each tool, run as the page runs it and undone after.
void BM_WholeMap(benchmark::State& state) {
    Editor editor(BenchDocument());
    BrushStroke brush;
    brush.tool = static_cast<BrushTool>(state.range(0));
    brush.whole_map = true;
    brush.strength = brush.tool == BrushTool::smooth ? 50 : 100;
    brush.height = 700;
    brush.seed = 5;
    state.SetLabel(std::string(brush.tool == BrushTool::raise     ? "raise"
                               : brush.tool == BrushTool::lower   ? "lower"
                               : brush.tool == BrushTool::flatten ? "flatten"
                               : brush.tool == BrushTool::smooth  ? "smooth"
                               : brush.tool == BrushTool::noise   ? "noise"
                                                                  : "set") +
                   " all");
    OverCopy(
        state, [&] { (void)editor.Run(brush); }, [&] { editor.Undo(); });
}
BENCHMARK(BM_WholeMap)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// One dab of the largest brush, copied four ways: the most a stroke's dab does.
void BM_LargestDab(benchmark::State& state) {
    Editor editor(BenchDocument());
    (void)editor.Run(SymmetryChoice{Symmetry::four});
    BrushStroke brush;
    brush.tool = BrushTool::smooth;
    brush.dabs = {{40, 40}};
    brush.radius = BrushStroke::kMostRadius;
    brush.falloff = Falloff::smooth;
    brush.strength = 50;
    OverCopy(
        state, [&] { (void)editor.Run(brush); }, [&] { editor.Undo(); });
}
BENCHMARK(BM_LargestDab)->Unit(benchmark::kMicrosecond);

// Undo and redo of a whole-map step.
void BM_UndoWholeMap(benchmark::State& state) {
    Editor editor(BenchDocument());
    BrushStroke brush;
    brush.whole_map = true;
    brush.strength = 100;
    (void)editor.Run(brush);
    OverCopy(
        state, [&] { editor.Undo(); }, [&] { editor.Redo(); });
}
BENCHMARK(BM_UndoWholeMap)->Unit(benchmark::kMicrosecond);

void BM_RedoWholeMap(benchmark::State& state) {
    Editor editor(BenchDocument());
    BrushStroke brush;
    brush.whole_map = true;
    brush.strength = 100;
    (void)editor.Run(brush);
    editor.Undo();
    OverCopy(
        state, [&] { editor.Redo(); }, [&] { editor.Undo(); });
}
BENCHMARK(BM_RedoWholeMap)->Unit(benchmark::kMicrosecond);

// Undo of deleting all 2000 objects.
void BM_UndoDeleteAll(benchmark::State& state) {
    Editor editor(BenchDocument());
    (void)editor.Run(Selecting{Selecting::By::all, {}, {}, {}, 0});
    (void)editor.Run(ObjectChange{ObjectChange::What::remove, 0, {}});
    OverCopy(
        state, [&] { editor.Undo(); }, [&] { editor.Redo(); });
}
BENCHMARK(BM_UndoDeleteAll)->Unit(benchmark::kMicrosecond);

// The floor alone, for its absolute time.
void BM_CopyHeightGrid(benchmark::State& state) {
    static std::array<std::uint16_t, kLevelCells> from{}, to{};
    for (auto _ : state) {
        std::uint16_t* source = from.data();
        std::uint16_t* target = to.data();
        benchmark::DoNotOptimize(source);
        benchmark::DoNotOptimize(target);
        std::copy(source, source + kLevelCells, target);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyHeightGrid);

}  // namespace
}  // namespace brevane
