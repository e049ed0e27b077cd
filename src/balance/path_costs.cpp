#include "balance/path_costs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

namespace brevane {

namespace {

// Calls step with each of the eight directions as a constant of its type, so
// that every direction's offsets and costs are folded in where it is used.
template <typename Step>
void EachDirection(Step& step) {
    [&]<int... d>(std::integer_sequence<int, d...>) { (step(std::integral_constant<int, d>{}), ...); }
    (std::make_integer_sequence<int, 8>{});
}

}  // namespace

double CostValue(PathCost cost) { return static_cast<double>(cost) / static_cast<double>(kStraightStep); }

PlaneSpread::PlaneSpread() {
    const std::size_t size = static_cast<std::size_t>(kWidth) * kWidth;
    land_.assign(size, 0);  // the border stays water
    steps_.assign(size, 0);
    marks_.assign(size, kWater);
    labels_.assign(size, kWaterLabel);
    straight_.resize(1024);
    diagonal_.resize(1024);
}

void PlaneSpread::SetLand(const std::array<std::uint16_t, kLevelCells>& heights) {
    const std::size_t size = static_cast<std::size_t>(kWidth) * kWidth;
    std::vector<std::uint8_t>& land = land_;
    straight_end_ = 0;
    diagonal_end_ = 0;
    for (int z = 0; z < kPlaneSide; ++z) {
        const std::uint16_t* cells = heights.data() + z / 2 * kLevelSide;
        std::uint8_t* row = land.data() + Index(0, z);
        for (int x = 0; x < kPlaneSide; ++x) {
            row[x] = cells[x / 2] > 0;
        }
    }
    // Bit k of a point's steps: step k leads to land, and a diagonal one
    // passes land on both sides. The order is that of the offsets in Spread.
    for (int z = 0; z < kPlaneSide; ++z) {
        const std::uint8_t* at = land.data() + Index(0, z);
        const std::uint8_t* above = at - kWidth;
        const std::uint8_t* below = at + kWidth;
        std::uint8_t* out = steps_.data() + Index(0, z);
        for (int x = 0; x < kPlaneSide; ++x) {
            const unsigned right = at[x + 1], left = at[x - 1], down = below[x], up = above[x];
            const unsigned mask = right | left << 1 | down << 2 | up << 3 | (below[x + 1] & right & down) << 4 |
                                  (above[x + 1] & right & up) << 5 | (below[x - 1] & left & down) << 6 |
                                  (above[x - 1] & left & up) << 7;
            out[x] = static_cast<std::uint8_t>(at[x] != 0 ? mask : 0);
        }
    }
    for (std::size_t p = 0; p < size; ++p) {
        marks_[p] = land[p] != 0 ? kUnreached : kWater;
        labels_[p] = land[p] != 0 ? kUnreachedLabel : kWaterLabel;
    }
    // The islands: cells of land joined through their four neighbours, as
    // points of the plane join only where a straight step crosses from one
    // cell to the next (a diagonal step between two cells needs the two
    // beside it). Kept as the runs of land of each row, each joined to the
    // runs of the row before that share a column with it.
    runs_.clear();
    for (int z = 0; z < kLevelSide; ++z) {
        row_runs_[static_cast<std::size_t>(z)] = runs_.size();
        const std::uint16_t* cells = heights.data() + static_cast<std::size_t>(z) * kLevelSide;
        for (int x = 0; x < kLevelSide;) {
            if (cells[x] == 0) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < kLevelSide && cells[x] > 0) {
                ++x;
            }
            runs_.push_back({first, x - 1, static_cast<std::uint32_t>(runs_.size())});
        }
        if (z == 0) {
            continue;
        }
        std::size_t above = row_runs_[static_cast<std::size_t>(z - 1)];
        std::size_t here = row_runs_[static_cast<std::size_t>(z)];
        const std::size_t above_end = here;
        while (above < above_end && here < runs_.size()) {
            if (runs_[above].first <= runs_[here].last && runs_[here].first <= runs_[above].last) {
                const std::uint32_t a = RunIsland(above);
                const std::uint32_t b = RunIsland(here);
                runs_[std::max(a, b)].island = std::min(a, b);
            }
            if (runs_[above].last < runs_[here].last) {
                ++above;
            } else {
                ++here;
            }
        }
    }
    row_runs_[kLevelSide] = runs_.size();
}

std::size_t PlaneSpread::CellsReached() const {
    std::size_t reached = 0;
    for (int z = 1; z < kPlaneSide; z += 2) {
        const PathCost* row = marks_.data() + Index(0, z);
        for (int x = 1; x < kPlaneSide; x += 2) {
            reached += (row[x] & kLabelBits) != kLabelBits;
        }
    }
    return reached;
}

std::uint32_t PlaneSpread::RunIsland(std::size_t run) {
    auto i = static_cast<std::uint32_t>(run);
    while (runs_[i].island != i) {
        runs_[i].island = runs_[runs_[i].island].island;
        i = runs_[i].island;
    }
    return i;
}

// The island of the land cell at (x, z), as the number of one of its runs.
std::uint32_t PlaneSpread::IslandOf(int x, int z) {
    for (std::size_t run = row_runs_[static_cast<std::size_t>(z)]; run < row_runs_[static_cast<std::size_t>(z) + 1];
         ++run) {
        if (runs_[run].first <= x && x <= runs_[run].last) {
            return RunIsland(run);
        }
    }
    return kNoIsland;
}

void PlaneSpread::Spread(const std::vector<Point>& sources, PathCost most) {
    ForgetLastSpread();
    QueueSources(sources);
    TakeCheapestFirst(most);
}

void PlaneSpread::ForgetLastSpread() {
    // Only what the last spread reached is marked: put back those points alone.
    for (std::size_t i = 0; i < straight_end_; ++i) {
        marks_[straight_[i].point] = kUnreached;
        labels_[straight_[i].point] = kUnreachedLabel;
    }
    for (std::size_t i = 0; i < diagonal_end_; ++i) {
        marks_[diagonal_[i].point] = kUnreached;
        labels_[diagonal_[i].point] = kUnreachedLabel;
    }
    straight_end_ = 0;
    diagonal_end_ = 0;
    borders_found_ = false;
}

void PlaneSpread::QueueSources(const std::vector<Point>& sources) {
    straight_.resize(std::max(straight_.size(), sources.size() + 1024));
    groups_.resize(sources.size());
    for (std::size_t i = 0; i < sources.size() && i < kMostSources; ++i) {
        groups_[i] = IslandOf(sources[i].x / 2, sources[i].z / 2);
        const auto at = static_cast<std::uint32_t>(Index(sources[i].x, sources[i].z));
        if (marks_[at] >> kCostShift == 0) {
            marks_[at] |= kTiedBit;  // two sources on one point
            continue;
        }
        marks_[at] = i;
        straight_[straight_end_++] = {0, at};  // the sources come first, at cost 0
    }
}

void PlaneSpread::TakeCheapestFirst(PathCost most) {
    // The ends in locals, which the writes to the marks
    // cannot alias: the loop keeps them in registers.
    std::size_t straight_end = straight_end_;
    std::size_t diagonal_end = diagonal_end_;
    std::size_t s = 0;
    std::size_t d = 0;
    PathCost* const marks = marks_.data();
    // Each queue ends in an entry no cost reaches, so that taking the
    // cheaper head needs no test of either end, and no branch.
    const Entry end{~PathCost{0}, 0};
    while (s < straight_end || d < diagonal_end) {
        straight_[straight_end] = end;
        diagonal_[diagonal_end] = end;
        // The marks of points a few places on in each queue, whose reads
        // would otherwise each wait on the memory.
        const std::uint32_t straight_ahead = straight_[std::min(s + kAhead, straight_end)].point;
        const std::uint32_t diagonal_ahead = diagonal_[std::min(d + kAhead, diagonal_end)].point;
        __builtin_prefetch(marks + straight_ahead);
        __builtin_prefetch(marks + diagonal_ahead);
        const bool from_straight = straight_[s].cost <= diagonal_[d].cost;
        const Entry e = from_straight ? straight_[s] : diagonal_[d];
        s += from_straight;
        d += !from_straight;
        const PathCost mark = marks[e.point];
        if (e.cost != mark >> kCostShift) {
            continue;  // reached more cheaply since it was queued
        }
        if (straight_end + 5 > straight_.size()) {
            straight_.resize(2 * straight_.size());
        }
        if (diagonal_end + 5 > diagonal_.size()) {
            diagonal_.resize(2 * diagonal_.size());
        }
        const PathCost label = mark & kLabelBits;
        labels_[e.point] = static_cast<std::uint16_t>(label);  // taken: the label is final
        const PathCost tied = mark & kTiedBit;
        const unsigned steps = steps_[e.point];
        Entry* const straight = straight_.data();
        Entry* const diagonal = diagonal_.data();
        // Each step without a branch on the costs, which no predictor can
        // guess: the mark is written whatever it becomes, the entry is
        // written and counted only when the step is cheaper.
        const auto step = [&](auto k) {
            const bool open = (steps >> k & 1u) != 0;
            const PathCost next = e.cost + (k < 4 ? kStraightStep : kDiagonalStep);
            const auto n = static_cast<std::uint32_t>(static_cast<int>(e.point) + kOffset[k]);
            const PathCost to = marks[n];
            const PathCost to_label = to & kLabelBits;
            const PathCost to_cost = to >> kCostShift;
            const bool meet = to_label != label;
            const bool cheaper = open && next < to_cost && next <= most;
            // Every way to a point at its cost is found before it is taken
            // from a queue: ties are complete when it is.
            const bool equal = open && next == to_cost;
            marks[n] = cheaper ? (next << kCostShift | tied | label) : equal ? (to | tied | (meet ? kTiedBit : 0)) : to;
            if constexpr (k < 4) {
                straight[straight_end] = {next, n};
                straight_end += cheaper;
            } else {
                diagonal[diagonal_end] = {next, n};
                diagonal_end += cheaper;
            }
        };
        EachDirection(step);
    }
    straight_end_ = straight_end;
    diagonal_end_ = diagonal_end;
}

namespace {

// The inverse of the diagonal step's share above a straight step, modulo
// 2^64: a cost of n steps, d of them diagonal, is n 2^36 + d (kDiagonalStep
// - kStraightStep), and that share is odd.
constexpr PathCost InverseOfOdd(PathCost odd) {
    PathCost inverse = odd;  // right in its lowest 3 bits; each round doubles them
    for (int round = 0; round < 5; ++round) {
        inverse *= 2 - odd * inverse;
    }
    return inverse;
}
constexpr PathCost kDiagonalShare = kDiagonalStep - kStraightStep;
constexpr PathCost kInverseShare = InverseOfOdd(kDiagonalShare);
static_assert(kDiagonalShare * kInverseShare == 1);

}  // namespace

std::uint32_t StepsOf(PathCost cost) {
    const PathCost mask = kStraightStep - 1;
    const PathCost diagonal = (cost & mask) * kInverseShare & mask;
    return static_cast<std::uint32_t>((cost - diagonal * kDiagonalShare) >> 36);
}

void PlaneSpread::FindBorders() {
    // Each pair of neighbours once (to the right and the three below), both
    // marked where their labels differ and neither is water, a row at a
    // time; then the marked points in order, eight at a time where none is.
    const std::size_t size = labels_.size();
    border_marks_.assign(size, 0);
    borders_.resize(size);
    meets_.resize(kPlaneSide);
    const std::uint16_t* const labels = labels_.data();
    std::uint8_t* const marked = border_marks_.data();
    std::uint8_t* const meets = meets_.data();
    for (const int offset : {1, kWidth - 1, kWidth, kWidth + 1}) {
        for (int z = 0; z < kPlaneSide; ++z) {
            const std::size_t first = Index(0, z);
            const std::uint16_t* const here = labels + first;
            const std::uint16_t* const there = here + offset;
            for (std::size_t x = 0; x < kPlaneSide; ++x) {
                meets[x] = static_cast<std::uint8_t>((here[x] != there[x]) & (here[x] != kWaterLabel) &
                                                     (there[x] != kWaterLabel));
            }
            for (std::size_t x = 0; x < kPlaneSide; ++x) {
                marked[first + x] |= meets[x];
            }
            for (std::size_t x = 0; x < kPlaneSide; ++x) {
                marked[first + static_cast<std::size_t>(offset) + x] |= meets[x];
            }
        }
    }
    std::size_t end = 0;
    for (std::size_t p = 0; p < size; p += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, marked + p, std::min<std::size_t>(8, size - p));
        if (eight == 0) {
            continue;
        }
        for (std::size_t q = p; q < p + 8 && q < size; ++q) {
            borders_[end] = static_cast<std::uint32_t>(q);
            end += marked[q];
        }
    }
    borders_end_ = end;
    borders_found_ = true;
}

PathCost PlaneSpread::Estimate(Point to, int x, int z) {
    const PathCost dx = static_cast<PathCost>(std::abs(x - to.x));
    const PathCost dz = static_cast<PathCost>(std::abs(z - to.z));
    const PathCost diagonal = std::min(dx, dz);
    return diagonal * kDiagonalStep + (std::max(dx, dz) - diagonal) * kStraightStep;
}

PathCost PlaneSpread::Between(Point from, Point to, std::uint32_t& steps) {
    steps = 0;
    const std::size_t start = Index(from.x, from.z);
    const std::size_t goal = Index(to.x, to.z);
    if (land_[start] == 0 || land_[goal] == 0) {
        return kNoCost;
    }
    if (searched_.empty()) {
        searched_.resize(marks_.size());
    }
    if (++search_ == kSearchesRoundAt) {  // the numbers came round: start them again
        std::fill(searched_.begin(), searched_.end(), Searched{});
        search_ = 1;
    }
    const std::uint32_t seen = 2 * search_;  // and seen + 1 once taken
    if (start == goal) {
        return 0;
    }
    // Where the goal is a source of the last Spread, the land nearest it
    // (its label) has the spread's cost to it: a path may end on reaching
    // that land, at its cost so far plus the spread's. Where the start is
    // one, a shortest path leaves the land nearest it for the last time at
    // a point beside other land, whose cost the spread knows: those points
    // are where the search starts, and it enters no other point of that land.
    const std::uint16_t ending = marks_[goal] >> kCostShift == 0 ? labels_[goal] : kNoLabelAt;
    const std::uint16_t inside = marks_[start] >> kCostShift == 0 ? labels_[start] : kNoLabelAt;
    seeds_.clear();
    if (inside == kNoLabelAt) {
        seeds_.push_back({Estimate(to, from.x, from.z), static_cast<std::uint32_t>(start)});
        searched_[start] = {0, seen};
    } else {
        if (!borders_found_) {
            FindBorders();
        }
        for (std::size_t k = 0; k < borders_end_; ++k) {
            const std::uint32_t border = borders_[k];
            if (labels_[border] == inside) {
                const PathCost cost = marks_[border] >> kCostShift;
                searched_[border] = {cost, seen};
                const int x = static_cast<int>(border % kWidth) - 1;
                const int z = static_cast<int>(border / kWidth) - 1;
                seeds_.push_back({cost + Estimate(to, x, z), border});
            }
        }
        std::sort(seeds_.begin(), seeds_.end(), [](const Open& a, const Open& b) { return a.key < b.key; });
    }
    // A* as Dijkstra's search over the reduced costs of the steps, a step's
    // cost plus the estimate where it leads less the one where it leaves:
    // all at least 0, as the estimate never overestimates, and with the
    // octile distance as estimate one of six values. Each value has a queue
    // of its own, which then takes its entries in order of their keys (cost
    // so far plus estimate), in place of a heap. Those of value 0 share the
    // lowest key and go on a stack, taken first: the last in is the furthest
    // from the start, so that among equal keys the search runs to the goal.
    // The seeds, in order of their keys, are one queue more; every queue but
    // the stack ends in an entry no key reaches.
    constexpr PathCost kAbove[kReducedCosts - 1] = {
        0, 2 * kStraightStep - kDiagonalStep, 2 * (kDiagonalStep - kStraightStep), kDiagonalStep, 2 * kStraightStep};
    const Open end{~PathCost{0}, 0};
    seeds_.push_back(end);
    std::size_t head[kReducedCosts + 1] = {};
    std::size_t tail[kReducedCosts] = {};
    for (std::vector<Open>& queue : open_) {
        if (queue.size() < 2) {
            queue.resize(1024);
        }
        queue[0] = end;
    }
    PathCost best = kNoCost;  // the least cost of a path found
    for (;;) {
        Open o = end;
        if (tail[0] > 0) {
            o = open_[0][--tail[0]];
        } else {
            std::size_t lowest = 1;
            for (std::size_t q = 2; q < kReducedCosts; ++q) {
                lowest = open_[q][head[q]].key < open_[lowest][head[lowest]].key ? q : lowest;
            }
            const bool seed = seeds_[head[kReducedCosts]].key < open_[lowest][head[lowest]].key;
            o = seed ? seeds_[head[kReducedCosts]] : open_[lowest][head[lowest]];
            ++head[seed ? kReducedCosts : lowest];
        }
        if (o.key >= best) {
            break;  // no path left costs less (every queue empty: the key no key reaches)
        }
        Searched& here = searched_[o.point];
        if (here.search != seen) {
            continue;  // taken before: the first time a point is taken it is at its least cost
        }
        here.search = seen + 1;
        if (o.point == goal || labels_[o.point] == ending) {
            best = std::min(best, here.cost + (o.point == goal ? 0 : marks_[o.point] >> kCostShift));
            continue;
        }
        const int x = static_cast<int>(o.point % kWidth) - 1;
        const int z = static_cast<int>(o.point / kWidth) - 1;
        const unsigned moves = steps_[o.point];
        const auto step = [&](auto k) {
            constexpr int kStepX[8] = {1, -1, 0, 0, 1, 1, -1, -1};
            constexpr int kStepZ[8] = {0, 0, 1, -1, 1, -1, 1, -1};
            const auto n = static_cast<std::uint32_t>(static_cast<int>(o.point) + kOffset[k]);
            if ((moves >> k & 1u) == 0 || labels_[n] == inside) {
                return;
            }
            const PathCost next = here.cost + (k < 4 ? kStraightStep : kDiagonalStep);
            Searched& there = searched_[n];
            if (there.search >= seen && there.cost <= next) {
                return;
            }
            there = {next, seen};
            const PathCost key = next + Estimate(to, x + kStepX[k], z + kStepZ[k]);
            const PathCost reduced = key - o.key;
            std::size_t q = 0;
            for (const PathCost above : kAbove) {
                q += reduced > above;
            }
            std::vector<Open>& queue = open_[q];
            if (tail[q] + 2 > queue.size()) {
                queue.resize(2 * queue.size());
            }
            queue[tail[q]++] = {key, n};
            queue[tail[q]] = end;
        };
        EachDirection(step);
    }
    steps = best == kNoCost ? 0 : StepsOf(best);
    return best;
}

}  // namespace brevane
