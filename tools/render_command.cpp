// brevane-tool render [--data DIR] [--level FILE] -o FILE.png
#include <iostream>

#include "app/app.h"
#include "commands.h"
#include "data_folder.h"
#include "display/software_screen.h"
#include "display/video.h"
#include "png_file.h"
#include "render/frame.h"
#include "frame_png.h"
#include "level_option.h"
#include "world/level.h"

namespace brevane::tool {

void WriteFramePng(const std::function<void()>& draw_over, const std::filesystem::path& output) {
    screen = CreateSoftwareScreen();
    if (screen == nullptr) {
        throw ToolError(std::string("no memory for the picture: ") + SDL_GetError());
    }
    DrawLandscape();
    if (draw_over) {
        draw_over();
    }
    WritePng(output, screen->w, screen->h, 3, SurfaceToRgb(screen));
}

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
        UseLevel(choice);
        WriteFramePng(nullptr, target);
        status = 0;
        if (level->landscape == nullptr) {
            // The picture is still the viewer's: an all-black map.
            std::cerr << "brevane-tool: " << LevelFailure(choice) << "; the map is black, as the viewer shows it\n";
            status = 1;
        }
    });
}

}  // namespace brevane::tool
