/*
 * Pins down how a landscape stores its heights and walks its objects. The height checks go through
 * both the accessors and the raw heights, so they fix the storage order as well as the values. The
 * object checks hand over plain pointers to small Object subclasses on the stack and count their
 * Update calls after UpdateObjects.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "test_util.h"
#include "world/landscape.h"
#include "world/object.h"

namespace brevane {
namespace {

TEST(Landscape, CreateGivesAZeroGridOfTheSide) {
    Landscape land;
    land.Create(128);
    EXPECT_EQ(land.size, 128);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            ASSERT_EQ(land.GetHeight(x, y), 0);
        }
    }
    // Index is y * size + x: the last cell is 127 * 128 + 127 = 16383, a step in x moves 1 and a
    // step in y moves 128.
    EXPECT_EQ(land.Index(127, 127), 16383);
    EXPECT_EQ(land.Index(6, 2) - land.Index(5, 2), 1);
    EXPECT_EQ(land.Index(5, 3) - land.Index(5, 2), 128);

    Landscape empty;
    empty.Create(0);
    EXPECT_EQ(empty.size, 0);
    EXPECT_TRUE(empty.heights.empty());
}

TEST(Landscape, HeightsAreStoredRowByRowAndUnsigned) {
    Landscape land;
    land.Create(128);
    land.SetHeight(5, 2, 1000);
    // 2 * 128 + 5 = 261.
    EXPECT_EQ(land.heights[261], 1000);
    EXPECT_EQ(land.GetHeight(5, 2), 1000);
    // A signed 16-bit height would come back as -1 here.
    land.SetHeight(0, 0, 65535);
    EXPECT_EQ(land.GetHeight(0, 0), 65535);
}

class Counting : public Object {
public:
    void Update() override { ++updates; }
    int updates = 0;
};

// Adds one more object to its landscape the first time it updates.
class Spawner : public Object {
public:
    Spawner(Landscape& ground, Object& spawned_child) : land(ground), child(spawned_child) {}
    void Update() override {
        if (!spawned) {
            // This runs inside land's own UpdateObjects, so the list grows while it is being
            // walked.
            land.AddObject(&child);
            spawned = true;
        }
    }
    Landscape& land;
    Object& child;
    bool spawned = false;
};

TEST(Landscape, KeepsObjectsInOrderAndUpdatesEachOncePerWalk) {
    Landscape land;
    EXPECT_EQ(land.ObjectCount(), 0);
    // A walk over an empty list must simply return.
    land.UpdateObjects();
    Counting a;
    Counting b;
    land.AddObject(&a);
    land.AddObject(&b);
    land.AddObject(&a);  // held twice, updated twice
    EXPECT_EQ(land.ObjectCount(), 3);
    EXPECT_EQ(land.GetObject(0), &a);
    EXPECT_EQ(land.GetObject(1), &b);
    EXPECT_EQ(land.GetObject(2), &a);
    land.UpdateObjects();
    EXPECT_EQ(a.updates, 2);
    EXPECT_EQ(b.updates, 1);
}

TEST(Landscape, AnObjectAddedDuringTheWalkIsVisitedInThatWalk) {
    Landscape land;
    Counting child;
    Spawner spawner(land, child);
    land.AddObject(&spawner);
    land.UpdateObjects();
    EXPECT_EQ(child.updates, 1);
}

TEST(Landscape, GetObjectOutsideTheListThrows) {
    Landscape land;
    Counting a;
    land.AddObject(&a);
    EXPECT_THROW(land.GetObject(1), std::out_of_range);
    EXPECT_THROW(land.GetObject(-1), std::out_of_range);
}

}  // namespace
}  // namespace brevane
