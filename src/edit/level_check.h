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

// The owners that have at least one unit (kind 1), in rising order.
std::vector<int> OwnersWithUnits(const LevelDocument& document);

// In this order: each object (unit or building) that stands on water, the
// cell at (x / 2, z / 2) having height 0, by record; each place that holds
// several objects, by its first record; each owner of owners, the players the
// level is for (0..255), that has no unit, in rising order.
std::vector<Finding> CheckLevel(const LevelDocument& document, const std::vector<int>& owners);

// The check for the owners that have units: a level says itself whom it is
// for, so that no owner is missing unless the caller names one.
std::vector<Finding> CheckLevel(const LevelDocument& document);

}  // namespace brevane
