#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/load_verdict.h"

namespace brevane::tool {

// A loader's path constant as the tool shows it and takes it: "data/pal0-c.dat".
std::string GamePathShown(const char* game_path);

// Throws ToolError with the verdict's line ("NAME: refused: why", the name as
// shown or as found on disk, then hint) unless the file loaded.
void Require(const LoadVerdict& verdict, const std::string& shown = "", const std::string& hint = "");

// Reads any input file whole (a PNG, a text), or throws ToolError "PATH: why".
std::vector<std::uint8_t> ReadInputFile(const std::filesystem::path& path);

}  // namespace brevane::tool
