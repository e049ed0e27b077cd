// brevane-tool check [--data DIR] [--level FILE]
#include <iostream>

#include "check/file_check.h"
#include "commands.h"
#include "data_folder.h"
#include "level_option.h"

namespace brevane::tool {

// The callback runs during parsing, after this function has returned. The option values therefore
// live in shared pointers that it copies, while status is held by reference and must outlive the
// parse.
void AddCheckCommand(CLI::App& app, int& status) {
    auto* command = app.add_subcommand("check", "Tell, file by file, what the viewer will make of a data set");
    auto folder = std::make_shared<std::string>(".");
    auto level_file = std::make_shared<std::string>();
    command->add_option("--data", *folder, "Folder of the data set")->capture_default_str();
    AddLevelOption(command, *level_file);
    command->callback([folder, level_file, &status] {
        const LevelChoice choice = ChooseLevel(*level_file);
        EnterDataFolder(*folder);
        bool usable = true;
        for (const FileCheck& file : CheckDataSet(choice.path.c_str(), choice.shown)) {
            std::cout << file.name << ": " << file.verdict << '\n';
            // One unusable file settles the result, but the loop goes on so that the remaining
            // files are still reported.
            usable = usable && file.usable;
        }
        status = usable ? 0 : 1;
    });
}

}  // namespace brevane::tool
