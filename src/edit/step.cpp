/*
 * Builds the short names that steps show in the history and adds up the memory a step holds.
 * StepName picks a name builder by the type the command holds. It is given the record count and
 * the piece separately, because the command alone does not tell how many objects were touched or
 * how large the clipboard was. Points are written with a comma here, where script lines use a
 * space.
 */
#include "edit/step.h"

#include <string>

#include "edit/script_words.h"

namespace brevane {

namespace {

std::string Point(MapPoint p) { return std::to_string(p.x) + "," + std::to_string(p.z); }

std::string Objects(std::size_t count) { return std::to_string(count) + (count == 1 ? " object" : " objects"); }

// The amount is worked out first, then put after the place and radius. A flatten at 10,12 with
// radius 4, strength 200 and height 50 gives "flatten at 10,12 r4 s200 to 50"; a whole-map noise
// of strength 30 and seed 7 gives "noise all s30 seed 7".
std::string BrushName(const BrushStroke& b) {
    std::string amount;
    switch (b.tool) {
        case BrushTool::smooth:
            amount = std::to_string(b.strength) + "%";
            break;
        case BrushTool::set:
            amount = "to height " + std::to_string(b.height);
            break;
        // Raise, lower, flatten and noise come here; flatten and noise get their extra words
        // below.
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
    // Both forms read the first dab, so a stroke that is not whole-map must have at least one.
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

// No piece gives an empty string; otherwise width comes before height, as in "8x6".
std::string Size(const Piece* piece) {
    return piece == nullptr ? std::string() : std::to_string(piece->width) + "x" + std::to_string(piece->height);
}

// A clipboard paste is named by its size alone, "paste 8x6 at 3,4", and a named piece by both,
// "paste tower (8x6) at 3,4". Heights are mentioned only when they are not simply replaced, though
// the script line states them each time.
std::string PasteName(const Pasting& p, std::size_t records, const Piece* piece) {
    std::string name = "paste " + (p.piece.empty() ? Size(piece) : p.piece + " (" + Size(piece) + ")");
    name += " at " + Point(p.at);
    if (p.turn != 0) {
        name += " turned " + std::to_string(90 * p.turn);
    }
    if (p.mirror != Mirror::none) {
        name += std::string(" mirrored ") + MirrorWord(p.mirror);
    }
    if (p.heights != PasteHeights::replace) {
        name += std::string(" heights ") + PasteHeightsWord(p.heights);
    }
    return records > 0 ? name + " with " + Objects(records) : name;
}

}  // namespace

// Counts capacity rather than size, since a vector holds on to all the memory it has reserved.
// sizeof(Step) covers the members themselves, and the other terms what they keep on the heap.
std::size_t Step::Cost() const {
    const auto* brush = std::get_if<BrushStroke>(&command);
    const std::size_t dabs = brush != nullptr ? brush->dabs.capacity() * sizeof(MapPoint) : 0;
    // A piece may be shared with the clipboard and other steps; each counts it, to be safe.
    const std::size_t held = piece != nullptr ? piece->heights.capacity() * sizeof(std::uint16_t) +
                                                    piece->objects.capacity() * sizeof(PieceObject)
                                              : 0;
    return sizeof(Step) + name.capacity() + dabs + selection.capacity() * sizeof(std::uint16_t) + held + change.Cost();
}

std::string StepName(const Command& command, std::size_t records, const Piece* piece) {
    if (const auto* brush = std::get_if<BrushStroke>(&command)) {
        return BrushName(*brush);
    }
    if (const auto* placement = std::get_if<Placement>(&command)) {
        const std::string what = placement->building ? "building" : "unit";
        // One placement can put down several objects under a symmetry: four units from 10,12 give
        // "add 4 units from 10,12".
        if (records <= 1) {
            return "add " + what + " at " + Point(placement->at);
        }
        return "add " + std::to_string(records) + " " + what + "s from " + Point(placement->at);
    }
    if (const auto* change = std::get_if<ObjectChange>(&command)) {
        return ChangeName(*change, records);
    }
    if (const auto* copying = std::get_if<Copying>(&command)) {
        const CellBox& b = copying->box;
        return std::string(copying->cut ? "cut " : "copy ") + Point({b.Left(), b.Top()}) + " to " +
               Point({b.Right(), b.Bottom()});
    }
    if (const auto* pasting = std::get_if<Pasting>(&command)) {
        return PasteName(*pasting, records, piece);
    }
    if (const auto* fill = std::get_if<Filling>(&command)) {
        const std::string name = "fill at " + Point(fill->at) + " to height " + std::to_string(fill->height);
        // A tolerance of 0 goes unmentioned.
        return fill->tolerance > 0 ? name + " tolerance " + std::to_string(fill->tolerance) : name;
    }
    // Symmetry choices, selections, limits and clipboard settings end here with an empty name.
    return "";
}

}  // namespace brevane
