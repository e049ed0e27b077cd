#pragma once

#include <string>

#include "edit/document.h"

namespace brevane::tool {

// The level file at path, found and read as the viewer's loader reads it, as
// a document to edit or compare. Throws ToolError "NAME: why" for a file the
// loader would refuse, and when there is no memory for it.
LevelDocument ReadLevelDocument(const std::string& path);

}  // namespace brevane::tool
