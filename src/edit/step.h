#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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
    Symmetry symmetry = Symmetry::none;  // what a stroke's dabs, a placement, a paste and a fill were copied by
    Selection selection;                 // the records an object change acted on
    Limiting limit;                      // the cells a brush, a fill, a paste and a cut could change
    // A paste: the piece pasted, as the clipboard or the named piece held it
    // (before its turn and mirror). A cut: the piece it cut.
    std::shared_ptr<const Piece> piece;
    // The clipboard a cut made, or that a paste of the clipboard took: each
    // copy, cut and clipboard line makes a new one, numbered from 1.
    std::uint64_t clipboard = 0;
    // A paste of the clipboard: the box a copy of the level just before the
    // paste takes it from again, when there is one; otherwise the script
    // gives the clipboard whole.
    std::optional<CellBox> copied_from;
    Change change;

    std::size_t Cost() const;
};

// The short name of a step that ran command; records is how many records it
// placed or acted on, piece the piece a paste or cut took.
std::string StepName(const Command& command, std::size_t records, const Piece* piece = nullptr);

}  // namespace brevane
