// brevane-tool level diff A B [-o PICTURE.png] [--palette FILE] [--all]
#include <iostream>
#include <new>

#include "commands/level_commands.h"
#include "data/palette.h"
#include "data/utf8_path.h"
#include "edit/diff_marks.h"
#include "edit/level_diff.h"
#include "helpers/force_option.h"
#include "helpers/frame_png.h"
#include "helpers/known_file.h"
#include "helpers/level_document.h"
#include "helpers/png_output.h"
#include "helpers/unit_colours.h"
#include "report/tool_error.h"
#include "world/level.h"

namespace brevane::tool {

namespace {

// The map the viewer draws for the document's bytes.
std::vector<std::uint8_t> MapOf(const LevelDocument& document) {
    // Kept in a variable because Parse takes a pointer and a size, and the bytes must outlive that
    // call.
    const std::vector<std::uint8_t> bytes = document.Bytes();
    Level shown("");  // the empty path names no file: the level comes from the bytes alone
    shown.Parse(bytes.data(), bytes.size());
    // The picture comes back as a vector of its own, so nothing returned refers to shown, which
    // ends here.
    return FrameRgb(shown.landscape.get(), nullptr);
}

}  // namespace

// Declares diff. Its callback reads both levels, compares them once and uses that one result for
// the picture, the printed lines and the exit status, so the three agree.
void AddLevelDiff(CLI::App& level, int& status) {
    auto* command = level.add_subcommand(
        "diff", "Tell how level B differs from level A (status 0 the same, 1 different, 2 trouble); -o draws both");
    auto a_path = std::make_shared<std::string>();
    auto b_path = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    // Filled in beforehand so that the help can show the default. The text alone then no longer
    // tells whether the user named a palette; the option's count does.
    auto palette_path = std::make_shared<std::string>(GamePathShown(kPalettePath));
    auto force = std::make_shared<bool>(false);
    auto all = std::make_shared<bool>(false);
    command->add_option("A", *a_path, "Level file before")->required()->type_name("");
    command->add_option("B", *b_path, "Level file after")->required()->type_name("");
    command->add_option("-o,--output", *output, "PNG file: A and B side by side, what differs marked on both")
        ->type_name("FILE");
    auto* palette_option =
        command->add_option("--palette", *palette_path, "Palette the picture's units are drawn in (without one, black)")
            ->capture_default_str()
            ->type_name("FILE");
    AddForceOption(command, *force, "Replace the -o file even when it is not a PNG file");
    command->add_flag("--all", *all,
                      "List every record whose fields differ, one by one, those that are no object on either side too");
    command->footer(
        "Prints how many cells changed, by how much at most and in which rectangle, then each record\n"
        "whose object was added, removed, moved or changed. Records that are no object on either side are\n"
        "summed in one line (each on a line of its own with --all), and bytes the viewer does not read in\n"
        "another, which does not change the status.\n"
        "\n"
        "Exit status: 0 when heights and records are the same, 1 when they differ, 2 on trouble.\n"
        "\n"
        "Examples:\n"
        "  brevane-tool level diff my-set/levels/levl2131.dat new.dat\n"
        "  brevane-tool level diff my-set/levels/levl2131.dat new.dat -o diff.png");
    command->callback([a_path, b_path, output, palette_path, palette_option, force, all, &status] {
        const LevelDocument a = ReadLevelDocument(*a_path);
        const LevelDocument b = ReadLevelDocument(*b_path);
        try {
            const LevelDiff diff = DiffLevels(a, b);
            // An empty name means that -o was not given; no map is drawn then and the palette file
            // is not needed.
            if (!output->empty()) {
                // The second argument says whether the palette was named by the user or is the
                // default. The call has to come before MapOf draws, as its colours are meant for
                // that picture.
                LoadUnitColours(*palette_path, palette_option->count() > 0);
                const std::vector<std::uint8_t> picture = DiffPicture(MapOf(a), MapOf(b), diff);
                // The 3 is the bytes per pixel of the RGB maps. The maps stand side by side, so
                // the width is that of the pair and the height that of one map.
                WritePng(Utf8Path(*output), DiffPictureWidth(), MapPictureSide(), 3, picture, *force);
            }
            // Printed after the picture is written, so a picture that cannot be written ends the
            // command before any line of the comparison appears.
            for (const std::string& line : DiffLines(diff, *all)) {
                std::cout << line << '\n';
            }
            // Here 1 is an answer and not a failure; trouble leaves through an exception and never
            // reaches this line.
            status = diff.Same() ? 0 : 1;
        } catch (const std::bad_alloc&) {
            throw ToolError(*b_path + ": no memory to compare it with " + *a_path);
        }
    });
}

}  // namespace brevane::tool
