#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace brevane {

class Landscape;
class Object;

// One search node. Every field is zero when the node is made.
struct PathNode {
    std::int32_t x = 0;          // level coordinate units
    std::int32_t y = 0;          // the second map coordinate (location.z)
    float distance = 0;          // straight-line distance to the goal
    double cost = 0;             // of the best known way from the start
    PathNode* parent = nullptr;  // the node this one was reached from
};

struct PathPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PathPoint&, const PathPoint&) = default;
};

// An A* search for one object towards a goal over the level's coordinate
// plane: x and z from 0 to 2 * size - 1 (0..255 on a 128-cell level). A
// coordinate is passable where its landscape cell (x / 2, z / 2) is above
// water. Eight neighbours: a straight step costs 1, a diagonal one sqrt(2) and
// is taken only where both straight neighbours it passes are passable. The
// heuristic is the straight-line distance, which never overestimates, so the
// path found is a shortest one.
class PathFinder {
public:
    PathFinder(Object* walker, int goal_x, int goal_y, const Landscape* ground);
    PathFinder(const PathFinder&) = delete;
    PathFinder& operator=(const PathFinder&) = delete;

    // A new node, all fields zero, appended to the end of openList.
    PathNode* NewNode();
    static float Distance(int x1, int y1, int x2, int y2);

    // 1 when the goal was reached (Path and Cost tell the way), 2 when the
    // open list ran empty. A start or goal off the grid or on water gives 2 at once.
    // Each call starts afresh from the object's location at that moment.
    int Search();

    bool Passable(int x, int y) const;
    const std::vector<PathPoint>& Path() const { return path_; }  // start to goal
    double Cost() const { return pathCost_; }

    Object* object;
    int goalX;
    int goalY;
    std::vector<PathNode*> openList;  // a binary heap once Search runs
    std::vector<PathNode*> closedList;

private:
    const Landscape* landscape_;
    std::deque<PathNode> nodes;  // owns every node; the lists only point
    std::vector<PathPoint> path_;
    double pathCost_ = 0;
};

}  // namespace brevane
