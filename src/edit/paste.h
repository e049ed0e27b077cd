#pragma once

#include <cstddef>
#include <string>

#include "data/expected.h"
#include "edit/change.h"
#include "edit/command.h"
#include "edit/piece.h"

namespace brevane {

// What a paste placed, and what of it, as given (its symmetric copies
// mirror it), fell outside the map.
struct PasteOutcome {
    std::size_t cells = 0, cells_outside = 0;
    std::size_t objects = 0, objects_outside = 0;  // of the piece's objects, when they are pasted
    std::size_t placed = 0;                        // objects placed, every copy's
};

// Pastes piece as pasting says, with its symmetric copies: each cell of the
// map that one or more copies cover takes the copy whose centre is nearest
// (of copies equally near, the one whose cell mirrored back into the paste
// as given has the smaller index), and the objects of that copy that stand
// on it. Cells outside the limit keep their heights and get no object. Every
// object placed takes the first free record, as a placement does. What it
// placed, or, with nothing changed, why not: fewer records are free than the
// objects need.
Expected<PasteOutcome, std::string> Paste(const Piece& piece, const Pasting& pasting, Symmetry symmetry,
                                          const Limiting& limit, StepRecorder& recorder);

// The part of box inside the limit, in clipped; false when there is none.
bool ClipToLimit(const CellBox& box, const Limiting& limit, CellBox& clipped);

// The cells of box set to height 0 (water), and the objects standing on them
// deleted (kind 0, every other byte kept).
void CutBox(const CellBox& box, StepRecorder& recorder);

// The words of the clipping for a note: "4 of 12 cells and 1 of 2 objects
// fell outside the map"; empty when nothing did.
std::string ClippingNote(const PasteOutcome& outcome);

}  // namespace brevane
