// brevane-tool render [--data DIR] [--level FILE] -o FILE.png
#include <iostream>

#include "app/app.h"
#include "commands.h"
#include "data_folder.h"
#include "frame_png.h"
#include "level_option.h"
#include "world/level.h"

namespace brevane::tool {

void AddRenderCommand(CLI::App& app, int& status) {
    auto* command = app.add_subcommand("render", "Write the picture the viewer shows for a data set as a PNG");
    auto folder = std::make_shared<std::string>(".");
    auto output = std::make_shared<std::string>();
    auto level_file = std::make_shared<std::string>();
    command->add_option("--data", *folder, "Folder of the data set")->capture_default_str();
    AddLevelOption(command, *level_file);
    command->add_option("-o,--output", *output, "PNG file to write (768 x 768 RGB)")->required();
    command->callback([folder, output, level_file, &status] {
        const std::filesystem::path target = Absolute(*output);
        const LevelChoice choice = ChooseLevel(*level_file);
        EnterDataFolder(*folder);
        // The viewer's start-up without the window, then its frame into memory.
        LoadData();
        std::unique_ptr<Level> read;
        const Level& shown = ChosenLevel(choice, read);
        WriteFramePng(shown.landscape.get(), nullptr, target);
        status = 0;
        if (shown.landscape == nullptr) {
            // The picture is still the viewer's: an all-black map.
            std::cerr << "brevane-tool: " << LevelFailure(choice, shown)
                      << "; the map is black, as the viewer shows it\n";
            status = 1;
        }
    });
}

}  // namespace brevane::tool
