/*
 * Settles which level a command works on: the option's text becomes a LevelChoice, which later
 * selects either the level already loaded in the global or a separate read.
 */
#include "helpers/level_option.h"

#include "app/app.h"
#include "helpers/data_folder.h"
#include "helpers/known_file.h"
#include "world/level.h"

namespace brevane::tool {

void AddLevelOption(CLI::App* command, std::string& file) {
    command
        ->add_option("--level", file,
                     "Level file to use instead of the data set's levels/levl2131.dat; a relative FILE is taken "
                     "from the current folder, as every path is, not from --data")
        ->type_name("FILE");
}

LevelChoice ChooseLevel(const std::string& file) {
    if (file.empty()) {
        return {kLevelPath, ""};
    }
    const std::string tried = Absolute(file).string();
    return {tried, tried};  // named in full, so that a relative FILE shows where it was looked for
}

const Level& ChosenLevel(const LevelChoice& choice, std::unique_ptr<Level>& own) {
    // A file given with --level has an absolute path, so it is read anew even when it is the data
    // set's own level.
    if (choice.path == kLevelPath && level != nullptr) {
        return *level;
    }
    // The returned reference points into own, which must outlive its use.
    own = std::make_unique<Level>(choice.path.c_str());
    return *own;
}

std::string LevelFailure(const LevelChoice& choice, const Level& chosen) { return chosen.verdict.Line(choice.shown); }

}  // namespace brevane::tool
