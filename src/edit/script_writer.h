#pragma once

#include <string>

#include "edit/command.h"
#include "edit/step.h"

namespace brevane {

// The script line of one command, in the words the script reader reads.
std::string CommandLine(const Command& command);

// Writes steps of a history as a script that replays them: before a step it
// writes the symmetry, the selection, the limit and the clipboard the step
// used, where they differ from what the lines so far leave in force.
class ScriptWriter {
public:
    void Add(const Step& step);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
    Symmetry symmetry_ = Symmetry::none;
    Selection selection_;
    Limiting limit_;
    std::uint64_t clipboard_ = 0;  // the number of the clipboard the lines so far leave
};

}  // namespace brevane
