#pragma once

#include <cstddef>
#include <string>

#include "edit/change.h"
#include "edit/command.h"
#include "edit/objects.h"

namespace brevane {

// One step of the history: what was done, in a form that can be run again,
// and what it changed.
struct Step {
    std::string name;                    // "raise at 40,52 r6 s300"
    Command command;                     // as it ran: a flatten's target is the one it took
    Symmetry symmetry = Symmetry::none;  // what a stroke's dabs and a placement were copied by
    Selection selection;                 // the records an object change acted on
    Change change;

    std::size_t Cost() const;
};

// The short name of a step that ran command; records is how many records it
// placed or acted on.
std::string StepName(const Command& command, std::size_t records);

}  // namespace brevane
