/*
 * Tallies a landscape's objects and finds the range of its heights, changing nothing. An object
 * that is not a Unit counts as a building.
 */
#include "world/level_facts.h"

#include <algorithm>

#include "world/landscape.h"
#include "world/object.h"

namespace brevane {

LevelFacts CountLevel(const Landscape& ground) {
    LevelFacts facts;
    for (int i = 0; i < ground.ObjectCount(); ++i) {
        const Object* object = ground.GetObject(i);
        if (dynamic_cast<const Unit*>(object) != nullptr) {
            // Owner 200 or a negative one falls into slot 4.
            ++facts.units[object->owner >= 0 && object->owner <= 3 ? object->owner : 4];
        } else {
            ++facts.buildings;
        }
    }
    // Without heights there is no element to dereference, and both bounds stay 0.
    if (!ground.heights.empty()) {
        const auto [lowest, highest] = std::minmax_element(ground.heights.begin(), ground.heights.end());
        facts.lowest = *lowest;
        facts.highest = *highest;
    }
    return facts;
}

}  // namespace brevane
