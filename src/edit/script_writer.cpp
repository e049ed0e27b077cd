#include "edit/script_writer.h"

#include "edit/script_words.h"

namespace brevane {

namespace {

std::string Number(int value) { return std::to_string(value); }

std::string Point(MapPoint p) { return Number(p.x) + " " + Number(p.z); }

std::string BrushLine(const BrushStroke& b) {
    std::string line = ToolWord(b.tool);
    if (b.whole_map) {
        line += " all";
    } else {
        for (std::size_t i = 0; i < b.dabs.size(); ++i) {
            line += (i == 0 ? " " : " then ") + Point(b.dabs[i]);
        }
        line += " radius " + Number(b.radius);
    }
    if (b.tool != BrushTool::set) {
        line += " strength " + Number(b.strength);
        if (!b.whole_map) {
            line += std::string(" falloff ") + FalloffWord(b.falloff);
        }
    }
    if (b.tool == BrushTool::set || b.tool == BrushTool::flatten) {
        line += " height " + Number(b.height);
    }
    if (b.tool == BrushTool::noise) {
        line += " seed " + std::to_string(b.seed);
    }
    return line;
}

std::string ChangeLine(const ObjectChange& c) {
    switch (c.what) {
        case ObjectChange::What::remove:
            return "delete";
        case ObjectChange::What::move_to:
            return "move to " + Point(c.to);
        case ObjectChange::What::move_by:
            return "move by " + Point(c.to);
        case ObjectChange::What::owner:
            return "set owner " + Number(c.value);
        case ObjectChange::What::kind:
            return "set kind " + Number(c.value);
        case ObjectChange::What::model:
            return "set model " + Number(c.value);
    }
    return "";
}

std::string RecordsLine(const Selection& records) {
    if (records.empty()) {
        return "select none";
    }
    std::string line = "select records";
    for (const std::uint16_t k : records) {
        line += ' ';
        line += Number(k);
    }
    return line;
}

std::string SelectLine(const Selecting& s) {
    switch (s.by) {
        case Selecting::By::records:
            return RecordsLine(s.records);
        case Selecting::By::box:
            return "select box " + Point(s.from) + " " + Point(s.to);
        case Selecting::By::owner:
            return "select owner " + Number(s.value);
        case Selecting::By::kind:
            return "select kind " + Number(s.value);
        case Selecting::By::all:
            return "select all";
        case Selecting::By::none:
            return "select none";
    }
    return "";
}

}  // namespace

std::string CommandLine(const Command& command) {
    if (const auto* brush = std::get_if<BrushStroke>(&command)) {
        return BrushLine(*brush);
    }
    if (const auto* p = std::get_if<Placement>(&command)) {
        return std::string("add ") + (p->building ? "building" : "unit") + " model " + Number(p->model) + " owner " +
               Number(p->owner) + " at " + Point(p->at);
    }
    if (const auto* change = std::get_if<ObjectChange>(&command)) {
        return ChangeLine(*change);
    }
    if (const auto* selecting = std::get_if<Selecting>(&command)) {
        return SelectLine(*selecting);
    }
    return std::string("symmetry ") + SymmetryWord(std::get<SymmetryChoice>(command).symmetry);
}

bool WritesSymmetry(const Step& step) {
    const auto* brush = std::get_if<BrushStroke>(&step.command);
    return (brush != nullptr && !brush->whole_map) || std::holds_alternative<Placement>(step.command);
}

bool WritesSelection(const Step& step) { return std::holds_alternative<ObjectChange>(step.command); }

void ScriptWriter::Add(const Step& step) {
    if (WritesSymmetry(step) && step.symmetry != symmetry_) {
        symmetry_ = step.symmetry;
        text_ += CommandLine(SymmetryChoice{symmetry_}) + "\n";
    }
    if (WritesSelection(step) && step.selection != selection_) {
        selection_ = step.selection;
        text_ += RecordsLine(selection_) + "\n";
    }
    text_ += CommandLine(step.command) + "\n";
}

}  // namespace brevane
