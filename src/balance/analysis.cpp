#include "balance/analysis.h"

#include <algorithm>
#include <set>

#include "world/landscape.h"
#include "world/object.h"

namespace brevane {

namespace {

// The mean of count whole numbers that add up to sum, rounded (halves up: all are positive).
std::uint64_t MeanRounded(std::uint64_t sum, std::uint64_t count) { return (2 * sum + count) / (2 * count); }

// Where an owner starts: the land cell nearest the mean of its units' cells,
// ties to the smaller z, then the smaller x.
void FindStart(const LevelImage& level, OwnerPart& part) {
    std::uint64_t sum_x = 0, sum_z = 0;
    for (const LevelRecord& r : level.records) {
        if (r.kind == kKindUnit && r.owner == part.owner) {
            ++part.units;
            sum_x += r.x / 2;
            sum_z += r.z / 2;
        }
    }
    if (part.units == 0) {
        return;
    }
    const auto mean_x = static_cast<int>(MeanRounded(sum_x, part.units));
    const auto mean_z = static_cast<int>(MeanRounded(sum_z, part.units));
    // Ring by ring round the mean (the cells r away across or down), as far
    // as a ring can hold a cell nearer than the nearest found: no cell of
    // ring r lies nearer than r.
    int best = -1;
    const auto look = [&](int x, int z) {
        if (x < 0 || z < 0 || x >= kLevelSide || z >= kLevelSide ||
            level.heights[static_cast<std::size_t>(x + z * kLevelSide)] == 0) {
            return;
        }
        const int distance = (x - mean_x) * (x - mean_x) + (z - mean_z) * (z - mean_z);
        if (best < 0 || distance < best ||
            (distance == best && (z < part.start_z || (z == part.start_z && x < part.start_x)))) {
            best = distance;
            part.starts = true;
            part.start_x = x;
            part.start_z = z;
        }
    };
    for (int r = 0; r < kLevelSide && (best < 0 || r * r <= best); ++r) {
        for (int x = mean_x - r; x <= mean_x + r; ++x) {
            look(x, mean_z - r);
            look(x, mean_z + r);
        }
        for (int z = mean_z - r + 1; z < mean_z + r; ++z) {
            look(mean_x - r, z);
            look(mean_x + r, z);
        }
    }
}

// The point of the coordinate plane at the centre of an owner's start cell: 2x + 0.5 rounded.
PlaneSpread::Point CentreOf(const OwnerPart& owner) { return {2 * owner.start_x + 1, 2 * owner.start_z + 1}; }

// The owners that start somewhere as the sources of a spread: each
// source's point, and the owner of each source.
struct StartSources {
    std::vector<PlaneSpread::Point> points;
    std::vector<std::size_t> owner;
};

StartSources SourcesOf(const std::vector<OwnerPart>& owners) {
    StartSources sources;
    for (std::size_t i = 0; i < owners.size(); ++i) {
        if (owners[i].starts) {
            sources.points.push_back(CentreOf(owners[i]));
            sources.owner.push_back(i);
        }
    }
    return sources;
}

// Each land cell to the start it is nearest to, all starts spreading at
// once: the analysis's part and each owner's land and heights. Gives the
// cells within most of each owner's start that are nearest to it.
std::vector<std::size_t> ShareTheLand(const LevelImage& level, const StartSources& sources, PathCost most,
                                      PlaneSpread& spread, BalanceAnalysis& analysis) {
    spread.Spread(sources.points, kNoCost - 1);
    std::vector<std::size_t> near(analysis.owners.size(), 0);
    analysis.part.assign(kLevelCells, PlaneSpread::kNobody);
    for (int z = 0; z < kLevelSide; ++z) {
        for (int x = 0; x < kLevelSide; ++x) {
            const std::size_t cell = static_cast<std::size_t>(x + z * kLevelSide);
            const std::int16_t source = spread.Nearest(2 * x + 1, 2 * z + 1);
            if (level.heights[cell] == 0 || source == PlaneSpread::kNobody) {
                continue;
            }
            if (spread.Tied(2 * x + 1, 2 * z + 1)) {
                analysis.part[cell] = kTiedPart;
                continue;
            }
            const std::size_t index = sources.owner[static_cast<std::size_t>(source)];
            near[index] += spread.Cost(2 * x + 1, 2 * z + 1) <= most;
            analysis.part[cell] = static_cast<std::int16_t>(index);
            ++analysis.owners[index].land;
            analysis.owners[index].height_sum += level.heights[cell];
        }
    }
    return near;
}

// The path between each pair whose starts the land joins (the spread of
// every start found which), into the analysis's paths.
void PairPaths(const StartSources& sources, PlaneSpread& spread, BalanceAnalysis& analysis) {
    std::vector<std::size_t> source_of(analysis.owners.size(), sources.points.size());
    for (std::size_t s = 0; s < sources.owner.size(); ++s) {
        source_of[sources.owner[s]] = s;
    }
    for (std::size_t a = 0; a < analysis.owners.size(); ++a) {
        for (std::size_t b = a + 1; b < analysis.owners.size(); ++b) {
            const bool joined = source_of[a] < sources.points.size() && source_of[b] < sources.points.size() &&
                                spread.Joined(source_of[a], source_of[b]);
            OwnerPath path;
            path.a = a;
            path.b = b;
            if (joined) {
                path.cost = spread.Between(CentreOf(analysis.owners[a]), CentreOf(analysis.owners[b]), path.steps);
                path.found = path.cost != kNoCost;
            }
            analysis.paths.push_back(std::move(path));
        }
    }
}

// The room around each start: the land within the room's cost. Where
// every other start lies more than twice that cost away, no land within
// it is as near another start, so the spread from all of them counted
// it already (near); otherwise a spread of its own, no further than the cost.
void MeasureRooms(const std::vector<std::size_t>& near, PathCost most, PlaneSpread& spread, BalanceAnalysis& analysis) {
    std::vector<bool> crowded(analysis.owners.size(), false);
    for (const OwnerPath& path : analysis.paths) {
        if (path.found && path.cost <= 2 * most) {
            crowded[path.a] = crowded[path.b] = true;
        }
    }
    for (std::size_t i = 0; i < analysis.owners.size(); ++i) {
        OwnerPart& owner = analysis.owners[i];
        if (owner.starts && crowded[i]) {
            spread.Spread({CentreOf(owner)}, most);
            owner.room = spread.CellsReached();
        } else if (owner.starts) {
            owner.room = near[i];
        }
    }
}

std::vector<PathPoint> FindPath(const Landscape& ground, const OwnerPart& from, const OwnerPart& to) {
    Unit walker(0);
    walker.location.x = static_cast<float>(2 * from.start_x + 1);
    walker.location.z = static_cast<float>(2 * from.start_z + 1);
    PathFinder finder(&walker, 2 * to.start_x + 1, 2 * to.start_z + 1, &ground);
    return finder.Search() == 1 ? finder.Path() : std::vector<PathPoint>{};
}

}  // namespace

std::uint32_t OwnerPart::MeanHeight() const {
    return land == 0 ? 0 : static_cast<std::uint32_t>(MeanRounded(height_sum, land));
}

void TracePaths(const LevelImage& level, BalanceAnalysis& analysis) {
    Landscape ground;
    ground.Create(kLevelSide);
    ground.heights.assign(level.heights.begin(), level.heights.end());
    for (OwnerPath& path : analysis.paths) {
        if (path.found) {
            path.points = FindPath(ground, analysis.owners[path.a], analysis.owners[path.b]);
        }
    }
}

std::vector<int> OwnersWithUnits(const LevelImage& level) {
    std::set<int> owners;
    for (const LevelRecord& r : level.records) {
        if (r.kind == kKindUnit) {
            owners.insert(r.owner);
        }
    }
    return {owners.begin(), owners.end()};
}

BalanceAnalysis AnalyseBalance(const LevelImage& level, const std::vector<int>& owners, int room) {
    PlaneSpread spread;
    return AnalyseBalance(level, owners, room, spread);
}

BalanceAnalysis AnalyseBalance(const LevelImage& level, const std::vector<int>& owners, int room, PlaneSpread& spread) {
    BalanceAnalysis analysis;
    analysis.room = room;
    for (const int owner : owners) {
        OwnerPart part;
        part.owner = owner;
        FindStart(level, part);
        analysis.owners.push_back(part);
    }
    spread.SetLand(level.heights);
    const StartSources sources = SourcesOf(analysis.owners);
    const PathCost most = static_cast<PathCost>(room) * kStraightStep;
    const std::vector<std::size_t> near = ShareTheLand(level, sources, most, spread, analysis);
    PairPaths(sources, spread, analysis);
    MeasureRooms(near, most, spread, analysis);
    return analysis;
}

}  // namespace brevane
