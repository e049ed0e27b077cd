#pragma once

#include <filesystem>
#include <string>

#include "data/utf8_path.h"  // paths from argument text: Utf8Path

namespace brevane::tool {

// Makes path absolute against the current folder, so that it still names the
// same file after EnterDataFolder.
std::filesystem::path Absolute(const std::string& path);

// Makes folder the current one. The viewer reads its files from fixed paths
// below the current folder, and the tool reads them the same way.
void EnterDataFolder(const std::string& folder);

// Makes folder and those above it where missing; throws ToolError. For a
// folder the user named; one the tool puts inside it is write/place_rule.h's
// ToolFolderIn. Files are written through write/write_file.h.
void MakeFolder(const std::filesystem::path& folder);

}  // namespace brevane::tool
