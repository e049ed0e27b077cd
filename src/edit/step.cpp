#include "edit/step.h"

#include <string>

#include "edit/script_words.h"

namespace brevane {

namespace {

std::string Point(MapPoint p) { return std::to_string(p.x) + "," + std::to_string(p.z); }

std::string Objects(std::size_t count) { return std::to_string(count) + (count == 1 ? " object" : " objects"); }

std::string BrushName(const BrushStroke& b) {
    std::string amount;
    switch (b.tool) {
        case BrushTool::smooth:
            amount = std::to_string(b.strength) + "%";
            break;
        case BrushTool::set:
            amount = "to height " + std::to_string(b.height);
            break;
        default:
            amount = 's';
            amount += std::to_string(b.strength);
            break;
    }
    if (b.tool == BrushTool::flatten) {
        amount += " to " + std::to_string(b.height);
    } else if (b.tool == BrushTool::noise) {
        amount += " seed " + std::to_string(b.seed);
    }
    const std::string tool = ToolWord(b.tool);
    if (b.whole_map) {
        return tool + " all " + amount;
    }
    const std::string where =
        b.dabs.size() == 1 ? " at " + Point(b.dabs.front())
                           : " stroke of " + std::to_string(b.dabs.size()) + " dabs from " + Point(b.dabs.front());
    return tool + where + " r" + std::to_string(b.radius) + " " + amount;
}

std::string ChangeName(const ObjectChange& c, std::size_t records) {
    switch (c.what) {
        case ObjectChange::What::remove:
            return "delete " + Objects(records);
        case ObjectChange::What::move_to:
            return "move " + Objects(records) + " to " + Point(c.to);
        case ObjectChange::What::move_by:
            return "move " + Objects(records) + " by " + Point(c.to);
        case ObjectChange::What::owner:
            return "set owner " + std::to_string(c.value) + " of " + Objects(records);
        case ObjectChange::What::kind:
            return "set kind " + std::to_string(c.value) + " of " + Objects(records);
        case ObjectChange::What::model:
            return "set model " + std::to_string(c.value) + " of " + Objects(records);
    }
    return "";
}

}  // namespace

std::size_t Step::Cost() const {
    const auto* brush = std::get_if<BrushStroke>(&command);
    const std::size_t dabs = brush != nullptr ? brush->dabs.capacity() * sizeof(MapPoint) : 0;
    return sizeof(Step) + name.capacity() + dabs + selection.capacity() * sizeof(std::uint16_t) + change.Cost();
}

std::string StepName(const Command& command, std::size_t records) {
    if (const auto* brush = std::get_if<BrushStroke>(&command)) {
        return BrushName(*brush);
    }
    if (const auto* placement = std::get_if<Placement>(&command)) {
        const std::string what = placement->building ? "building" : "unit";
        if (records <= 1) {
            return "add " + what + " at " + Point(placement->at);
        }
        return "add " + std::to_string(records) + " " + what + "s from " + Point(placement->at);
    }
    if (const auto* change = std::get_if<ObjectChange>(&command)) {
        return ChangeName(*change, records);
    }
    return "";
}

}  // namespace brevane
