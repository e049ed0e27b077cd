/*
 * Turns commands into script lines, and a run of steps into a script. CommandLine picks a line
 * builder by the type the command holds and leaves the region and clipboard commands to
 * RegionLine. ScriptWriter::Add compares what a step ran under with what the text so far leaves in
 * force, writes a line for what differs and matters to that step, then the step's own line. Steps
 * must be added in the order they ran, because each builds on the state left by the ones before.
 */
#include "edit/script_writer.h"

#include "edit/script_words.h"

namespace brevane {

namespace {

std::string Number(int value) { return std::to_string(value); }

std::string Point(MapPoint p) { return Number(p.x) + " " + Number(p.z); }

// Writes only the words that bear on the tool. A raise with dabs 4 5 and 6 7, radius 3, strength
// 200 and a linear falloff gives "raise 4 5 then 6 7 radius 3 strength 200 falloff linear". A
// whole-map stroke has "all" in place of the dabs and leaves out radius and falloff.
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
    // A flatten carries both strength and height; a set has height alone.
    if (b.tool == BrushTool::set || b.tool == BrushTool::flatten) {
        line += " height " + Number(b.height);
    }
    if (b.tool == BrushTool::noise) {
        // The seed goes straight to std::to_string, since Number would first convert it to int.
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
            // Here c.to is an offset, not a place on the map, so its parts may be negative.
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

// Records 3 and 7 give "select records 3 7"; an empty selection gives the same line as
// Selecting::By::none. ScriptWriter::Add uses this too, to restore the selection of an object
// change.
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

std::string BoxWords(const CellBox& box) { return "box " + Point(box.from) + " " + Point(box.to); }

// An empty piece name means the clipboard and is left out of the line. Turn and mirror appear only
// when there is one, heights and objects in every line: "paste at 10 20 turn 90 heights add
// objects keep".
std::string PasteLine(const Pasting& p) {
    std::string line = "paste " + (p.piece.empty() ? std::string() : p.piece + " ") + "at " + Point(p.at);
    if (p.turn != 0) {
        // p.turn counts quarter turns, so 3 is written as 270.
        line += " turn " + Number(90 * p.turn);
    }
    if (p.mirror != Mirror::none) {
        line += std::string(" mirror ") + MirrorWord(p.mirror);
    }
    return line + " heights " + PasteHeightsWord(p.heights) + " objects " + (p.objects ? "keep" : "none");
}

// Writes a piece out in full, heights in their stored order. A piece 2 wide and 1 high with
// heights 5 and 6 and no objects gives "clipboard 2 1 heights 5 6".
std::string ClipboardLine(const Piece& piece) {
    std::string line = "clipboard " + Number(piece.width) + " " + Number(piece.height) + " heights";
    for (const std::uint16_t height : piece.heights) {
        line += ' ';
        line += Number(height);
    }
    if (!piece.objects.empty()) {
        line += " objects";
        for (const PieceObject& o : piece.objects) {
            // Five numbers an object, in this order. The int braces give the list one type and
            // refuse to compile if a field grows to a type that int cannot hold.
            for (const int value : {int{o.kind}, int{o.model}, int{o.owner}, int{o.x}, int{o.z}}) {
                line += ' ';
                line += Number(value);
            }
        }
    }
    return line;
}

std::string RegionLine(const Command& command) {
    if (const auto* copying = std::get_if<Copying>(&command)) {
        return (copying->cut ? "cut " : "copy ") + BoxWords(copying->box);
    }
    if (const auto* pasting = std::get_if<Pasting>(&command)) {
        return PasteLine(*pasting);
    }
    if (const auto* f = std::get_if<Filling>(&command)) {
        return "fill " + Point(f->at) + " height " + Number(f->height) + " tolerance " + Number(f->tolerance);
    }
    if (const auto* limit = std::get_if<Limiting>(&command)) {
        return limit->none ? "limit none" : "limit " + BoxWords(limit->box);
    }
    // std::get throws std::bad_variant_access if the command holds another type, so a new kind of
    // command needs its branch before this line.
    const auto& setting = std::get<ClipboardSetting>(command);
    return setting.piece != nullptr ? ClipboardLine(*setting.piece) : "";
}

}  // namespace

// The line comes back without its line end; ScriptWriter::Add appends that.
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
    if (const auto* choice = std::get_if<SymmetryChoice>(&command)) {
        return std::string("symmetry ") + SymmetryWord(choice->symmetry);
    }
    return RegionLine(command);
}

// A whole-map stroke has no dabs to copy, so the symmetry in force does not matter to it.
bool WritesSymmetry(const Step& step) {
    const auto* brush = std::get_if<BrushStroke>(&step.command);
    return (brush != nullptr && !brush->whole_map) || std::holds_alternative<Placement>(step.command) ||
           std::holds_alternative<Pasting>(step.command) || std::holds_alternative<Filling>(step.command);
}

bool WritesSelection(const Step& step) { return std::holds_alternative<ObjectChange>(step.command); }

// Whole-map strokes count here, unlike in WritesSymmetry, because the limit holds them back as
// well.
bool WritesLimit(const Step& step) {
    return std::holds_alternative<BrushStroke>(step.command) || std::holds_alternative<Pasting>(step.command) ||
           std::holds_alternative<Filling>(step.command) || std::holds_alternative<Copying>(step.command);
}

// A paste of a named piece does not take the clipboard, so it does not count.
bool WritesClipboard(const Step& step) {
    const auto* pasting = std::get_if<Pasting>(&step.command);
    return (pasting != nullptr && pasting->piece.empty()) || std::holds_alternative<Copying>(step.command);
}

// Each state line goes in before the command that depends on it, and the matching member is
// updated with it, so the next step is compared with what the script then has in force. Two
// strokes in a row under Symmetry::four get one "symmetry four" line between them. State that a
// step does not use is neither written nor taken over.
void ScriptWriter::Add(const Step& step) {
    const auto* copying = std::get_if<Copying>(&step.command);
    const auto* pasting = std::get_if<Pasting>(&step.command);
    if (WritesSymmetry(step) && step.symmetry != symmetry_) {
        symmetry_ = step.symmetry;
        text_ += CommandLine(SymmetryChoice{symmetry_}) + "\n";
    }
    if (WritesSelection(step) && step.selection != selection_) {
        selection_ = step.selection;
        text_ += RecordsLine(selection_) + "\n";
    }
    // Brushes, fills, pastes and cuts change only the cells inside the limit.
    if (WritesLimit(step) && step.limit != limit_) {
        limit_ = step.limit;
        text_ += CommandLine(limit_) + "\n";
    }
    // A paste of the clipboard gets the clipboard it took: from the cut or
    // copy line that made it, or given whole where no line of the script
    // would make it again.
    if (pasting != nullptr && pasting->piece.empty() && step.clipboard != clipboard_) {
        clipboard_ = step.clipboard;
        // The copy line runs on the level as the lines above it leave it, which is the level just
        // before the paste. The false makes it a copy rather than a cut, so it changes no cells.
        text_ += (step.copied_from ? CommandLine(Copying{*step.copied_from, false})
                                   : CommandLine(ClipboardSetting{step.piece})) +
                 "\n";
    }
    if (copying != nullptr) {
        // The command's own line makes this clipboard when replayed, so only its number is noted;
        // a later paste with the same number then needs no clipboard line.
        clipboard_ = step.clipboard;
    }
    text_ += CommandLine(step.command) + "\n";
}

}  // namespace brevane
