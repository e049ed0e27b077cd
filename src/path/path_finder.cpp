/*
 * Finds a shortest way for one object over the level grid with A*. Search makes the start node
 * from the object's location, then keeps taking the open node with the lowest cost plus distance,
 * closes it and queues its passable neighbours, until the goal is taken or the heap is empty.
 * NewNode only appends to openList, so Search fills the node in and calls push_heap before the
 * next pop. A cell may be queued more than once; the closed table lets only its first taking
 * count.
 */
#include "path/path_finder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "world/landscape.h"
#include "world/object.h"
#include "world/truncate_to_int.h"
#include "world/vector3f.h"

namespace brevane {

namespace {

// Orders the open heap: the lowest estimate first; among equal estimates the
// node furthest from the start, which keeps an open field from being searched
// wide.
bool LaterInHeap(const PathNode* a, const PathNode* b) {
    // The std heap functions bring the greatest element to the front, so the comparison is turned
    // round. With equal estimates of 10 and costs 4 and 6, the node of cost 6 comes out first.
    const double fa = a->cost + a->distance;
    const double fb = b->cost + b->distance;
    return fa > fb || (fa == fb && a->cost < b->cost);
}

struct Step {
    int dx;
    int dy;
};
constexpr Step kSteps[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

}  // namespace

PathFinder::PathFinder(Object* walker, int goal_x, int goal_y, const Landscape* ground)
    : object(walker), goalX(goal_x), goalY(goal_y), landscape_(ground) {}

PathNode* PathFinder::NewNode() {
    // A deque does not move its elements when it grows at the end, so the pointers in the lists
    // and in parent stay valid.
    PathNode* node = &nodes.emplace_back();
    openList.push_back(node);
    return node;
}

float PathFinder::Distance(int x1, int y1, int x2, int y2) {
    // Subtracted as long long, since two distant ints can overflow int. From (0, 0) to (3, 4) the
    // result is 5.
    const float dx = static_cast<float>(std::llabs(static_cast<long long>(x1) - x2));
    const float dy = static_cast<float>(std::llabs(static_cast<long long>(y1) - y2));
    const float sum = static_cast<float>(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

bool PathFinder::Passable(int x, int y) const {
    if (landscape_ == nullptr) {
        return false;
    }
    // The sign is tested before halving because -1 / 2 is 0 and would read the first cell. With
    // 128 cells side is 256, and 255 reads cell 127.
    const int side = 2 * landscape_->size;
    return x >= 0 && y >= 0 && x < side && y < side && landscape_->GetHeight(x / 2, y / 2) > 0;
}

int PathFinder::Search() {
    // Every call searches afresh from where the object stands now: nothing of
    // an earlier search (its lists, its nodes, its path) is carried over.
    openList.clear();
    closedList.clear();
    nodes.clear();
    path_.clear();
    pathCost_ = 0;

    PathNode* node = NewNode();
    // The map plane is x and z: Unit::Draw maps z to the screen row, and
    // nothing ever sets location.y.
    int start_x = 0;
    int start_y = 0;
    const bool start_known =
        object != nullptr && TruncateToInt(object->location.x, start_x) && TruncateToInt(object->location.z, start_y);
    node->x = start_x;
    node->y = start_y;
    node->distance = Distance(node->x, node->y, goalX, goalY);

    // An emptied heap skips the loop below, so the tables are never indexed with a start off the
    // grid.
    if (!start_known || !Passable(start_x, start_y) || !Passable(goalX, goalY)) {
        openList.clear();
        closedList.push_back(node);
    }

    const int side = landscape_ != nullptr ? 2 * landscape_->size : 0;
    const auto cell = [side](int x, int y) { return static_cast<std::size_t>(y * side + x); };
    std::vector<double> best(static_cast<std::size_t>(side * side), std::numeric_limits<double>::infinity());
    std::vector<bool> closed(best.size(), false);
    if (!openList.empty()) {
        best[cell(start_x, start_y)] = 0;
        std::push_heap(openList.begin(), openList.end(), LaterInHeap);
    }

    while (!openList.empty()) {
        std::pop_heap(openList.begin(), openList.end(), LaterInHeap);
        PathNode* current = openList.back();
        openList.pop_back();
        if (closed[cell(current->x, current->y)]) {
            continue;  // reached again more cheaply since this node was queued
        }
        closed[cell(current->x, current->y)] = true;
        closedList.push_back(current);

        if (current->x == goalX && current->y == goalY) {
            pathCost_ = current->cost;
            // Parents lead from the goal back to the start, whose parent is null; hence the
            // reversal.
            for (const PathNode* at = current; at != nullptr; at = at->parent) {
                path_.push_back({at->x, at->y});
            }
            std::reverse(path_.begin(), path_.end());
            return 1;
        }

        for (const Step& step : kSteps) {
            const int x = current->x + step.dx;
            const int y = current->y + step.dy;
            const bool diagonal = step.dx != 0 && step.dy != 0;
            // Passable must come first: cell() of a point off the grid would index outside the
            // table.
            if (!Passable(x, y) || closed[cell(x, y)] ||
                (diagonal &&
                 (!Passable(current->x + step.dx, current->y) || !Passable(current->x, current->y + step.dy)))) {
                continue;
            }
            const double cost = current->cost + (diagonal ? std::sqrt(2.0) : 1.0);
            // An equal cost gains nothing and is dropped. A lower one queues a second node and
            // leaves the dearer one in the heap.
            if (cost >= best[cell(x, y)]) {
                continue;
            }
            best[cell(x, y)] = cost;
            PathNode* next = NewNode();
            next->x = x;
            next->y = y;
            next->distance = Distance(x, y, goalX, goalY);
            next->cost = cost;
            next->parent = current;
            std::push_heap(openList.begin(), openList.end(), LaterInHeap);
        }
    }
    return 2;
}

}  // namespace brevane
