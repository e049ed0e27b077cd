/*
 * Settles which level a subcommand reads: the data set's own or a file the user named. ChooseLevel
 * fixes the path, ChosenLevel gives the level for it, and LevelFailure words its verdict with the
 * name the user typed.
 */
#include "level_option.h"

#include "app/app.h"
#include "data_folder.h"
#include "known_file.h"
#include "world/level.h"

namespace brevane::tool {

void AddLevelOption(CLI::App* command, std::string& file) {
    command->add_option("--level", file, "Level file to use instead of the data set's levels/levl2131.dat");
}

LevelChoice ChooseLevel(const std::string& file) {
    if (file.empty()) {
        return {kLevelPath, ""};
    }
    return {Absolute(file).string(), file};
}

// Reuses the shared level when it is the one chosen; otherwise loads one into own, and the
// reference is then good only as long as own keeps it.
const Level& ChosenLevel(const LevelChoice& choice, std::unique_ptr<Level>& own) {
    if (choice.path == kLevelPath && level != nullptr) {
        return *level;
    }
    own = std::make_unique<Level>(choice.path.c_str());
    return *own;
}

std::string LevelFailure(const LevelChoice& choice, const Level& chosen) { return chosen.verdict.Line(choice.shown); }

}  // namespace brevane::tool
