// brevane-tool pack-sprites DIR --palette PAL [--nearest] -o BANK
#include <iostream>

#include "commands.h"
#include "data/file_read.h"
#include "data/palette.h"
#include "data_folder.h"
#include "known_file.h"
#include "sprite_folder.h"

namespace brevane::tool {

void AddPackSpritesCommand(CLI::App& app, int& status) {
    auto* command = app.add_subcommand("pack-sprites",
                                       "Make a sprite bank from DIR/NNNN.png, as sprites writes them, in sprite order");
    auto folder = std::make_shared<std::string>();
    auto palette_path = std::make_shared<std::string>(GamePathShown(kPalettePath));
    auto output = std::make_shared<std::string>();
    auto nearest = std::make_shared<bool>(false);
    command->add_option("DIR", *folder, "Folder of NNNN.png files")->required();
    command->add_option("--palette", *palette_path, "Palette file the colours are looked up in")->capture_default_str();
    command->add_flag("--nearest", *nearest, "Give a colour no palette entry has the nearest entry, and count them");
    command->add_option("-o,--output", *output, "Sprite bank file to write")->required();
    command->callback([folder, palette_path, output, nearest, &status] {
        const PaletteRead read = ReadPalette(*palette_path);
        Require(read.verdict);
        const auto files = SpriteFiles(Utf8Path(*folder));
        const PackedSprites packed = PackSprites(files, read.colours, *nearest);
        if (packed.bytes.size() > kDataFileMostBytes) {
            throw ToolError(*output + ": the bank would be " + std::to_string(packed.bytes.size()) +
                            " bytes, more than a data file may hold");
        }
        WriteFile(Utf8Path(*output), packed.bytes.data(), packed.bytes.size());
        if (packed.nearest_pixels > 0) {
            std::cerr << "brevane-tool: " << packed.nearest_pixels
                      << " pixels had a colour no palette entry has and took the nearest\n";
        }
        std::cout << "wrote " << packed.count << " sprites (" << files.size() << " from files) to " << *output << '\n';
        status = 0;
    });
}

}  // namespace brevane::tool
