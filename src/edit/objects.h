#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/expected.h"
#include "edit/change.h"
#include "edit/command.h"

namespace brevane {

// The records a selection chooses, in record order, each once.
using Selection = std::vector<std::uint16_t>;

// The records selecting chooses in document now: the records named (any
// kind); the objects (units and buildings) inside a box of object
// coordinates, corners included; the objects of an owner; the records of a
// kind; every object; none.
Selection Select(const Selecting& selecting, const LevelDocument& document);

// Places a unit or a building and its symmetric copies (object coordinates
// mirrored across 0..255), one record each: the first free records (kind 0)
// in record order, each given its five fields with its other bytes zeroed.
// Records of other kinds that make no object are left alone. The records
// used, or, with nothing changed, why not: there are fewer free records than
// copies.
Expected<Selection, std::string> Place(const Placement& placement, Symmetry symmetry, StepRecorder& recorder);

// The first count free records (kind 0) in record order, or as many as there are.
Selection FreeRecords(const LevelDocument& document, std::size_t count);
// "no room: 4 records are needed and 3 of the 2000 are free (kind 0)".
std::string NoRoom(std::size_t needed, std::size_t free);

// Changes every record of the selection: delete sets the kind to 0 and keeps
// every other byte; a move sets x and z, or adds an offset to each, held to
// 0..255; owner, kind and model are set as given.
void ChangeObjects(const ObjectChange& change, const Selection& selection, StepRecorder& recorder);

}  // namespace brevane
