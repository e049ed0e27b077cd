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

// Makes folder and those above it where missing; throws ToolError.
void MakeFolder(const std::filesystem::path& folder);

// Writes bytes to path whole; its folder must exist. Every file the tool
// writes goes through here: the bytes go to a new file beside path, which is
// then renamed over it, so a failed or refused write leaves no half-written
// file and never harms an existing one of that name. Throws ToolError.
void WriteFile(const std::filesystem::path& path, const void* bytes, std::size_t length);

}  // namespace brevane::tool
