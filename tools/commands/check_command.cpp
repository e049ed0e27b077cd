// brevane-tool check [--data DIR] [--level FILE]
#include <iostream>

#include "check/file_check.h"
#include "commands/commands.h"
#include "helpers/data_folder.h"
#include "helpers/level_hint.h"
#include "helpers/level_option.h"
#include "helpers/wrong_folder.h"

namespace brevane::tool {

// Registers the options now and leaves the work to the callback, which CLI11 runs once parsing
// succeeds. The shared pointers keep the parsed values alive until then; status is captured by
// reference and must outlive the parse.
void AddCheckCommand(CLI::App& app, int& status) {
    auto* command = app.add_subcommand("check", "Tell, file by file, what the viewer will make of a data set");
    auto folder = std::make_shared<std::string>(".");
    auto level_file = std::make_shared<std::string>();
    command->add_option("--data", *folder, "Folder of the data set")->capture_default_str()->type_name("DIR");
    AddLevelOption(command, *level_file);
    command->footer(
        "One line per file, in the order the viewer reads them: the name as found on disk, then \"ok\" and\n"
        "the file's facts, or what is wrong with it. When the folder holds none of the five files, check\n"
        "names it and the data sets it finds up to three levels below it, each with the command to check it.\n"
        "\n"
        "Exit status: 0 when all five files are usable, 1 otherwise, 2 on an error.\n"
        "\n"
        "Examples:\n"
        "  brevane-tool check --data my-set\n"
        "  brevane-tool check --data my-set --level my-set/levels/levl2133.dat");
    command->callback([folder, level_file, &status] {
        const LevelChoice choice = ChooseLevel(*level_file);
        EnterDataFolder(*folder);
        bool usable = true;
        std::vector<FileCheck> files = CheckDataSet(choice.path.c_str(), choice.shown);
        // Needs a list with at least one entry, as back() on an empty vector is undefined. The
        // hint is appended before the printing loop so that it lands on the level's own line.
        if (!files.back().usable) {
            files.back().verdict += LevelHint(*level_file, *folder);  // the level is the last file read
        }
        for (const FileCheck& file : files) {
            std::cout << file.name << ": " << file.verdict << '\n';
            // Once false it stays false: a bad second file followed by three good ones still gives
            // exit status 1.
            usable = usable && file.usable;
        }
        // These lines come after the verdicts and have no say in the exit status.
        for (const std::string& line : WrongFolderLines(*folder, *level_file)) {
            std::cout << line << '\n';
        }
        // An exception thrown above leaves the callback before this line, so status then keeps the
        // value it had.
        status = usable ? 0 : 1;
    });
}

}  // namespace brevane::tool
