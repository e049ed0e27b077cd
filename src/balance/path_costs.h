#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/level_file.h"

namespace brevane {

// The path search's costs over a level's coordinate plane (0..255 each way,
// two coordinates to a cell), exactly: a straight step costs 1, a diagonal
// one the square root of 2, taken only where both straight neighbours it
// passes are land. A cost is held as a whole number, the cost times 2^36
// with each diagonal step's share rounded once. No path has more than 65536
// steps, so the rounding adds up to less than 2^-20, while two paths of
// other numbers of straight and diagonal steps differ by more than 2^-18:
// no two come out equal, nor in the wrong order, and ties and orders are the
// same on every machine.
using PathCost = std::uint64_t;
constexpr PathCost kStraightStep = PathCost{1} << 36;
constexpr PathCost kDiagonalStep = 97184015999;  // the square root of 2 times 2^36, rounded
constexpr PathCost kNoCost = (PathCost{1} << 54) - 1;

constexpr int kPlaneSide = 2 * kLevelSide;

// The cost C as the path search prints it (C / 2^36).
double CostValue(PathCost cost);
// The number of steps of a path of cost C: C is n 2^36 plus d times the
// diagonal step's share above a straight one for n steps, d of them
// diagonal, and no two such pairs give one cost.
std::uint32_t StepsOf(PathCost cost);

// Spreads from points of the plane over the land, cheapest first, as far as
// a cost: Dijkstra's search with two queues in place of a heap, which the
// two step costs allow (each queue takes its entries in order of cost).
class PlaneSpread {
public:
    static constexpr std::int16_t kNobody = -1;
    static constexpr std::size_t kMostSources = 511;
    static constexpr std::size_t kAhead = 8;

    PlaneSpread();
    // The land of a level: a coordinate is land where its cell is above
    // water. The memory of one level is kept for the next.
    void SetLand(const std::array<std::uint16_t, kLevelCells>& heights);

    // From each source (x, z) at once (at most kMostSources), no further
    // than most. Sources must be land.
    struct Point {
        int x = 0;
        int z = 0;
    };
    void Spread(const std::vector<Point>& sources, PathCost most);

    // After a Spread: the least cost from any source (kNoCost where none
    // reaches), the index of the source it is nearest to (kNobody where none
    // reaches), and whether two or more sources are equally near.
    PathCost Cost(int x, int z) const {
        const PathCost mark = marks_[Index(x, z)];
        return (mark & kLabelBits) == kLabelBits ? kNoCost : mark >> kCostShift;
    }
    std::int16_t Nearest(int x, int z) const {
        const auto label = static_cast<std::int16_t>(marks_[Index(x, z)] & kLabelBits);
        return label == kNoLabel ? kNobody : label;
    }
    bool Tied(int x, int z) const { return (marks_[Index(x, z)] & kTiedBit) != 0; }
    // The cost of a shortest land path from one point to another, and its
    // number of steps; kNoCost where there is none. A* with the distance
    // over the grid (diagonal steps, then straight ones), which never
    // overestimates: the cost the path search finds, searched in a fraction
    // of its time. Leaves what a Spread found as it was.
    // Where from and to are sources of the last Spread, the search crosses
    // only the land between the land nearest each, whose costs to them the
    // spread knows.
    PathCost Between(Point from, Point to, std::uint32_t& steps);

    // Whether land joins sources i and j of the last Spread, however far
    // apart they are.
    bool Joined(std::size_t i, std::size_t j) const { return groups_[i] == groups_[j]; }
    // The land cells whose centres (2x + 1, 2z + 1) the spread reached.
    std::size_t CellsReached() const;

private:
    static constexpr int kWidth = kPlaneSide + 2;  // a border of water round the plane
    static std::size_t Index(int x, int z) { return static_cast<std::size_t>(x + 1 + (z + 1) * kWidth); }
    // The eight steps' offsets in the plane, in the order of the bits of steps_.
    static constexpr int kOffset[8] = {1, -1, kWidth, -kWidth, kWidth + 1, -kWidth + 1, kWidth - 1, -kWidth - 1};

    // A point's mark, one word that a spread reads at once: its cost above
    // bit 10, whether it is tied in bit 9, its nearest source below.
    static constexpr int kCostShift = 10;
    static constexpr PathCost kTiedBit = PathCost{1} << 9;
    static constexpr PathCost kLabelBits = kTiedBit - 1;
    static constexpr std::int16_t kNoLabel = static_cast<std::int16_t>(kLabelBits);
    static constexpr PathCost kUnreached = ~PathCost{0};
    // Water: cost 0 and no source, so that no step into it is ever cheaper,
    // and a spread needs no test of where it steps.
    static constexpr PathCost kWater = kLabelBits;

    struct Entry {
        PathCost cost;
        std::uint32_t point;
    };
    std::vector<std::uint8_t> land_;
    std::vector<PathCost> marks_;
    // Per point the label of a point a spread has taken, as in its mark;
    // another value where it has not, and another for water.
    static constexpr std::uint16_t kUnreachedLabel = kLabelBits;
    static constexpr std::uint16_t kWaterLabel = kLabelBits + 1;
    static constexpr std::uint16_t kNoLabelAt = kLabelBits + 2;  // the label of no point
    std::vector<std::uint16_t> labels_;
    // The points taken that have a neighbour (diagonal ones too) of another
    // label, or one not taken, found once a search needs them.
    bool borders_found_ = false;
    std::vector<std::uint8_t> border_marks_, meets_;
    std::vector<std::uint32_t> borders_;
    std::size_t borders_end_ = 0;
    std::vector<std::uint8_t> steps_;  // per point: bit k when step k may be taken from it
    // The queues, kept for reuse; each holds its entries up to its end, and
    // room for a point's four steps more.
    std::vector<Entry> straight_, diagonal_;
    std::size_t straight_end_ = 0, diagonal_end_ = 0;
    // Between's own: per point the cost so far, valid where the point's
    // search number is twice the search's (seen) or one more (taken); the
    // queues, one a reduced cost.
    struct Searched {
        PathCost cost = 0;
        std::uint32_t search = 0;
    };
    struct Open {
        PathCost key;
        std::uint32_t point;
    };
    static constexpr std::size_t kReducedCosts = 6;
    static constexpr std::uint32_t kSearchesRoundAt = std::uint32_t{1} << 31;
    // Spread's steps: unmark what the last one reached, queue the sources at
    // cost 0, then take the queues' points cheapest first, stepping on from
    // each no further than most.
    void ForgetLastSpread();
    void QueueSources(const std::vector<Point>& sources);
    void TakeCheapestFirst(PathCost most);
    void FindBorders();
    static PathCost Estimate(Point to, int x, int z);
    std::vector<Searched> searched_;
    std::vector<Open> open_[kReducedCosts];
    std::vector<Open> seeds_;
    std::uint32_t search_ = 0;
    // The runs of land of each row, row z's from row_runs_[z] on, each with
    // the number of a run of its island (one run of each island has its own
    // number); and per source of the last Spread its island.
    struct Run {
        int first, last;
        std::uint32_t island;
    };
    static constexpr std::uint32_t kNoIsland = ~std::uint32_t{0};
    std::uint32_t RunIsland(std::size_t run);
    std::uint32_t IslandOf(int x, int z);
    std::vector<Run> runs_;
    std::array<std::size_t, kLevelSide + 1> row_runs_{};
    std::vector<std::uint32_t> groups_;
};

}  // namespace brevane
