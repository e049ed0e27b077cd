#pragma once

#include <string>
#include <vector>

#include "edit/document.h"
#include "edit/objects.h"

namespace brevane {

// Something about a level that is likely a mistake, with the place it
// concerns: the records, the object coordinates, the owner.
struct Finding {
    enum class Kind { on_water, same_place, owner_without_unit };
    Kind kind = Kind::on_water;
    Selection records;
    MapPoint at;     // on_water, same_place: the object coordinates
    int owner = -1;  // owner_without_unit
    std::string text;
};

// In this order: each object (unit or building) that stands on water, the
// cell at (x / 2, z / 2) having height 0, by record; each place that holds
// several objects, by its first record; each owner 0 to 3 that has no unit.
std::vector<Finding> CheckLevel(const LevelDocument& document);

}  // namespace brevane
