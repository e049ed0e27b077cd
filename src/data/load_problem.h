#pragma once

#include <string>

#include "data/data_file.h"

namespace brevane {

enum class FileKind { palette, sprite_bank, language, level };

// What the engine's loader of this kind makes of file: empty when it loads,
// else "missing", why it could not be read, or "refused: " and the reason.
// The reasons come from the functions the loaders refuse by, so that the two
// cannot disagree.
std::string LoadProblem(const DataFile& file, FileKind kind);
std::string LoadProblem(const std::string& path, FileKind kind);

}  // namespace brevane
