// brevane-tool pack-palette TEXT -o PAL
#include <iostream>

#include "commands/commands.h"
#include "data/palette.h"
#include "exchange/palette_text.h"
#include "helpers/data_folder.h"
#include "helpers/force_option.h"
#include "helpers/known_file.h"
#include "report/doing.h"
#include "write/write_file.h"

namespace brevane::tool {

// Adds pack-palette, which turns a text of palette entries into a binary palette file. The
// callback reads the text, parses it into colours, encodes those and writes the bytes, each stage
// finishing before the next begins. A fault in the text therefore ends the command before the
// output is touched.
void AddPackPaletteCommand(CLI::App& app, int& status) {
    auto* command = app.add_subcommand(
        "pack-palette", "Make a palette file from 256 lines \"index r g b a\", as palette --text prints them");
    auto path = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    auto force = std::make_shared<bool>(false);
    command->add_option("TEXT", *path, "Text file of the entries")->required()->type_name("");
    command->add_option("-o,--output", *output, "Palette file to write; an existing one must be of 1024 bytes")
        ->required()
        ->type_name("FILE");
    AddForceOption(command, *force,
                   "Replace the output even when it is no palette file: a text, another format, named like another "
                   "data file, or not 1024 bytes");
    command->footer(
        "The text may be UTF-8, with or without a byte-order mark, or UTF-16 after one; lines end in LF,\n"
        "CRLF or CR, and a value may be quoted (\"7\").\n"
        "\n"
        "Exit status: 0, or 2 when a line holds a fault (named with its line and column) or a file cannot\n"
        "be read or written; nothing is written then.\n"
        "\n"
        "Examples:\n"
        "  brevane-tool pack-palette palette.txt -o my-set/data/pal0-c.dat");
    command->callback([path, output, force, &status] {
        // Declared outside the block so that the colours outlast doing, which ties the text file's
        // name to the reading and parsing and not to the write that follows.
        Palette colours{};
        {
            const Doing doing(*path);
            const std::vector<std::uint8_t> text = ReadInputFile(Utf8Path(*path));
            // The parser wants a string, so the bytes are copied into one unchanged; the path goes
            // along for naming the place of a fault.
            colours = Require(ReadPaletteText(*path, std::string(text.begin(), text.end())));
        }
        // 256 entries of four values, r g b a, make the 1024 bytes of a palette file.
        const std::vector<std::uint8_t> bytes = EncodePalette(colours);
        WriteFile(Utf8Path(*output), bytes.data(), bytes.size(), {OutputKind::palette, *force});
        std::cout << "wrote " << *output << '\n';
        status = 0;
    });
}

}  // namespace brevane::tool
