// brevane-tool pack-sprites DIR [--palette FILE] [--nearest] [--opaque] -o BANK
#include <iostream>

#include "commands/commands.h"
#include "data/palette.h"
#include "helpers/data_folder.h"
#include "helpers/force_option.h"
#include "helpers/known_file.h"
#include "helpers/sprite_folder.h"
#include "helpers/sprite_numbers.h"
#include "write/write_file.h"

namespace brevane::tool {

// Adds pack-sprites, which gathers a folder of numbered PNG files into one sprite bank. The
// callback reads the palette first, because each picture's colours are looked up in it, then lists
// the pictures, packs them in memory and writes the bank. The reports come after the write, so a
// bank that could not be written is never announced.
void AddPackSpritesCommand(CLI::App& app, int& status) {
    auto* command = app.add_subcommand("pack-sprites",
                                       "Make a sprite bank from DIR/NNNN.png, as sprites writes them, in sprite order");
    auto folder = std::make_shared<std::string>();
    auto palette_path = std::make_shared<std::string>(GamePathShown(kPalettePath));
    auto output = std::make_shared<std::string>();
    auto nearest = std::make_shared<bool>(false);
    auto opaque = std::make_shared<bool>(false);
    auto force = std::make_shared<bool>(false);
    command->add_option("DIR", *folder, "Folder of NNNN.png files")->required()->type_name("");
    // The pointer is kept for its count: the path variable already holds the default and cannot
    // show whether the user named a palette.
    auto* palette_option = command->add_option("--palette", *palette_path, "Palette file the colours are looked up in")
                               ->capture_default_str()
                               ->type_name("FILE");
    command->add_flag("--nearest", *nearest, "Give a colour no palette entry has the nearest entry, and count them");
    command->add_flag("--opaque", *opaque,
                      "Take pictures with no transparency at all (no alpha channel, no tRNS) as sprites without gaps");
    command->add_option("-o,--output", *output, "Sprite bank file to write; an existing one must begin with PSFB")
        ->required()
        ->type_name("FILE");
    AddForceOption(command, *force, "Replace the output even when it is no sprite bank");
    command->footer(
        "The pictures are PNGs with transparency, as sprites writes them (RGBA); palette, grey and RGB\n"
        "pictures are taken too. A fully transparent pixel is a gap; an opaque one must have exactly the\n"
        "colour of a palette entry (the first such entry is taken). A picture with no transparency at all\n"
        "(no alpha channel, no tRNS), as a paint program saves a flattened picture, is refused: every gap\n"
        "would become a drawn pixel. --opaque takes it as meant. A missing number is an empty sprite.\n"
        "\n"
        "Exit status: 0, or 2 when a picture holds a fault (named with its pixel) or a file cannot be read\n"
        "or written; nothing is written then.\n"
        "\n"
        "Examples:\n"
        "  brevane-tool pack-sprites sprites --palette my-set/data/pal0-c.dat -o my-set/data/hspr0-0.dat");
    command->callback([folder, palette_path, palette_option, output, nearest, opaque, force, &status] {
        const PaletteRead read = ReadPalette(*palette_path);
        // The verdict has to pass before read.colours is used. The hint about --palette is added
        // just when the default was taken, as a user who named a file already knows the option.
        Require(read.verdict, "",
                palette_option->count() == 0 ? " (the default palette; name one with --palette FILE)" : "");
        const auto files = SpriteFiles(Utf8Path(*folder));
        // The flags loosen two refusals: nearest lets a colour missing from the palette take a
        // close entry, and opaque admits pictures without any transparency.
        const PackedSprites packed = PackSprites(files, read.colours, *nearest, *opaque);
        WriteFile(Utf8Path(*output), packed.bytes.data(), packed.bytes.size(), {OutputKind::sprite_bank, *force});
        // Goes to standard error, so standard output holds nothing but the closing line. The bank
        // is already written; this does not change the exit status.
        if (packed.nearest_pixels > 0) {
            std::cerr << "brevane-tool: " << packed.nearest_pixels
                      << " pixels had a colour no palette entry has and took the nearest\n";
        }
        std::cout << "wrote " << packed.count << " sprites to " << *output << " from " << files.size() << " pictures";
        if (!packed.numbers.empty()) {
            std::cout << ", numbers " << NumberRuns(packed.numbers);
        }
        // The count covers the numbers without a picture too: pictures 0, 1 and 3 in a bank of 4
        // sprites leave one empty. The test also keeps the unsigned subtraction from wrapping
        // round.
        if (files.size() < packed.count) {
            std::cout << "; the other " << packed.count - files.size() << " are empty";
        }
        std::cout << '\n';
        status = 0;
    });
}

}  // namespace brevane::tool
