// brevane-tool palette [FILE] -o FILE.png | --text
#include <iostream>

#include "commands/commands.h"
#include "data/palette.h"
#include "data/utf8_path.h"
#include "exchange/palette_text.h"
#include "helpers/data_folder.h"
#include "helpers/force_option.h"
#include "helpers/known_file.h"
#include "helpers/palette_swatch.h"
#include "helpers/png_output.h"

namespace brevane::tool {

// Registers the palette subcommand, which shows a palette file either as a swatch PNG with a
// printed list of the owners' entries, or as plain text lines. The option values live in shared
// pointers that the callback copies, because CLI11 fills them and runs the callback only after
// this function has returned. status is held by reference, so the caller's variable has to outlive
// the parse. An exception thrown before the palette is accepted leaves status as the caller set
// it.
void AddPaletteCommand(CLI::App& app, int& status) {
    auto* command =
        app.add_subcommand("palette", "Write the 256 colours as a 16 x 16 swatch PNG, owner entries framed");
    auto path = std::make_shared<std::string>(GamePathShown(kPalettePath));
    auto output = std::make_shared<std::string>();
    auto text = std::make_shared<bool>(false);
    auto force = std::make_shared<bool>(false);
    command->add_option("FILE", *path, "Palette file")->capture_default_str()->type_name("");
    command
        ->add_option("-o,--output", *output,
                     "PNG file to write (256 x 256), not with --text; its folder is made when missing")
        ->type_name("FILE");
    command->add_flag("--text", *text, "Print the 256 entries as lines \"index r g b a\" instead");
    AddForceOption(command, *force, "Replace the -o file even when it is not a PNG file");
    command->footer(
        "One of -o and --text is needed. The owners' entries are 220, 244, 236 and 228 for owners 0 to 3\n"
        "and 180 for every other owner.\n"
        "\n"
        "Exit status: 0, or 2 when the palette cannot be read or is refused.\n"
        "\n"
        "Examples:\n"
        "  brevane-tool palette my-set/data/pal0-c.dat -o swatch.png\n"
        "  brevane-tool palette my-set/data/pal0-c.dat --text > palette.txt");
    command->callback([path, output, text, force, &status] {
        // Two checks together let through exactly one of -o and --text, before any file is read.
        // An empty -o value counts as not given.
        if (output->empty() && !*text) {
            throw UsageError("palette: give -o FILE.png for the swatch or --text for the entries");
        }
        if (!output->empty() && *text) {
            throw UsageError("palette: -o writes the swatch and --text prints the entries: give one of them");
        }
        const PaletteRead read = ReadPalette(*path);
        Require(read.verdict);
        const Palette& colours = read.colours;
        status = 0;
        if (*text) {
            std::cout << PaletteText(colours);
            return;
        }
        // Absolute gives a bare name such as swatch.png the current folder as its parent; taken
        // from the name alone, the parent would be an empty path.
        MakeFolder(Absolute(*output).parent_path());
        WritePng(Utf8Path(*output), kSwatchSide, kSwatchSide, 3, PaletteSwatch(colours), *force);
        // Index 4 is the shared entry, so the loop prints "owner 0" to "owner 3" and then "other
        // owners".
        for (int owner = 0; owner < 5; ++owner) {
            const Colour c = colours.entries[kOwnerPaletteEntries[owner]];
            std::cout << (owner < 4 ? "owner " + std::to_string(owner) : std::string("other owners")) << ": entry "
                      << kOwnerPaletteEntries[owner] << " (" << int{c.r} << ", " << int{c.g} << ", " << int{c.b}
                      << ")\n";
        }
        status = 0;
    });
}

}  // namespace brevane::tool
