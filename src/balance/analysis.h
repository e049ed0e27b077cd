#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "balance/path_costs.h"
#include "data/level_file.h"
#include "path/path_finder.h"

namespace brevane {

// One owner that plays, and what it gets of the level.
struct OwnerPart {
    int owner = 0;
    std::size_t units = 0;
    // The land cell nearest to the mean of its units' cells; none without
    // units, or without land.
    bool starts = false;
    int start_x = 0, start_z = 0;  // a cell, 0..127
    std::size_t land = 0;          // the land cells nearer its start than any other's, by path cost
    std::uint64_t height_sum = 0;  // of those cells
    std::size_t room = 0;          // the land cells within the room's cost of its start

    // The mean height of its land, rounded; 0 without land.
    std::uint32_t MeanHeight() const;
};

// The shortest land path between the starts of two owners (indices into the
// owners): its cost and steps as the path search finds them, and, once
// TracePaths has run, its points as the path search gives them.
struct OwnerPath {
    std::size_t a = 0, b = 0;
    bool found = false;
    PathCost cost = 0;  // exact: PlaneSpread::Between's
    std::uint32_t steps = 0;
    std::vector<PathPoint> points;
};

struct BalanceAnalysis {
    // The cost within which land counts as room around a start: 40, 20 cells.
    static constexpr int kRoom = 40;

    int room = kRoom;
    std::vector<OwnerPart> owners;
    std::vector<OwnerPath> paths;  // every pair, a < b, in order
    // Per cell (x + z * 128): the index of the owner whose part it is,
    // PlaneSpread::kNobody (water, or land no start reaches) or kTiedPart.
    std::vector<std::int16_t> part;
};
constexpr std::int16_t kTiedPart = -2;

// The owners with units, in order.
std::vector<int> OwnersWithUnits(const LevelImage& level);

// The analysis of how fair the level is for owners (each 0..255, in the
// order given). Throws std::bad_alloc without memory. spread is room to
// work in, which an editor that analyses after every step keeps.
BalanceAnalysis AnalyseBalance(const LevelImage& level, const std::vector<int>& owners, int room, PlaneSpread& spread);
BalanceAnalysis AnalyseBalance(const LevelImage& level, const std::vector<int>& owners,
                               int room = BalanceAnalysis::kRoom);

// The points of every path found, by the path search itself, for a picture.
void TracePaths(const LevelImage& level, BalanceAnalysis& analysis);

// Its lines: one per owner, one per pair, then the verdict of each measure.
// unfair is set when a verdict is "unfair: ..." rather than a ratio.
std::vector<std::string> BalanceLines(const BalanceAnalysis& analysis, bool& unfair);

}  // namespace brevane
