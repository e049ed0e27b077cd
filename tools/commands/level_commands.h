#pragma once

#include <CLI/CLI.hpp>

namespace brevane::tool {

// The subcommands of level that edit, copy from, check, compare and analyse
// levels; each adds itself to the level command.
void AddLevelEdit(CLI::App& level, int& status);
void AddLevelCopy(CLI::App& level, int& status);
void AddLevelAnalyse(CLI::App& level, int& status);
void AddLevelCheck(CLI::App& level, int& status);
void AddLevelDiff(CLI::App& level, int& status);

}  // namespace brevane::tool
