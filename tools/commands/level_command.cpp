// brevane-tool level export LEVEL -o DIR
// brevane-tool level import DIR [--height-scale K] --base LEVEL -o NEW
// (level edit, copy, check, diff and analyse: level_*_command.cpp)
#include <charconv>
#include <iostream>
#include <memory>

#include "commands/commands.h"
#include "commands/level_commands.h"
#include "data/level_file.h"
#include "data/quoted.h"
#include "exchange/level_text.h"
#include "helpers/data_folder.h"
#include "helpers/force_option.h"
#include "helpers/known_file.h"
#include "report/doing.h"
#include "report/tool_error.h"
#include "write/folder_replace.h"
#include "write/write_file.h"

namespace brevane::tool {

namespace {

// Builds the level command and, itself, two of its subcommands: export splits a level into a
// picture of heights and a table of objects, import lays such a pair over a base level. The Add
// functions declare options and leave the work to a callback, which CLI11 runs once the arguments
// are parsed. Both callbacks read a level file, pass its verdict through Require and then have
// ReadLevel parse the bytes into an image. The caller's status is shared by reference with the
// subcommands; export and import set it to 0 as their last step, so an exception on the way leaves
// it unchanged.
std::unique_ptr<LevelImage> ReadLevel(const LevelFileRead& file) {
    auto level = std::make_unique<LevelImage>();
    // Nothing here checks that the bytes form a level, so a caller must have passed the file's
    // verdict through Require first, as both callbacks do.
    ReadLevelImage(file.bytes.data(), file.bytes.size(), *level);
    return level;
}

// The scale of --height-scale, or the default when it is not given.
int HeightScale(const CLI::Option& option, const std::string& text) {
    // The text is empty when the option was not given and would fail the parse below, so the count
    // decides, not the text.
    if (option.count() == 0) {
        return kDefaultHeightScale;
    }
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that is no digit and takes no leading space or plus
    // sign. "4x" yields 4 with stop short of end, "99999999999" sets error, and "0" or "-3" parse
    // but fall below 1; each of them is refused.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value < 1 || value > kMostHeightScale) {
        throw UsageError("--height-scale: " + Quoted(text) + " is not a whole number from 1 to " +
                         std::to_string(kMostHeightScale));
    }
    return value;
}

void AddExport(CLI::App& parent, int& status) {
    auto* command = parent.add_subcommand(
        "export", "Take a level apart into DIR/heights.png (16-bit greyscale) and DIR/objects.csv");
    // CLI11 keeps references to the option variables and fills them after this function has
    // returned. They therefore live on the heap, and the callback's copies of the pointers keep
    // them alive.
    auto path = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    auto force = std::make_shared<bool>(false);
    command->add_option("LEVEL", *path, "Level file")->required()->type_name("");
    command->add_option("-o,--output", *output, "Folder to write into (made when missing)")
        ->required()
        ->type_name("DIR");
    AddForceOption(command, *force,
                   "Replace a heights.png that is no PNG file, or an objects.csv that does not begin with its header");
    command->footer(
        "heights.png has a pixel per cell holding its height exactly (0 to 65535); the map's colours stop\n"
        "changing at 1024, so most levels look almost black in a picture viewer. objects.csv has the line\n"
        "record,kind,model,owner,x,z, then records 0 to 1999; x and z are level coordinates, two to a cell.\n"
        "\n"
        "Exit status: 0, or 2 when the level cannot be read or a file cannot be written.\n"
        "\n"
        "Examples:\n"
        "  brevane-tool level export my-set/levels/levl2131.dat -o my-level");
    command->callback([path, output, force, &status] {
        const LevelFileRead file = ReadLevelFile(*path);
        Require(file.verdict);
        const std::unique_ptr<LevelImage> level = ReadLevel(file);
        const std::filesystem::path folder = Utf8Path(*output);
        // Both outputs are made in memory before the folder is touched, so a level that cannot be
        // turned into a picture leaves an earlier export as it was.
        const std::vector<std::uint8_t> heights = Require(HeightsPng(*level));
        const std::string objects = ObjectsCsv(*level);
        // The two files belong together, and nothing in them says so: they
        // replace the old pair in one step, their folder and all.
        FolderReplacement pair(folder, {kHeightsPng, kObjectsCsv}, *output);
        // The contents go over as pointer and size; heights and objects must stay alive and
        // unchanged until Commit has returned, which their scope ensures.
        pair.Add(kHeightsPng, heights.data(), heights.size(), {OutputKind::png, *force});
        pair.Add(kObjectsCsv, objects.data(), objects.size(), {OutputKind::objects_csv, *force});
        pair.Commit();
        std::cout << "wrote " << Utf8Text(folder / kHeightsPng) << " and " << Utf8Text(folder / kObjectsCsv) << " from "
                  << FoundName(file.verdict.found) << '\n';
        status = 0;
    });
}

void AddImport(CLI::App& parent, int& status) {
    auto* command = parent.add_subcommand(
        "import", "Put DIR/heights.png and DIR/objects.csv back into a level; every other byte from the base");
    auto folder = std::make_shared<std::string>();
    auto base = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    auto force = std::make_shared<bool>(false);
    // Kept as text, not as a number, so that HeightScale does the parsing and words the refusal
    // itself.
    auto scale = std::make_shared<std::string>();
    command->add_option("DIR", *folder, "Folder that level export wrote, or of your own heights.png and objects.csv")
        ->required()
        ->type_name("");
    command->add_option("--base", *base, "Level file whose bytes the viewer does not read are kept")
        ->required()
        ->type_name("FILE");
    command
        ->add_option("-o,--output", *output,
                     "Level file to write (it may be the base); an existing one must be a level file")
        ->required()
        ->type_name("FILE");
    // The callback needs this pointer to tell a scale that was typed from the default. The command
    // owns the option, so the pointer is good for as long as the command exists.
    auto* scale_option = command->add_option("--height-scale", *scale,
                                             "Each value of an 8-bit heights.png times K, a whole number from 1 to " +
                                                 std::to_string(kMostHeightScale) + " (default " +
                                                 std::to_string(kDefaultHeightScale) + ")");
    scale_option->type_name("K");
    AddForceOption(command, *force,
                   "Replace the output even when it is no level file: a text, another format, named like another data "
                   "file, or too short");
    command->footer(
        "heights.png is 128 x 128 pixels, every one grey (R = G = B) and opaque, of any PNG type: 16-bit\n"
        "grey (what export writes) holds the heights as they are; 8-bit grey, grey of fewer bits and a\n"
        "palette picture whose colours are grey are 8-bit values, each times 4 (heights 0 to 1020, the\n"
        "range the map shows) or times K with --height-scale K (257 makes 255 the highest height, 65535).\n"
        "RGB and an alpha channel are taken when every pixel is grey and opaque. Any other picture is\n"
        "refused with its type and what to change. objects.csv may be UTF-8, with or without a byte-order\n"
        "mark, or UTF-16 after one; its fields may be quoted (\"4\", as spreadsheets write them), and its\n"
        "lines may end in LF, CRLF or CR. A fault is one line naming the file, line and column or pixel,\n"
        "and nothing is written.\n"
        "\n"
        "Exit status: 0, or 2 when a file cannot be read, holds a fault or cannot be written.\n"
        "\n"
        "Examples:\n"
        "  brevane-tool level import my-level --base my-set/levels/levl2131.dat -o my-set/levels/levl2131.dat");
    command->callback([folder, base, output, force, scale, scale_option, &status] {
        // Checked before any file is opened, so a wrong K is reported first. With the default of 4
        // an 8-bit value of 255 becomes height 1020; with 257 it becomes 65535.
        const int times = HeightScale(*scale_option, *scale);
        const LevelFileRead base_file = ReadLevelFile(*base);
        Require(base_file.verdict);
        const std::unique_ptr<LevelImage> level = ReadLevel(base_file);
        const std::filesystem::path heights_path = Utf8Path(*folder) / kHeightsPng;
        const std::filesystem::path objects_path = Utf8Path(*folder) / kObjectsCsv;
        {
            const Doing doing(Utf8Text(heights_path));
            // The image already holds the base level; this puts the picture's heights into it and
            // hands back the picture's bit depth. The block bounds the life of doing, so the
            // heights path is not still named while the objects are read.
            const int depth =
                Require(ReadHeightsPng(Utf8Text(heights_path), ReadInputFile(heights_path), *level, times));
            // The depth is known only once the picture has been read, so this check cannot come
            // earlier. It asks for the option's count, not for times, because a typed scale equal
            // to the default is refused for a 16-bit picture too. Only the image in memory has
            // changed by now.
            if (depth == 16 && scale_option->count() > 0) {
                throw UsageError("--height-scale: " + Utf8Text(heights_path) +
                                 " is 16-bit and holds the heights as they are; a scale is for 8-bit pictures");
            }
        }
        {
            const Doing doing(Utf8Text(objects_path));
            const std::vector<std::uint8_t> objects = ReadInputFile(objects_path);
            Require(ReadObjectsCsv(Utf8Text(objects_path), std::string(objects.begin(), objects.end()), *level));
        }
        // The image does not cover the whole file, so it is written over a copy of the base's
        // bytes; what it does not cover stays as the base had it.
        std::vector<std::uint8_t> bytes = base_file.bytes;
        WriteLevelImage(*level, bytes);
        // The base was read completely into memory above, which is why the output may name the
        // same file.
        WriteFile(Utf8Path(*output), bytes.data(), bytes.size(), {OutputKind::level, *force});
        std::cout << "wrote " << *output << '\n';
        status = 0;
    });
}

}  // namespace

void AddLevelCommand(CLI::App& app, int& status) {
    auto* command = app.add_subcommand(
        "level", "Take a level apart and put it back; edit, copy from, check, compare and analyse levels");
    // At least one and at most one: a bare "level" is a usage error, and so are two subcommands in
    // one call.
    command->require_subcommand(1, 1);
    AddExport(*command, status);
    AddImport(*command, status);
    AddLevelEdit(*command, status);
    AddLevelCopy(*command, status);
    AddLevelCheck(*command, status);
    AddLevelDiff(*command, status);
    AddLevelAnalyse(*command, status);
    // Set after the subcommands, which would take it over as their own.
    command->footer(
        "Every subcommand of level has --help. Level files are taken from the current folder, as every path is.\n"
        "\n"
        "Exit status:\n"
        "  0  done; check: nothing to say; diff: the heights and records are the same; analyse: every\n"
        "     verdict a ratio\n"
        "  1  check: something to say of the level; diff: the levels differ\n"
        "     analyse: a verdict says unfair\n"
        "  2  an error, one line on standard error that names the file or argument: a wrong argument, a\n"
        "     level that cannot be read, a fault in a script or in what is put back, a file not written\n"
        "\n"
        "Examples:\n"
        "  brevane-tool level export my-set/levels/levl2131.dat -o my-level\n"
        "  brevane-tool level import my-level --base my-set/levels/levl2131.dat -o new.dat\n"
        "  brevane-tool level check new.dat --owners 0,1,2,3\n"
        "  brevane-tool level diff my-set/levels/levl2131.dat new.dat");
}

}  // namespace brevane::tool
