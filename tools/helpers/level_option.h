#pragma once

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

namespace brevane {
class Level;
}

namespace brevane::tool {

// The level a subcommand reads: levels/levl2131.dat of the data folder, or the
// file given with --level.
struct LevelChoice {
    std::string path;   // as the loaders take it; absolute when given with --level
    std::string shown;  // for messages: the full path tried when given with --level
};

// Adds --level FILE to command; the text lands in file.
void AddLevelOption(CLI::App* command, std::string& file);

// The level to read: the data set's own when file is empty. Call it before
// EnterDataFolder, so that a relative FILE names what the user meant.
LevelChoice ChooseLevel(const std::string& file);

// After LoadData (the owner colours come from its palette): the chosen level.
// That is the one LoadData read when no --level was given; otherwise the file
// is read into own. Its landscape is null when the file did not load, and its
// verdict says why. The viewer's global level is left as LoadData made it.
const Level& ChosenLevel(const LevelChoice& choice, std::unique_ptr<Level>& own);

// "NAME: why" for the chosen level that did not load, from the verdict of its
// one read: NAME as the user gave it, or as found on disk.
std::string LevelFailure(const LevelChoice& choice, const Level& chosen);

}  // namespace brevane::tool
