#pragma once

#include "edit/change.h"
#include "edit/command.h"

namespace brevane {

// Fills from filling.at and from each of its symmetric copies: the cells
// inside the limit connected to the start (four neighbours, through cells
// inside the limit) whose height is within the tolerance of the start's, all
// from the heights before the fill, set to the height. Every copy sets the
// same height, so where copies overlap they agree. A start outside the
// limit fills nothing.
void Fill(const Filling& filling, Symmetry symmetry, const Limiting& limit, StepRecorder& recorder);

}  // namespace brevane
