// brevane-tool pack-sprites DIR [--palette FILE] [--nearest] -o BANK
#include <iostream>

#include "commands.h"
#include "data/file_read.h"
#include "data/palette.h"
#include "data_folder.h"
#include "known_file.h"
#include "sprite_folder.h"

namespace brevane::tool {

// Only declares the options; the reading, packing and writing happen in the callback once the
// command line is parsed. The option values live in shared pointers because the callback runs
// after this function has returned. status is captured by reference, so the caller's variable has
// to outlive the parse.
void AddPackSpritesCommand(CLI::App& app, int& status) {
    auto* command = app.add_subcommand("pack-sprites",
                                       "Make a sprite bank from DIR/NNNN.png, as sprites writes them, in sprite order");
    auto folder = std::make_shared<std::string>();
    auto palette_path = std::make_shared<std::string>(GamePathShown(kPalettePath));
    auto output = std::make_shared<std::string>();
    auto nearest = std::make_shared<bool>(false);
    command->add_option("DIR", *folder, "Folder of NNNN.png files")->required()->type_name("");
    auto* palette_option = command->add_option("--palette", *palette_path, "Palette file the colours are looked up in")
                               ->capture_default_str()
                               ->type_name("FILE");
    command->add_flag("--nearest", *nearest, "Give a colour no palette entry has the nearest entry, and count them");
    command->add_option("-o,--output", *output, "Sprite bank file to write")->required()->type_name("FILE");
    command->footer(
        "A fully transparent pixel is a gap; an opaque one must have exactly the colour of a palette entry\n"
        "(the first such entry is taken). A missing number is an empty sprite.\n"
        "\n"
        "Exit status: 0, or 2 when a picture holds a fault (named with its pixel) or a file cannot be read\n"
        "or written; nothing is written then.\n"
        "\n"
        "Examples:\n"
        "  brevane-tool pack-sprites sprites --palette my-set/data/pal0-c.dat -o my-set/data/hspr0-0.dat");
    // The order matters: palette, pictures and size are all dealt with before WriteFile, so input
    // that is refused leaves no output file behind.
    command->callback([folder, palette_path, palette_option, output, nearest, &status] {
        const PaletteRead read = ReadPalette(*palette_path);
        // palette_path holds a name whether or not the option was given, so only the option's
        // count tells a default from a choice; the hint is added for the default alone.
        Require(read.verdict, "",
                palette_option->count() == 0 ? " (the default palette; name one with --palette FILE)" : "");
        const auto files = SpriteFiles(Utf8Path(*folder));
        const PackedSprites packed = PackSprites(files, read.colours, *nearest);
        if (packed.bytes.size() > kDataFileMostBytes) {
            throw ToolError(*output + ": the bank would be " + std::to_string(packed.bytes.size()) +
                            " bytes, more than a data file may hold");
        }
        WriteFile(Utf8Path(*output), packed.bytes.data(), packed.bytes.size());
        // Goes to standard error, which keeps the result line alone on standard output.
        if (packed.nearest_pixels > 0) {
            std::cerr << "brevane-tool: " << packed.nearest_pixels
                      << " pixels had a colour no palette entry has and took the nearest\n";
        }
        // The two counts can differ, since a number without a file still takes a place in the bank
        // as an empty sprite.
        std::cout << "wrote " << packed.count << " sprites (" << files.size() << " from files) to " << *output << '\n';
        status = 0;
    });
}

}  // namespace brevane::tool
