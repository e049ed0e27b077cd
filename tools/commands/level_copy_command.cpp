// brevane-tool level copy LEVEL --box X0 Z0 X1 Z1 -o PIECE
#include <iostream>
#include <new>

#include "commands/level_commands.h"
#include "data/utf8_path.h"
#include "edit/piece_file.h"
#include "helpers/force_option.h"
#include "helpers/level_document.h"
#include "report/tool_error.h"
#include "write/write_file.h"

namespace brevane::tool {

// Adds level copy, which cuts a box of cells out of a level and saves it as a piece file. The
// callback checks the box, reads the level, takes the piece from it, encodes it and writes the
// result. The box comes first, so a wrong number is reported without the level being opened, and
// the output is not touched until the piece is fully encoded.
void AddLevelCopy(CLI::App& level, int& status) {
    auto* command = level.add_subcommand(
        "copy", "Copy the heights and objects of a box of cells into a piece file, which level edit pastes");
    auto path = std::make_shared<std::string>();
    auto box = std::make_shared<std::vector<int>>();
    auto output = std::make_shared<std::string>();
    auto force = std::make_shared<bool>(false);
    command->add_option("LEVEL", *path, "Level file to copy from (read only)")->required()->type_name("");
    // expected(4) makes the parser refuse any other count of numbers, so the callback can use
    // indexes 0 to 3 without checking the size.
    command->add_option("--box", *box, "The cells to copy, corners included, in either order: X and Z each 0 to 127")
        ->required()
        ->expected(4)
        ->type_name("X0 Z0 X1 Z1");
    command->add_option("-o,--output", *output, "Piece file to write; an existing one must be a piece file")
        ->required()
        ->type_name("PIECE");
    AddForceOption(command, *force, "Replace the output even when it is not a piece file");
    command->footer(
        "The piece holds the heights of the box's cells and the units and buildings standing on them\n"
        "(kind, model, owner and their place in the box). A level edit script puts it anywhere with\n"
        "\"paste PIECE at X Z\", turned and mirrored if asked (see the README).\n"
        "\n"
        "Exit status: 0 when written, 2 when the level cannot be read, the box is outside the map or the\n"
        "piece cannot be written.\n"
        "\n"
        "Examples:\n"
        "  brevane-tool level copy my-set/levels/levl2131.dat --box 10 10 29 24 -o island.piece");
    command->callback([path, box, output, force, &status] {
        // The numbers alternate X Z X Z, so an even index is an X. For "10 10 29 128" the fault is
        // at index 3, and the message is "--box: Z 128 is outside 0..127".
        for (std::size_t i = 0; i < box->size(); ++i) {
            if ((*box)[i] < 0 || (*box)[i] >= kLevelSide) {
                throw UsageError(std::string("--box: ") + (i % 2 == 0 ? "X " : "Z ") + std::to_string((*box)[i]) +
                                 " is outside 0.." + std::to_string(kLevelSide - 1));
            }
        }
        const LevelDocument document = ReadLevelDocument(*path);
        // Declared ahead of the try block because the write and the report below still need them.
        std::vector<std::uint8_t> bytes;
        Piece piece;
        try {
            // The corners go on as typed, in either order, and both belong to the box: 10 10 29 24
            // covers 20 x 15 cells.
            piece = CopyPiece(document, {{(*box)[0], (*box)[1]}, {(*box)[2], (*box)[3]}});
            bytes = EncodePiece(piece);
        } catch (const std::bad_alloc&) {
            throw ToolError(*path + ": no memory to copy from it");
        }
        WriteFile(Utf8Path(*output), bytes.data(), bytes.size(), {OutputKind::piece, *force});
        std::cout << "wrote " << *output << ": " << piece.width << " x " << piece.height << " cells, "
                  << piece.objects.size() << (piece.objects.size() == 1 ? " object" : " objects") << '\n';
        status = 0;
    });
}

}  // namespace brevane::tool
