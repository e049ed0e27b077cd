#pragma once

#include <filesystem>
#include <string>

#include "write/file_system.h"

namespace brevane::tool {

// Why the tool writes nothing where old stands, whatever --force says: a link
// (never written through, never replaced by a file), a folder or another kind
// of entry, a file whose mode denies this user writing it, or one that cannot
// be looked at. Empty where a file may be written.
std::string PlaceRefusal(const Standing& old);

// The folder name inside parent, which the tool itself puts there (a data
// set's data/, a gallery's thumbnails/): made when missing, and never a link,
// which would take the writing out of the folder the user gave. Throws ToolError.
std::filesystem::path ToolFolderIn(const std::filesystem::path& parent, const std::string& name);

// True when path is folder or lies below it, both as they are on disk (links
// followed, case as the folders have it); path need not exist yet.
bool LiesInside(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace brevane::tool
