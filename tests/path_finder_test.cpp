/*
 * Runs searches over small landscapes drawn as text and checks the paths against costs worked out
 * by hand. A walker's location gives the start, the constructor gives the goal, and Search returns
 * 1 when it finds a path and 2 when there is none. Path, Cost and the closed list are then read
 * from the same finder, and the next Search replaces them. Other tests check the distance function
 * and the making of nodes on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "path/path_finder.h"
#include "world/landscape.h"
#include "world/object.h"

namespace brevane {
namespace {

// Equality is meant exactly: 255 times the root of 2 must come out as the nearest float,
// 360.62445. The second case swaps the ends of the first and must give the same 5.
TEST(PathFinder, DistanceIsTheStraightLineAsA32BitFloat) {
    const struct {
        int x1, y1, x2, y2;
        float distance;
    } cases[] = {{0, 0, 3, 4, 5.0f},
                 {3, 4, 0, 0, 5.0f},
                 {1, 1, 1, 1, 0.0f},
                 {0, 0, 1, 1, 1.4142135f},
                 {0, 0, 255, 255, 360.62445f}};
    for (const auto& c : cases) {
        EXPECT_EQ(PathFinder::Distance(c.x1, c.y1, c.x2, c.y2), c.distance);
    }
}

TEST(PathFinder, NewNodeAppendsAZeroNodeToTheOpenList) {
    // Neither a walker nor a landscape is needed until a search runs, so null does for both.
    PathFinder finder(nullptr, 0, 0, nullptr);
    PathNode* first = finder.NewNode();
    PathNode* second = finder.NewNode();
    ASSERT_EQ(finder.openList.size(), 2u);
    EXPECT_EQ(finder.openList.back(), second);
    // The first node must keep its address when the second is added, since nodes point to one
    // another through parent.
    EXPECT_EQ(finder.openList.front(), first);
    EXPECT_TRUE(finder.closedList.empty());
    EXPECT_EQ(second->x, 0);
    EXPECT_EQ(second->y, 0);
    EXPECT_EQ(second->distance, 0);
    EXPECT_EQ(second->cost, 0);
    EXPECT_EQ(second->parent, nullptr);
}

// A grid drawn in text, one character per landscape cell ('#' water, '.' land);
// coordinates are twice the cell's. The landscape is square: cells the text
// leaves out are water.
struct Map {
    explicit Map(const std::vector<std::string>& rows) {
        // The side is the larger of the row count and the longest row: the single row "..#" makes
        // a 3 x 3 landscape, with coordinates 0 to 5 each way.
        std::size_t side = rows.size();
        for (const std::string& row : rows) {
            side = std::max(side, row.size());
        }
        land.Create(static_cast<int>(side));
        for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
            for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
                land.SetHeight(x, y, rows[y][x] == '#' ? 0 : 50);
            }
        }
    }
    Landscape land;
};

// The cost is compared only when the expected result is 1; the cases without a path carry 0.
struct SearchCase {
    const char* name;
    std::vector<std::string> rows;
    int from_x, from_y, to_x, to_y;
    int result;
    double cost;  // of a shortest path, worked out by hand
};

// GoogleTest finds this by its name and argument type, and prints the case's name instead of its
// raw bytes.
void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }

class PathSearchTest : public testing::TestWithParam<SearchCase> {};

TEST_P(PathSearchTest, FindsAShortestPathOrNone) {
    const SearchCase& c = GetParam();
    Map map(c.rows);
    Unit walker(0);
    walker.location.x = static_cast<float>(c.from_x);
    walker.location.z = static_cast<float>(c.from_y);
    PathFinder finder(&walker, c.to_x, c.to_y, &map.land);
    ASSERT_EQ(finder.Search(), c.result);
    if (c.result != 1) {
        EXPECT_TRUE(finder.Path().empty());
        // With a bad start or goal the search has to give up at once. A walled-off goal is
        // different: both ends are passable, so the size of the closed list is left unchecked
        // there.
        if (!finder.Passable(c.from_x, c.from_y) || !finder.Passable(c.to_x, c.to_y)) {
            EXPECT_EQ(finder.closedList.size(), 1u) << "an impossible search expands nothing but its start";
        }
        return;
    }
    EXPECT_NEAR(finder.Cost(), c.cost, 1e-9);
    const auto& path = finder.Path();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), (PathPoint{c.from_x, c.from_y}));
    EXPECT_EQ(path.back(), (PathPoint{c.to_x, c.to_y}));
    // The length is added up again from the waypoints, so a wrong path cannot hide behind a right
    // Cost, nor the reverse.
    double walked = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        ASSERT_TRUE(finder.Passable(path[i].x, path[i].y)) << "waypoint " << i << " is in the water";
        if (i == 0) {
            continue;
        }
        const int dx = std::abs(path[i].x - path[i - 1].x);
        const int dy = std::abs(path[i].y - path[i - 1].y);
        // Each step goes to one of the eight neighbours; a repeated waypoint fails because dx + dy
        // would be 0.
        ASSERT_TRUE(dx <= 1 && dy <= 1 && dx + dy > 0) << "waypoint " << i << " is no step from the last";
        // A diagonal step passes between two cells, and both must be land. From (1, 1) to (2, 2)
        // these are (2, 1) and (1, 2).
        if (dx == 1 && dy == 1) {
            ASSERT_TRUE(finder.Passable(path[i].x, path[i - 1].y) && finder.Passable(path[i - 1].x, path[i].y))
                << "step " << i << " cuts a water corner";
        }
        walked += dx + dy == 2 ? std::sqrt(2.0) : 1.0;
    }
    EXPECT_NEAR(walked, c.cost, 1e-9) << "the waypoints add up to the cost";
}

const double kRoot2 = std::sqrt(2.0);

// A row of four cells spans coordinates 0 to 7, hence seven steps across open land. Three cells
// end at 5, so a goal at x 6 is the first one off the grid. The lambda turns each name into part
// of a test name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Grids, PathSearchTest,
    testing::Values(SearchCase{"StraightAcrossOpenLand", {"....", "....", "....", "...."}, 0, 0, 7, 0, 1, 7.0},
                    SearchCase{"DiagonalAcrossOpenLand", {"....", "....", "....", "...."}, 0, 0, 7, 7, 1, 7 * kRoot2},
                    SearchCase{"StartIsTheGoal", {"..", ".."}, 1, 1, 1, 1, 1, 0.0},
                    // A wall of water (x 2 and 3, z 0 to 5) open below: down to z 6 with
                    // one diagonal, across, and straight up, since neither corner of the
                    // wall may be cut: 5 + sqrt 2, then 3, then 6.
                    SearchCase{"AroundAWall", {".#..", ".#..", ".#..", "...."}, 0, 0, 4, 0, 1, 14 + kRoot2},
                    // The only way leads through a one-cell opening between two water
                    // cells that touch at a corner; the corner is not cut.
                    SearchCase{"NoCornerCutting", {".#", "#."}, 1, 1, 2, 2, 2, 0.0},
                    SearchCase{"WalledOff", {"..#..", "..#..", "..#.."}, 0, 0, 9, 0, 2, 0.0},
                    SearchCase{"GoalInTheWater", {"..#"}, 0, 0, 4, 0, 2, 0.0},
                    SearchCase{"StartInTheWater", {"#.."}, 0, 0, 4, 0, 2, 0.0},
                    SearchCase{"GoalOffTheGrid", {"...", "..."}, 0, 0, 6, 0, 2, 0.0},
                    SearchCase{"StartOffTheGrid", {"...", "..."}, -1, 0, 2, 0, 2, 0.0}),
    [](const testing::TestParamInfo<SearchCase>& test_info) { return std::string(test_info.param.name); });

TEST(PathFinder, TheStartNodeTakesXAndZTruncated) {
    Map map(std::vector<std::string>(12, std::string(12, '.')));
    Unit walker(0);
    walker.location.x = 10.9f;
    walker.location.y = 99;  // nothing sets y in a level; it plays no part
    walker.location.z = 20;
    PathFinder finder(&walker, 13, 16, &map.land);
    ASSERT_EQ(finder.Search(), 1);
    const PathNode* start = finder.closedList.front();
    EXPECT_EQ(start->x, 10);
    EXPECT_EQ(start->y, 20);
    // From (10, 20) to (13, 16) is 3 across and 4 down, so 5. Rounding 10.9 up to 11 would give
    // about 4.47 instead.
    EXPECT_EQ(start->distance, 5.0f);
    EXPECT_EQ(start->cost, 0);
    EXPECT_EQ(start->parent, nullptr);
}

// One finder is used for three searches. It reads the walker's location when Search is called, not
// when it is constructed, so moving the walker between calls moves the start.
TEST(PathFinder, EverySearchStartsAfreshFromWhereTheWalkerStands) {
    Map map({"....", "....", "....", "...."});
    Unit walker(0);
    PathFinder finder(&walker, 7, 0, &map.land);
    ASSERT_EQ(finder.Search(), 1);
    EXPECT_EQ(finder.Cost(), 7.0);

    walker.location.x = 4;  // the walker has moved
    ASSERT_EQ(finder.Search(), 1);
    ASSERT_FALSE(finder.Path().empty());
    EXPECT_EQ(finder.Path().front(), (PathPoint{4, 0}));
    EXPECT_EQ(finder.Cost(), 3.0);
    EXPECT_EQ(finder.closedList.front()->x, 4) << "the closed list holds the new search alone";

    // Four cells reach only to coordinate 7. The failed search must clear the earlier path and
    // leave just its own start in the closed list.
    walker.location.z = 100;  // now off the grid: nothing of the last search is left
    EXPECT_EQ(finder.Search(), 2);
    EXPECT_TRUE(finder.Path().empty());
    EXPECT_EQ(finder.closedList.size(), 1u);
}

}  // namespace
}  // namespace brevane
