#pragma once

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

namespace brevane::tool {

// The level a subcommand reads: levels/levl2131.dat of the data folder, or the
// file given with --level.
struct LevelChoice {
    std::string path;   // as the loaders take it; absolute when given with --level
    std::string shown;  // as the user named it, for messages
};

// Adds --level FILE to command; the text lands in file.
void AddLevelOption(CLI::App* command, std::string& file);

// The level to read: the data set's own when file is empty. Call it before
// EnterDataFolder, so that a relative FILE names what the user meant.
LevelChoice ChooseLevel(const std::string& file);

// After LoadData: makes the run's level the chosen one when it is not the
// data set's own.
void UseLevel(const LevelChoice& choice);

// "NAME: why" for a level that did not load: missing, unreadable or refused.
std::string LevelFailure(const LevelChoice& choice);

}  // namespace brevane::tool
