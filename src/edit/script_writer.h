#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "edit/command.h"
#include "edit/step.h"

namespace brevane {

// The script line of one command, in the words the script reader reads.
std::string CommandLine(const Command& command);

// Whether the script writes, before step, the symmetry in force (a stroke of
// dabs, a placement, a paste or a fill), the selection (an object change), the
// limit (a brush, a paste, a fill or a cut) and the clipboard (a paste of the
// clipboard; a cut sets it without a line of its own).
bool WritesSymmetry(const Step& step);
bool WritesSelection(const Step& step);
bool WritesLimit(const Step& step);
bool WritesClipboard(const Step& step);

// Writes steps of a history as a script that replays them: before a step it
// writes the symmetry, the selection, the limit and the clipboard the step
// used, where they differ from what the lines so far leave in force.
class ScriptWriter {
public:
    ScriptWriter() = default;
    // A writer that goes on after lines that leave symmetry, selection, limit
    // and clipboard in force.
    ScriptWriter(Symmetry symmetry, Selection selection, Limiting limit, std::uint64_t clipboard)
        : symmetry_(symmetry), selection_(std::move(selection)), limit_(limit), clipboard_(clipboard) {}

    void Add(const Step& step);
    const std::string& Text() const { return text_; }
    Symmetry InForce() const { return symmetry_; }
    const Selection& Selected() const { return selection_; }
    const Limiting& Limit() const { return limit_; }
    std::uint64_t Clipboard() const { return clipboard_; }

private:
    std::string text_;
    Symmetry symmetry_ = Symmetry::none;
    Selection selection_;
    Limiting limit_;
    std::uint64_t clipboard_ = 0;  // the number of the clipboard the lines so far leave
};

}  // namespace brevane
