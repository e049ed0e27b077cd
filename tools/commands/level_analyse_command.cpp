// brevane-tool level analyse LEVEL [-o PICTURE] [--owners LIST] [--room R] [--palette FILE]
#include <iostream>
#include <new>

#include "balance/analysis.h"
#include "balance/balance_picture.h"
#include "commands/level_commands.h"
#include "data/palette.h"
#include "data/utf8_path.h"
#include "helpers/force_option.h"
#include "helpers/frame_png.h"
#include "helpers/known_file.h"
#include "helpers/level_document.h"
#include "helpers/owners_option.h"
#include "helpers/unit_colours.h"
#include "helpers/whole_number.h"
#include "report/tool_error.h"
#include "world/level.h"

namespace brevane::tool {

// Sets up the options and a callback that reads the level, measures it, writes the picture if one
// was asked for and then prints the verdicts. Text and picture come from the same analysis, so
// they describe the same owners and the same room. The parsed values sit in shared pointers
// because the callback outlives this function's locals.
void AddLevelAnalyse(CLI::App& level, int& status) {
    auto* command = level.add_subcommand(
        "analyse", "Tell how fair a level is for its players: paths between their starts, land and room each gets");
    auto path = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    auto owners = std::make_shared<OwnersChoice>();
    // The default has to be in place before the option is added, because capture_default_str
    // copies the current value into the help text. The palette path below relies on the same
    // order.
    auto room = std::make_shared<int>(BalanceAnalysis::kRoom);
    auto palette_path = std::make_shared<std::string>(GamePathShown(kPalettePath));
    auto force = std::make_shared<bool>(false);
    command->add_option("LEVEL", *path, "Level file")->required()->type_name("");
    command->add_option("-o,--output", *output, "PNG file: the map, each owner's part tinted, the paths drawn")
        ->type_name("FILE");
    AddOwnersOption(command, *owners, "each is measured against the others");
    command->add_option("--room", *room, "The path cost within which land counts as room around a start (1 to 512)")
        ->capture_default_str()
        ->check(WholeNumberFrom(1, 512))
        ->type_name("R");
    // The option itself is kept because the path alone cannot tell whether the user gave it: it
    // holds the default otherwise. The command owns the option, so the raw pointer stays good
    // while the command exists.
    auto* palette_option =
        command->add_option("--palette", *palette_path, "Palette the picture's units and parts are coloured by")
            ->capture_default_str()
            ->type_name("FILE");
    AddForceOption(command, *force, "Replace the -o file even when it is not a PNG file");
    command->footer(
        "Each owner starts on the land cell nearest the mean of its units' cells. Prints a line per owner\n"
        "(its start, the land cells nearer its start than any other's by path cost, their mean height,\n"
        "the land within cost R), a line per pair (the shortest land path between their starts, as the\n"
        "path command finds it), then a verdict per measure: the largest over the smallest, or\n"
        "\"unfair: \" and why where a path is missing or a value is 0. Costs are in level coordinates,\n"
        "two to a cell.\n"
        "\n"
        "Exit status: 0 when every verdict is a ratio, 1 when one says unfair, 2 on trouble.\n"
        "\n"
        "Examples:\n"
        "  brevane-tool level analyse my-set/levels/levl2131.dat\n"
        "  brevane-tool level analyse my-set/levels/levl2131.dat --owners 0,2 -o fair.png");
    command->callback([path, output, owners, room, palette_path, palette_option, force, &status] {
        // No value means --owners was not given, which is different from a list of owners and is
        // resolved once the level is known.
        const std::optional<std::vector<int>> playing = owners->Owners();
        const LevelDocument document = ReadLevelDocument(*path);
        // Running out of memory from here on becomes a one-line error naming the level. Other
        // exceptions pass through unchanged, including those from reading the document above.
        try {
            const LevelImage image = document.Image();
            // Without --owners, the owners that have units in this level are compared.
            BalanceAnalysis analysis = AnalyseBalance(image, playing ? *playing : OwnersWithUnits(image), *room);
            // The palette and the second copy of the level are needed for the picture alone, so a
            // plain text run does not fail over a bad palette.
            if (!output->empty()) {
                TracePaths(image, analysis);
                // Comes before the Level is made, since a Level takes its owner colours while
                // being built. The second argument is true even when the user typed the default
                // path.
                const bool coloured = LoadUnitColours(*palette_path, palette_option->count() > 0);
                const std::vector<std::uint8_t> bytes = document.Bytes();
                Level shown("");  // the empty path names no file: the level comes from the bytes alone
                shown.Parse(bytes.data(), bytes.size());
                const std::vector<Colour> tints = BalanceTints(analysis, coloured);
                WriteFramePng(
                    shown.landscape.get(),
                    [&analysis, &tints](RgbPicture& picture) { DrawBalance(analysis, tints, picture); },
                    Utf8Path(*output), *force, *output);
            }
            // The picture is already written here, so a failure in writing it ends the command
            // before any verdict is printed.
            bool unfair = false;
            // BalanceLines reports through unfair as well as through its lines. The range is
            // evaluated once, before the first line is printed, and the flag is read after the
            // loop.
            for (const std::string& line : BalanceLines(analysis, unfair)) {
                std::cout << line << '\n';
            }
            status = unfair ? 1 : 0;
        } catch (const std::bad_alloc&) {
            throw ToolError(*path + ": no memory to analyse it");
        }
    });
}

}  // namespace brevane::tool
