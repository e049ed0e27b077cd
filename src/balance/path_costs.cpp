#include "balance/path_costs.h"

#include <algorithm>
#include <cstdlib>
#include <queue>

namespace brevane {

double CostValue(PathCost cost) { return static_cast<double>(cost) / static_cast<double>(kStraightStep); }

PlaneSpread::PlaneSpread() {
    const std::size_t size = static_cast<std::size_t>(kWidth) * kWidth;
    land_.assign(size, 0);  // the border stays water
    centre_.assign(size, 0);
    steps_.assign(size, 0);
    marks_.assign(size, kWater);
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
        std::uint8_t* centres = centre_.data() + Index(0, z);
        for (int x = 0; x < kPlaneSide; ++x) {
            row[x] = cells[x / 2] > 0;
            centres[x] = static_cast<std::uint8_t>(row[x] & x & z & 1);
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
    }
}

std::size_t PlaneSpread::Group(std::size_t i) const {
    while (groups_[i] != i) {
        groups_[i] = groups_[groups_[i]];
        i = groups_[i];
    }
    return i;
}

void PlaneSpread::Join(std::size_t i, std::size_t j) {
    const std::size_t a = Group(i);
    const std::size_t b = Group(j);
    groups_[std::max(a, b)] = std::min(a, b);
}

void PlaneSpread::Spread(const std::vector<Point>& sources, PathCost most) {
    // Only what the last spread reached is marked: put back those points alone.
    for (std::size_t i = 0; i < straight_end_; ++i) {
        marks_[straight_[i].point] = kUnreached;
    }
    for (std::size_t i = 0; i < diagonal_end_; ++i) {
        marks_[diagonal_[i].point] = kUnreached;
    }
    straight_end_ = 0;
    diagonal_end_ = 0;
    straight_.resize(std::max(straight_.size(), sources.size() + 1024));
    groups_.resize(sources.size());
    for (std::size_t i = 0; i < sources.size() && i < kMostSources; ++i) {
        groups_[i] = i;
        const auto at = static_cast<std::uint32_t>(Index(sources[i].x, sources[i].z));
        if (marks_[at] >> kCostShift == 0) {
            marks_[at] |= kTiedBit;  // two sources on one point
            Join(static_cast<std::size_t>(marks_[at] & kLabelBits), i);
            continue;
        }
        marks_[at] = i;
        straight_[straight_end_++] = {0, at};  // the sources come first, at cost 0
    }
    constexpr int kOffset[8] = {1, -1, kWidth, -kWidth, kWidth + 1, -kWidth + 1, kWidth - 1, -kWidth - 1};
    cells_reached_ = 0;
    std::size_t s = 0;
    std::size_t d = 0;
    PathCost* const marks = marks_.data();
    // Each queue ends in an entry no cost reaches, so that taking the
    // cheaper head needs no test of either end, and no branch.
    const Entry end{~PathCost{0}, 0};
    while (s < straight_end_ || d < diagonal_end_) {
        straight_[straight_end_] = end;
        diagonal_[diagonal_end_] = end;
        const bool from_straight = straight_[s].cost <= diagonal_[d].cost;
        const Entry e = from_straight ? straight_[s] : diagonal_[d];
        s += from_straight;
        d += !from_straight;
        const PathCost mark = marks[e.point];
        if (e.cost != mark >> kCostShift) {
            continue;  // reached more cheaply since it was queued
        }
        if (straight_end_ + 5 > straight_.size()) {
            straight_.resize(2 * straight_.size());
        }
        if (diagonal_end_ + 5 > diagonal_.size()) {
            diagonal_.resize(2 * diagonal_.size());
        }
        cells_reached_ += centre_[e.point];
        const PathCost label = mark & kLabelBits;
        const PathCost tied = mark & kTiedBit;
        const unsigned steps = steps_[e.point];
        // Each step without a branch on the costs, which no predictor can
        // guess: the mark is written whatever it becomes, the entry is
        // written and counted only when the step is cheaper.
        for (int k = 0; k < 8; ++k) {
            const bool open = (steps >> k & 1u) != 0;
            const PathCost next = e.cost + (k < 4 ? kStraightStep : kDiagonalStep);
            const auto n = static_cast<std::uint32_t>(static_cast<int>(e.point) + kOffset[k]);
            const PathCost to = marks[n];
            const PathCost to_label = to & kLabelBits;
            const PathCost to_cost = to >> kCostShift;
            const bool meet = open && to_label != label && to_label != kLabelBits;
            if (meet) {
                Join(static_cast<std::size_t>(label), static_cast<std::size_t>(to_label));  // land joins them
            }
            const bool cheaper = open && next < to_cost && next <= most;
            // Every way to a point at its cost is found before it is taken
            // from a queue: ties are complete when it is.
            const bool equal = open && next == to_cost;
            marks[n] = cheaper ? (next << kCostShift | tied | label) : equal ? (to | tied | (meet ? kTiedBit : 0)) : to;
            if (k < 4) {
                straight_[straight_end_] = {next, n};
                straight_end_ += cheaper;
            } else {
                diagonal_[diagonal_end_] = {next, n};
                diagonal_end_ += cheaper;
            }
        }
    }
}

PathCost PlaneSpread::Between(Point from, Point to, std::uint32_t& steps) {
    steps = 0;
    if (searched_.empty()) {
        searched_.resize(marks_.size());
    }
    if (++search_ == 0) {  // the numbers came round: start them again
        std::fill(searched_.begin(), searched_.end(), Searched{});
        search_ = 1;
    }
    const auto estimate = [&to](int x, int z) {
        const PathCost dx = static_cast<PathCost>(std::abs(x - to.x));
        const PathCost dz = static_cast<PathCost>(std::abs(z - to.z));
        const PathCost diagonal = std::min(dx, dz);
        return diagonal * kDiagonalStep + (std::max(dx, dz) - diagonal) * kStraightStep;
    };
    const std::size_t start = Index(from.x, from.z);
    const std::size_t goal = Index(to.x, to.z);
    if (land_[start] == 0 || land_[goal] == 0) {
        return kNoCost;
    }
    // The lowest estimate first; of equal ones the furthest from the start.
    struct Open {
        PathCost estimate, cost;
        std::uint32_t point;
        bool operator<(const Open& o) const {
            return estimate > o.estimate || (estimate == o.estimate && cost < o.cost);
        }
    };
    std::priority_queue<Open> open;
    searched_[start] = {0, 0, search_};
    open.push({estimate(from.x, from.z), 0, static_cast<std::uint32_t>(start)});
    constexpr int kOffset[8] = {1, -1, kWidth, -kWidth, kWidth + 1, -kWidth + 1, kWidth - 1, -kWidth - 1};
    while (!open.empty()) {
        const Open o = open.top();
        open.pop();
        const Searched& here = searched_[o.point];
        if (o.cost != here.cost) {
            continue;  // reached more cheaply since it was queued
        }
        if (o.point == goal) {
            steps = here.steps;
            return o.cost;
        }
        const unsigned moves = steps_[o.point];
        for (int k = 0; k < 8; ++k) {
            if ((moves >> k & 1u) == 0) {
                continue;
            }
            const auto n = static_cast<std::uint32_t>(static_cast<int>(o.point) + kOffset[k]);
            const PathCost next = o.cost + (k < 4 ? kStraightStep : kDiagonalStep);
            Searched& there = searched_[n];
            if (there.search == search_ && there.cost <= next) {
                continue;
            }
            there = {next, here.steps + 1, search_};
            const int x = static_cast<int>(n % kWidth) - 1;
            const int z = static_cast<int>(n / kWidth) - 1;
            open.push({next + estimate(x, z), next, n});
        }
    }
    return kNoCost;
}

}  // namespace brevane
