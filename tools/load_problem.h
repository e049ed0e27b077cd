#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/data_file.h"

namespace brevane::tool {

enum class FileKind { palette, sprite_bank, language, level };

// What the engine's loader of this kind makes of file: empty when it loads,
// else "missing", why it could not be read, or "refused: " and the reason.
std::string LoadProblem(const DataFile& file, FileKind kind);
std::string LoadProblem(const std::string& path, FileKind kind);

// A loader's path constant as the tool shows it and takes it: "data/pal0-c.dat".
std::string GamePathShown(const char* game_path);

// The name of file as it was found on disk ('/' between the parts): the
// spelling that was read, not the one that was asked for.
std::string ShownName(const DataFile& file);

// Reads a data file of this kind (found as the loaders find it), or throws
// ToolError "NAME: why" when its loader would not take it.
DataFile ReadKnownFile(const std::string& path, FileKind kind);

// Throws ToolError "NAME: why" for a file that its loader refused.
[[noreturn]] void RefuseFile(const std::string& path, FileKind kind);

// Reads any input file whole (a PNG, a text), or throws ToolError "PATH: why".
std::vector<std::uint8_t> ReadInputFile(const std::filesystem::path& path);

}  // namespace brevane::tool
