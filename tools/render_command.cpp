// brevane-tool render [--data DIR] -o FILE.png
#include "app/app.h"
#include "commands.h"
#include "data_folder.h"
#include "frame_png.h"
#include "world/level.h"

namespace brevane::tool {

void AddRenderCommand(CLI::App& app, int& status) {
    auto* command = app.add_subcommand("render", "Write the picture the viewer shows for a data set as a PNG");
    auto folder = std::make_shared<std::string>(".");
    auto output = std::make_shared<std::string>();
    command->add_option("--data", *folder, "Folder of the data set")->capture_default_str();
    command->add_option("-o,--output", *output, "PNG file to write (768 x 768 RGB)")->required();
    command->callback([folder, output, &status] {
        const std::filesystem::path target = Absolute(*output);
        EnterDataFolder(*folder);
        // The viewer's start-up without the window, then its frame into memory.
        LoadData();
        WriteFramePng(level->landscape.get(), nullptr, target);
        status = 0;
    });
}

}  // namespace brevane::tool
