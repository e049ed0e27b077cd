// The balance analysis on levels built by the test, against values worked
// out by hand from its definitions (HACKING.md, "The balance analysis") and
// against the path search itself.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <queue>

#include "balance/analysis.h"
#include "path/path_finder.h"
#include "world/landscape.h"
#include "world/object.h"

namespace brevane {
namespace {

// A level of water with land where land(x, z) says, at height(x, z).
LevelImage LandLevel(const std::function<bool(int, int)>& land, const std::function<int(int, int)>& height) {
    LevelImage level;
    for (int z = 0; z < kLevelSide; ++z) {
        for (int x = 0; x < kLevelSide; ++x) {
            level.heights[static_cast<std::size_t>(x + z * kLevelSide)] =
                static_cast<std::uint16_t>(land(x, z) ? height(x, z) : 0);
        }
    }
    return level;
}

// A unit of owner at object coordinates x, z in record k.
void PutUnit(LevelImage& level, int k, int owner, int x, int z) {
    level.records[static_cast<std::size_t>(k)] = {0, kKindUnit, static_cast<std::uint8_t>(owner),
                                                  static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(z)};
}

std::vector<std::string> Lines(const BalanceAnalysis& analysis, bool& unfair) { return BalanceLines(analysis, unfair); }

// An island of cells 10..40 x 10..20, of height 100 + x; owner 0's unit on
// cell 12,15, owner 1's on cell 32,15 (or 32,18).
LevelImage OneIsland(int second_z) {
    LevelImage level = LandLevel([](int x, int z) { return x >= 10 && x <= 40 && z >= 10 && z <= 20; },
                                 [](int x, int) { return 100 + x; });
    PutUnit(level, 0, 0, 25, 31);                    // cell 12,15
    PutUnit(level, 7, 1, 65, 2 * second_z + 1);      // cell 32, second_z
    level.records[3] = {0, kKindBuilding, 0, 0, 0};  // a building: no unit, no start
    return level;
}

TEST(Balance, TwoOwnersOnOneIslandAtKnownDistances) {
    // Starts on the units' own cells; their centres 25,31 and 65,31 lie 40
    // apart in a straight line: cost 40, 40 steps. With the second at
    // 65,37: 6 diagonal steps and 34 straight, 34 + 6 sqrt 2 = 42.485.
    struct Case {
        int second_z;
        const char* path;
        double cost;
        std::uint32_t steps;
    };
    const Case cases[] = {{15, "path 0-1: cost 40.000, 40 steps", 40, 40},
                          {18, "path 0-1: cost 42.485, 40 steps", 34 + 6 * std::sqrt(2.0), 40}};
    for (const Case& c : cases) {
        const LevelImage level = OneIsland(c.second_z);
        const BalanceAnalysis analysis = AnalyseBalance(level, {0, 1}, 4);
        ASSERT_EQ(analysis.paths.size(), 1u);
        const OwnerPath& path = analysis.paths[0];
        ASSERT_TRUE(path.found);
        EXPECT_NEAR(CostValue(path.cost), c.cost, 1e-9);
        EXPECT_EQ(path.steps, c.steps);
        // As the path search gives them.
        Landscape ground;
        ground.Create(kLevelSide);
        ground.heights.assign(level.heights.begin(), level.heights.end());
        Unit walker(0);
        walker.location.x = 25;
        walker.location.z = 31;
        PathFinder finder(&walker, 65, 2 * c.second_z + 1, &ground);
        ASSERT_EQ(finder.Search(), 1);
        EXPECT_NEAR(finder.Cost(), CostValue(path.cost), 1e-9);
        EXPECT_EQ(finder.Path().size() - 1, path.steps);
        bool unfair = true;
        const std::vector<std::string> lines = Lines(analysis, unfair);
        EXPECT_EQ(lines.at(2), c.path);
    }
    // On the straight line, the cells of column 22 lie as far from both
    // starts; the 12 columns left of it are owner 0's, the 18 right of it
    // owner 1's, 11 rows each. Mean heights: 100 + 10..21 is 115.5, rounded
    // 116; 100 + 23..40 is 131.5, rounded 132. Room within cost 4: the
    // centre, 4 cells at 2, 4 at 2.83, 4 at 4.
    const BalanceAnalysis analysis = AnalyseBalance(OneIsland(15), {0, 1}, 4);
    bool unfair = true;
    EXPECT_EQ(Lines(analysis, unfair),
              (std::vector<std::string>{
                  "owner 0: 1 unit, starts on cell 12,15; land 132 cells, mean height 116; room 13 cells within cost 4",
                  "owner 1: 1 unit, starts on cell 32,15; land 198 cells, mean height 132; room 13 cells within cost 4",
                  "path 0-1: cost 40.000, 40 steps",
                  "verdict paths: 1.00, every path costs 40.000",
                  "verdict land: 1.50, owner 1 has 50% more than owner 0 (198 cells against 132)",
                  "verdict room: 1.00, every owner has 13 cells within cost 4",
                  "verdict height: 1.14, owner 1's land lies 14% higher than owner 0's (mean 132 against 116)",
              }));
    EXPECT_FALSE(unfair);
    EXPECT_EQ(analysis.part[22 + 15 * 128], kTiedPart);
    EXPECT_EQ(analysis.part[21 + 10 * 128], 0);
    EXPECT_EQ(analysis.part[23 + 20 * 128], 1);
    EXPECT_EQ(analysis.part[5 + 5 * 128], PlaneSpread::kNobody) << "water";
}

TEST(Balance, CostsBetweenPointsAreThoseOfThePathSearch) {
    // Land broken by water here and there, so that the paths wind: between
    // points all over it, the cost of the path search's own path, and "no
    // path" where it finds none.
    const LevelImage level = LandLevel([](int x, int z) { return (x * 7 + z * 13 + x * z) % 5 != 0 || x % 9 == 0; },
                                       [](int, int) { return 40; });
    Landscape ground;
    ground.Create(kLevelSide);
    ground.heights.assign(level.heights.begin(), level.heights.end());
    PlaneSpread spread;
    spread.SetLand(level.heights);
    int found = 0;
    for (int i = 0; i < 60; ++i) {
        const PlaneSpread::Point from{(i * 37) % 256, (i * 91 + 7) % 256};
        const PlaneSpread::Point to{(i * 53 + 100) % 256, (i * 29 + 200) % 256};
        Unit walker(0);
        walker.location.x = static_cast<float>(from.x);
        walker.location.z = static_cast<float>(from.z);
        PathFinder finder(&walker, to.x, to.z, &ground);
        const bool searched = finder.Search() == 1;
        std::uint32_t steps = 0;
        const PathCost cost = spread.Between(from, to, steps);
        ASSERT_EQ(cost != kNoCost, searched) << i;
        if (searched) {
            ++found;
            EXPECT_NEAR(CostValue(cost), finder.Cost(), 1e-9) << i;
            EXPECT_EQ(steps + 1, finder.Path().size()) << i;
        }
    }
    EXPECT_GT(found, 20);
}

// The costs from one point to every point of the plane, and the steps of a
// path of that cost, by a plain Dijkstra's search with a heap, from the
// definition: a straight step 1 (2^36), a diagonal one the square root of 2
// (rounded once), a diagonal only where both straight neighbours it passes
// are land.
struct Costs {
    std::vector<PathCost> cost;
    std::vector<std::uint32_t> steps;
};
Costs CostsFrom(const LevelImage& level, PlaneSpread::Point from) {
    const auto land = [&level](int x, int z) {
        return x >= 0 && z >= 0 && x < kPlaneSide && z < kPlaneSide &&
               level.heights[static_cast<std::size_t>(x / 2 + z / 2 * kLevelSide)] > 0;
    };
    const PathCost diagonal = static_cast<PathCost>(std::llround(std::sqrt(2.0) * 68719476736.0));
    std::vector<PathCost> cost(static_cast<std::size_t>(kPlaneSide * kPlaneSide), kNoCost);
    std::vector<std::uint32_t> steps(cost.size(), 0);
    using Entry = std::pair<PathCost, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    cost[static_cast<std::size_t>(from.x + from.z * kPlaneSide)] = 0;
    open.push({0, from.x + from.z * kPlaneSide});
    while (!open.empty()) {
        const auto [c, at] = open.top();
        open.pop();
        if (c != cost[static_cast<std::size_t>(at)]) {
            continue;
        }
        const int x = at % kPlaneSide, z = at / kPlaneSide;
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dz == 0) || !land(x + dx, z + dz) ||
                    (dx != 0 && dz != 0 && (!land(x + dx, z) || !land(x, z + dz)))) {
                    continue;
                }
                const PathCost next = c + (dx != 0 && dz != 0 ? diagonal : PathCost{1} << 36);
                const auto to = static_cast<std::size_t>(x + dx + (z + dz) * kPlaneSide);
                if (next < cost[to]) {
                    cost[to] = next;
                    steps[to] = steps[static_cast<std::size_t>(at)] + 1;
                    open.push({next, x + dx + (z + dz) * kPlaneSide});
                }
            }
        }
    }
    return {cost, steps};
}

TEST(Balance, ASpreadFromManySourcesGivesEachPointItsNearestAsOneSearchFromEachDoes) {
    // Winding land of four islands, one with an open corner where two
    // sources lie level with each other, and sources on it (two on one point),
    // spread at once with no limit and within cost 30: at every point the
    // least cost, the nearest source where one is nearer than the rest, a
    // tie where several are as near, as a search from each source alone
    // gives them.
    const LevelImage level = LandLevel(
        [](int x, int z) {
            return ((x * 7 + z * 13 + x * z) % 5 != 0 || x % 9 == 0 || (x > 70 && z > 100)) && x != 60 && z != 90;
        },
        [](int, int) { return 40; });
    const std::vector<PlaneSpread::Point> sources = {{12, 11},   {199, 31}, {102, 101}, {29, 240},  {102, 101},
                                                     {249, 250}, {139, 20}, {122, 161}, {171, 231}, {231, 231}};
    std::vector<Costs> alone;
    for (const PlaneSpread::Point& source : sources) {
        ASSERT_GT(level.heights[static_cast<std::size_t>(source.x / 2 + source.z / 2 * kLevelSide)], 0);
        alone.push_back(CostsFrom(level, source));
    }
    PlaneSpread spread;
    spread.SetLand(level.heights);
    for (const PathCost most : {kNoCost - 1, 30 * kStraightStep}) {
        spread.Spread(sources, most);
        std::size_t ties = 0, centres = 0;
        for (int z = 0; z < kPlaneSide; ++z) {
            for (int x = 0; x < kPlaneSide; ++x) {
                const std::size_t at = static_cast<std::size_t>(x + z * kPlaneSide);
                PathCost least = kNoCost;
                std::vector<std::size_t> nearest;
                for (std::size_t s = 0; s < sources.size(); ++s) {
                    if (alone[s].cost[at] < least) {
                        least = alone[s].cost[at];
                        nearest.clear();
                    }
                    if (alone[s].cost[at] == least && least <= most) {
                        nearest.push_back(s);
                    }
                }
                if (least > most) {
                    ASSERT_EQ(spread.Cost(x, z), kNoCost) << x << "," << z;
                    ASSERT_EQ(spread.Nearest(x, z), PlaneSpread::kNobody) << x << "," << z;
                    continue;
                }
                centres += x % 2 == 1 && z % 2 == 1;
                ASSERT_EQ(spread.Cost(x, z), least) << x << "," << z;
                ASSERT_EQ(spread.Tied(x, z), nearest.size() > 1) << x << "," << z;
                ties += nearest.size() > 1;
                if (nearest.size() == 1) {
                    ASSERT_EQ(spread.Nearest(x, z), static_cast<std::int16_t>(nearest[0])) << x << "," << z;
                }
            }
        }
        EXPECT_GT(ties, 10u);
        EXPECT_EQ(spread.CellsReached(), centres);
        // Land joins sources however far the spread went; the search
        // between two of them, which starts and ends on the land nearest
        // each, finds the cost and steps of a search from one alone.
        for (std::size_t i = 0; i < sources.size(); ++i) {
            for (std::size_t j = 0; j < sources.size(); ++j) {
                const std::size_t at = static_cast<std::size_t>(sources[j].x + sources[j].z * kPlaneSide);
                EXPECT_EQ(spread.Joined(i, j), alone[i].cost[at] != kNoCost) << i << "," << j;
                std::uint32_t steps = 0;
                EXPECT_EQ(spread.Between(sources[i], sources[j], steps), alone[i].cost[at]) << i << "," << j;
                EXPECT_EQ(steps, alone[i].cost[at] == kNoCost ? 0 : alone[i].steps[at]) << i << "," << j;
            }
        }
    }
}

TEST(Balance, TwoIslandsHaveNoPathAndSayWhyItIsUnfair) {
    LevelImage level = LandLevel([](int x, int z) { return z >= 10 && z <= 20 && (x <= 20 || x >= 30); },
                                 [](int, int) { return 500; });
    PutUnit(level, 0, 0, 21, 31);   // cell 10,15
    PutUnit(level, 1, 1, 101, 31);  // cell 50,15
    const BalanceAnalysis analysis = AnalyseBalance(level, OwnersWithUnits(level));
    bool unfair = false;
    const std::vector<std::string> lines = Lines(analysis, unfair);
    EXPECT_TRUE(unfair);
    EXPECT_EQ(lines.at(2), "path 0-1: no path");
    EXPECT_EQ(lines.at(3), "verdict paths: unfair: no path between owners 0 and 1");
    // Each has its island: 21 x 11 and 98 x 11 cells.
    EXPECT_EQ(analysis.owners[0].land, 21u * 11);
    EXPECT_EQ(analysis.owners[1].land, 98u * 11);
    // An owner without units, named to play, has no start.
    const BalanceAnalysis three = AnalyseBalance(level, {0, 1, 5});
    const std::vector<std::string> more = Lines(three, unfair);
    EXPECT_EQ(more.at(2), "owner 5: no units, so no start");
    EXPECT_EQ(more.at(4), "path 0-5: no path: owner 5 has no start");
    EXPECT_EQ(more.at(7), "verdict land: unfair: owner 5 has no start");
}

// Land in a square of cells 16..111, its heights the same under both
// mirrors; four owners' units mirrored four ways, or two half a turn apart.
LevelImage Symmetric(const std::vector<int>& owners) {
    LevelImage level = LandLevel([](int x, int z) { return x >= 16 && x <= 111 && z >= 16 && z <= 111; },
                                 [](int x, int z) { return 50 + std::abs(2 * x - 127) * std::abs(2 * z - 127) % 700; });
    const int places[4][2] = {{65, 65}, {190, 65}, {65, 190}, {190, 190}};  // cells 32,32, 95,32, 32,95, 95,95
    for (std::size_t i = 0; i < owners.size(); ++i) {
        const int place = owners.size() == 2 ? static_cast<int>(3 * i) : static_cast<int>(i);
        for (int k = 0; k < 3; ++k) {  // three units on the start cell and its mirrored neighbours
            const int dx = k == 1 ? (places[place][0] < 128 ? 2 : -2) : 0;
            const int dz = k == 2 ? (places[place][1] < 128 ? 2 : -2) : 0;
            PutUnit(level, static_cast<int>(3 * i) + k, owners[i], places[place][0] + dx, places[place][1] + dz);
        }
    }
    return level;
}

TEST(Balance, AFourWaySymmetricLevelGivesEveryOwnerTheSame) {
    // Two owners half a turn apart: every ratio 1.00. The units on cells
    // 32,32, 33,32 and 32,33 have the mean 32.33, 32.33, which rounds to
    // 32,32; their mirrors' to 95,95. The path: 126 diagonal steps.
    bool unfair = true;
    const std::vector<std::string> two = Lines(AnalyseBalance(Symmetric({0, 1}), {0, 1}), unfair);
    EXPECT_FALSE(unfair);
    ASSERT_EQ(two.size(), 7u);
    EXPECT_EQ(two[0].substr(0, 38), "owner 0: 3 units, starts on cell 32,32");
    EXPECT_EQ(two[1].substr(0, 38), "owner 1: 3 units, starts on cell 95,95");
    EXPECT_EQ(two[2], "path 0-1: cost 178.191, 126 steps");
    EXPECT_EQ(two[3], "verdict paths: 1.00, every path costs 178.191");
    for (std::size_t i = 4; i < 7; ++i) {
        EXPECT_NE(two[i].find(": 1.00, every owner"), std::string::npos) << two[i];
    }
    // Four owners, one to a quarter: land, room and height alike, the
    // quarter of 48 x 48 cells each; the paths across a side cost 126 and
    // across the diagonal 126 sqrt 2.
    const std::vector<std::string> four = Lines(AnalyseBalance(Symmetric({0, 1, 2, 3}), {0, 1, 2, 3}), unfair);
    EXPECT_EQ(four.at(4), "path 0-1: cost 126.000, 126 steps");
    EXPECT_EQ(four.at(6), "path 0-3: cost 178.191, 126 steps");
    EXPECT_EQ(four.at(10),
              "verdict paths: 1.41, the longest, 0-3 at cost 178.191, is 41% longer than the shortest, "
              "0-1 at cost 126.000");
    EXPECT_EQ(four.at(11), "verdict land: 1.00, every owner has 2304 cells");
    EXPECT_NE(four.at(12).find("verdict room: 1.00, every owner has"), std::string::npos) << four.at(12);
    EXPECT_NE(four.at(13).find("verdict height: 1.00, every owner's land has mean height"), std::string::npos)
        << four.at(13);
}

TEST(Balance, StartsAreTheLandCellNearestTheUnitsMeanTiesToTheSmallerZThenX) {
    // Owner 0's units on cells 50,49, 50,51, 49,50 and 51,50: the mean is
    // 50,50, water; 50,49, 49,50, 51,50 and 50,51 are land, each 1 away.
    LevelImage level = LandLevel(
        [](int x, int z) {
            return (x == 50 && (z == 49 || z == 51)) || (z == 50 && (x == 49 || x == 51)) || (x >= 60 && z >= 60);
        },
        [](int, int) { return 9; });
    PutUnit(level, 0, 0, 100, 98);
    PutUnit(level, 1, 0, 100, 102);
    PutUnit(level, 2, 0, 98, 100);
    PutUnit(level, 3, 0, 102, 100);
    // Owner 1's on cells 70,70 and 71,70: the mean x 70.5 rounds to 71.
    PutUnit(level, 4, 1, 140, 140);
    PutUnit(level, 5, 1, 143, 141);
    const BalanceAnalysis analysis = AnalyseBalance(level, {0, 1});
    EXPECT_EQ(std::make_pair(analysis.owners[0].start_x, analysis.owners[0].start_z), std::make_pair(50, 49));
    EXPECT_EQ(std::make_pair(analysis.owners[1].start_x, analysis.owners[1].start_z), std::make_pair(71, 70));
}

TEST(Balance, StartsCloserThanTwiceTheRoomEachCountTheirWholeRoom) {
    // Open land; two starts 3 cells apart, so that their rooms of cost 4
    // (13 cells each) overlap: each counts its own.
    LevelImage level = LandLevel([](int, int) { return true; }, [](int, int) { return 300; });
    PutUnit(level, 0, 0, 81, 81);  // cell 40,40
    PutUnit(level, 1, 1, 87, 81);  // cell 43,40
    const BalanceAnalysis analysis = AnalyseBalance(level, {0, 1}, 4);
    EXPECT_EQ(analysis.owners[0].room, 13u);
    EXPECT_EQ(analysis.owners[1].room, 13u);
    // Far apart, the same count from the spread of both at once.
    PutUnit(level, 1, 1, 201, 81);  // cell 100,40
    EXPECT_EQ(AnalyseBalance(level, {0, 1}, 4).owners[1].room, 13u);
}

TEST(Balance, OneOwnerAloneIsNoComparison) {
    LevelImage level = LandLevel([](int, int) { return true; }, [](int, int) { return 300; });
    PutUnit(level, 0, 2, 81, 81);
    bool unfair = false;
    const std::vector<std::string> lines = Lines(AnalyseBalance(level, OwnersWithUnits(level)), unfair);
    EXPECT_TRUE(unfair);
    EXPECT_EQ(lines.back(), "verdict height: unfair: owner 2 plays alone");
}

}  // namespace
}  // namespace brevane
