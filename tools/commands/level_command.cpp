// brevane-tool level export LEVEL -o DIR
// brevane-tool level import DIR --base LEVEL -o NEW
// (level edit, copy, check, diff and analyse: level_*_command.cpp)
#include <iostream>
#include <memory>

#include "commands/commands.h"
#include "commands/level_commands.h"
#include "data/level_file.h"
#include "exchange/level_text.h"
#include "helpers/data_folder.h"
#include "helpers/force_option.h"
#include "helpers/known_file.h"
#include "report/doing.h"
#include "write/write_file.h"

namespace brevane::tool {

namespace {

std::unique_ptr<LevelImage> ReadLevel(const LevelFileRead& file) {
    auto level = std::make_unique<LevelImage>();
    ReadLevelImage(file.bytes.data(), file.bytes.size(), *level);
    return level;
}

void AddExport(CLI::App& parent, int& status) {
    auto* command = parent.add_subcommand(
        "export", "Take a level apart into DIR/heights.png (16-bit greyscale) and DIR/objects.csv");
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
        const std::vector<std::uint8_t> heights = HeightsPng(*level);
        const std::string objects = ObjectsCsv(*level);
        MakeFolder(folder);
        // The two files belong together, and nothing in them says so: both
        // are complete beside their targets before either replaces anything.
        WriteBatch pair;
        pair.Add(folder / kHeightsPng, heights.data(), heights.size(), {OutputKind::png, *force});
        pair.Add(folder / kObjectsCsv, objects.data(), objects.size(), {OutputKind::objects_csv, *force});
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
    command->add_option("DIR", *folder, "Folder that level export wrote")->required()->type_name("");
    command->add_option("--base", *base, "Level file whose bytes the viewer does not read are kept")
        ->required()
        ->type_name("FILE");
    command
        ->add_option("-o,--output", *output,
                     "Level file to write (it may be the base); an existing one must be a level file")
        ->required()
        ->type_name("FILE");
    AddForceOption(command, *force, "Replace the output even when it is too short to be a level file");
    command->footer(
        "A fault is one line naming the file, line and column or pixel, and nothing is written.\n"
        "\n"
        "Exit status: 0, or 2 when a file cannot be read, holds a fault or cannot be written.\n"
        "\n"
        "Examples:\n"
        "  brevane-tool level import my-level --base my-set/levels/levl2131.dat -o my-set/levels/levl2131.dat");
    command->callback([folder, base, output, force, &status] {
        const LevelFileRead base_file = ReadLevelFile(*base);
        Require(base_file.verdict);
        const std::unique_ptr<LevelImage> level = ReadLevel(base_file);
        const std::filesystem::path heights_path = Utf8Path(*folder) / kHeightsPng;
        const std::filesystem::path objects_path = Utf8Path(*folder) / kObjectsCsv;
        {
            const Doing doing(Utf8Text(heights_path));
            ReadHeightsPng(Utf8Text(heights_path), ReadInputFile(heights_path), *level);
        }
        {
            const Doing doing(Utf8Text(objects_path));
            const std::vector<std::uint8_t> objects = ReadInputFile(objects_path);
            ReadObjectsCsv(Utf8Text(objects_path), std::string(objects.begin(), objects.end()), *level);
        }
        std::vector<std::uint8_t> bytes = base_file.bytes;
        WriteLevelImage(*level, bytes);
        WriteFile(Utf8Path(*output), bytes.data(), bytes.size(), {OutputKind::level, *force});
        std::cout << "wrote " << *output << '\n';
        status = 0;
    });
}

}  // namespace

void AddLevelCommand(CLI::App& app, int& status) {
    auto* command = app.add_subcommand(
        "level", "Take a level apart and put it back; edit, copy from, check, compare and analyse levels");
    command->require_subcommand(1, 1);
    AddExport(*command, status);
    AddImport(*command, status);
    AddLevelEdit(*command, status);
    AddLevelCopy(*command, status);
    AddLevelCheck(*command, status);
    AddLevelDiff(*command, status);
    AddLevelAnalyse(*command, status);
}

}  // namespace brevane::tool
