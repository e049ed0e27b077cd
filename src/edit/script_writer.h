#pragma once

#include <string>
#include <utility>

#include "edit/command.h"
#include "edit/step.h"

namespace brevane {

// The script line of one command, in the words the script reader reads.
std::string CommandLine(const Command& command);

// Whether the script writes the symmetry in force before step (a stroke of
// dabs or a placement), and the selection (an object change).
bool WritesSymmetry(const Step& step);
bool WritesSelection(const Step& step);

// Writes steps of a history as a script that replays them: before a step it
// writes the symmetry and the selection the step used, where they differ from
// what the lines so far leave in force.
class ScriptWriter {
public:
    ScriptWriter() = default;
    // A writer that goes on after lines that leave symmetry and selection in force.
    ScriptWriter(Symmetry symmetry, Selection selection) : symmetry_(symmetry), selection_(std::move(selection)) {}

    void Add(const Step& step);
    const std::string& Text() const { return text_; }
    Symmetry InForce() const { return symmetry_; }
    const Selection& Selected() const { return selection_; }

private:
    std::string text_;
    Symmetry symmetry_ = Symmetry::none;
    Selection selection_;
};

}  // namespace brevane
