// brevane-tool render [--data DIR] [--level FILE] -o FILE.png
#include <iostream>

#include "app/app.h"
#include "commands/commands.h"
#include "helpers/data_folder.h"
#include "helpers/force_option.h"
#include "helpers/frame_png.h"
#include "helpers/level_hint.h"
#include "helpers/level_option.h"
#include "helpers/palette_failure.h"
#include "world/level.h"

namespace brevane::tool {

// Registers the render subcommand, which loads a data set and writes its map as a PNG even when
// the level or the palette is unusable. The output and level choices are settled first, then the
// process enters the data folder, loads and draws. Only after the picture is written are the load
// results turned into a message and the exit status. A status of 1 therefore still comes with a
// finished file, while an exception means an error.
void AddRenderCommand(CLI::App& app, int& status) {
    auto* command = app.add_subcommand("render", "Write the picture the viewer shows for a data set as a PNG");
    auto folder = std::make_shared<std::string>(".");
    auto output = std::make_shared<std::string>();
    auto level_file = std::make_shared<std::string>();
    auto force = std::make_shared<bool>(false);
    command->add_option("--data", *folder, "Folder of the data set")->capture_default_str()->type_name("DIR");
    AddLevelOption(command, *level_file);
    command
        ->add_option("-o,--output", *output,
                     "PNG file to write (768 x 768); its folder is made when missing, an existing file must be a PNG")
        ->required()
        ->type_name("FILE");
    AddForceOption(command, *force, "Replace the output even when it is not a PNG file");
    command->footer(
        "The picture is a palette PNG: each pixel an index into the picture's own palette of the map's\n"
        "colours. It is written whatever loads. Without a usable level it is the viewer's all-black map;\n"
        "without a usable palette every unit is drawn black. Either is named on standard error.\n"
        "\n"
        "Exit status: 0 when the level and the palette loaded, 1 when either did not, 2 on an error.\n"
        "\n"
        "Examples:\n"
        "  brevane-tool render --data my-set -o map.png\n"
        "  brevane-tool render --data my-set --level my-set/levels/levl2131.dat -o maps/levl2131.png");
    command->callback([folder, output, level_file, force, &status] {
        // Output and level are both settled before the folder changes: as in the last example of
        // the help, either may be given relative to the folder the user started from.
        const std::filesystem::path target = Absolute(*output);
        const LevelChoice choice = ChooseLevel(*level_file);
        EnterDataFolder(*folder);
        // The viewer's start-up without the window, then its frame into memory.
        const GraphicsVerdicts graphics = LoadData();
        std::unique_ptr<Level> read;
        const Level& shown = ChosenLevel(choice, read);
        MakeFolder(target.parent_path());
        // landscape may be null here, which yields the black map. The null second argument means
        // nothing is drawn over the map; the path command passes its drawing function there.
        WriteFramePng(shown.landscape.get(), nullptr, target, *force, *output);
        status = 0;
        if (shown.landscape == nullptr) {
            // The picture is still the viewer's: an all-black map.
            std::cerr << "brevane-tool: " << LevelFailure(choice, shown) << LevelHint(*level_file, *folder)
                      << "; the map is black, as the viewer shows it\n";
            status = 1;
        } else if (const std::string palette_failure = PaletteFailure(graphics.palette); !palette_failure.empty()) {
            std::cerr << "brevane-tool: " << palette_failure << '\n';
            status = 1;
        }
    });
}

}  // namespace brevane::tool
