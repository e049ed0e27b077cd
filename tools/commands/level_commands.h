#pragma once

#include <CLI/CLI.hpp>

namespace brevane::tool {

// The subcommands of level that edit, check and compare levels; each adds
// itself to the level command.
void AddLevelEdit(CLI::App& level, int& status);
void AddLevelCheck(CLI::App& level, int& status);
void AddLevelDiff(CLI::App& level, int& status);

}  // namespace brevane::tool
