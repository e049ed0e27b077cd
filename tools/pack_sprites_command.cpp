// brevane-tool pack-sprites DIR [--palette FILE] [--nearest] -o BANK
#include <iostream>
#include <map>

#include "commands.h"
#include "data/file_read.h"
#include "data/palette.h"
#include "data/sprite_bank.h"
#include "data_folder.h"
#include "doing.h"
#include "exchange/format_error.h"
#include "exchange/sprite_picture.h"
#include "force_option.h"
#include "known_file.h"
#include "sprite_numbers.h"
#include "write/file_system.h"
#include "write/write_file.h"

namespace brevane::tool {

namespace {

std::string TooLarge(const std::filesystem::path& path) {
    return Utf8Text(path) + ": the bank would grow past the " + std::to_string(kDataFileMostBytes) +
           " bytes a data file may hold";
}

}  // namespace

void AddPackSpritesCommand(CLI::App& app, int& status) {
    auto* command = app.add_subcommand("pack-sprites",
                                       "Make a sprite bank from DIR/NNNN.png, as sprites writes them, in sprite order");
    auto folder = std::make_shared<std::string>();
    auto palette_path = std::make_shared<std::string>(GamePathShown(kPalettePath));
    auto output = std::make_shared<std::string>();
    auto nearest = std::make_shared<bool>(false);
    auto force = std::make_shared<bool>(false);
    command->add_option("DIR", *folder, "Folder of NNNN.png files")->required()->type_name("");
    auto* palette_option = command->add_option("--palette", *palette_path, "Palette file the colours are looked up in")
                               ->capture_default_str()
                               ->type_name("FILE");
    command->add_flag("--nearest", *nearest, "Give a colour no palette entry has the nearest entry, and count them");
    command->add_option("-o,--output", *output, "Sprite bank file to write; an existing one must begin with PSFB")
        ->required()
        ->type_name("FILE");
    AddForceOption(command, *force, "Replace the output even when it is no sprite bank");
    command->footer(
        "A fully transparent pixel is a gap; an opaque one must have exactly the colour of a palette entry\n"
        "(the first such entry is taken). A missing number is an empty sprite.\n"
        "\n"
        "Exit status: 0, or 2 when a picture holds a fault (named with its pixel) or a file cannot be read\n"
        "or written; nothing is written then.\n"
        "\n"
        "Examples:\n"
        "  brevane-tool pack-sprites sprites --palette my-set/data/pal0-c.dat -o my-set/data/hspr0-0.dat");
    command->callback([folder, palette_path, palette_option, output, nearest, force, &status] {
        Palette colours{};
        if (!LoadPalette(palette_path->c_str(), &colours)) {
            const DataFile file = ReadDataFile(*palette_path);
            const std::string problem = LoadProblem(file, FileKind::palette);
            throw ToolError(
                ShownName(file) + ": " + (problem.empty() ? "cannot be loaded" : problem) +
                (palette_option->count() == 0 ? " (the default palette; name one with --palette FILE)" : ""));
        }
        std::map<long, std::filesystem::path> files;
        std::error_code error;
        std::filesystem::directory_iterator entries(Utf8Path(*folder), error);
        if (error) {
            throw ToolError(*folder + ": cannot be read: " + Reason(error));
        }
        for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
            const long number = SpriteNumber(Utf8Text(entries->path().filename()));
            if (number < 0) {
                continue;
            }
            if (!files.emplace(number, entries->path()).second) {
                throw ToolError(Utf8Text(entries->path()) + ": sprite " + std::to_string(number) + " is also " +
                                Utf8Text(files[number]));
            }
        }
        if (error) {
            throw ToolError(*folder + ": cannot be read: " + Reason(error));
        }
        // A bank larger than a data file may be is refused by the loader;
        // counting a sprite number far past the rest against that keeps a
        // stray 999999999.png from making a bank of a billion empty sprites.
        if (!files.empty() &&
            static_cast<std::uint64_t>(files.rbegin()->first) * kSpriteDirectoryEntryBytes > kDataFileMostBytes) {
            throw ToolError(Utf8Text(files.rbegin()->second) + ": sprite number too large for a bank");
        }
        const std::size_t count = files.empty() ? 0 : static_cast<std::size_t>(files.rbegin()->first) + 1;

        // Twice over the pictures, row by row: first to count the bank's
        // bytes, then to make them, so that memory follows the bank made
        // (never larger than a data file) and never a picture's claims.
        std::uint64_t total = kSpriteBankHeaderBytes + kSpriteDirectoryEntryBytes * std::uint64_t{count};
        for (const auto& [number, path] : files) {
            const Doing doing(Utf8Text(path));
            std::uint64_t ignored = 0;
            try {
                total +=
                    PackSpritePng(Utf8Text(path), ReadInputFile(path), colours, *nearest, ignored, nullptr).row_bytes;
            } catch (const FormatError& error) {
                throw ToolError(error.what());
            }
            if (total > kDataFileMostBytes) {
                throw ToolError(TooLarge(path));
            }
        }
        std::vector<std::uint8_t> bank = SpriteBankHead(count);
        bank.reserve(static_cast<std::size_t>(total));
        std::uint64_t nearest_count = 0;
        std::vector<long> numbers;
        for (std::size_t i = 0; i < count; ++i) {
            const auto file = files.find(static_cast<long>(i));
            const std::size_t offset = bank.size();
            if (file == files.end()) {
                SetSpriteEntry(bank, i, 0, 0, offset);  // a missing number is an empty sprite
                continue;
            }
            const Doing doing(Utf8Text(file->second));
            SpriteRowsFacts facts;
            try {
                facts = PackSpritePng(Utf8Text(file->second), ReadInputFile(file->second), colours, *nearest,
                                      nearest_count, &bank);
            } catch (const FormatError& error) {
                throw ToolError(error.what());  // the file changed since the first pass
            }
            if (bank.size() > kDataFileMostBytes) {
                throw ToolError(TooLarge(file->second));
            }
            SetSpriteEntry(bank, i, facts.width, facts.height, offset);
            numbers.push_back(file->first);
        }
        WriteFile(Utf8Path(*output), bank.data(), bank.size(), {OutputKind::sprite_bank, *force});
        if (nearest_count > 0) {
            std::cerr << "brevane-tool: " << nearest_count
                      << " pixels had a colour no palette entry has and took the nearest\n";
        }
        std::cout << "wrote " << count << " sprites to " << *output << " from " << files.size() << " pictures";
        if (!numbers.empty()) {
            std::cout << ", numbers " << NumberRuns(numbers);
        }
        if (files.size() < count) {
            std::cout << "; the other " << count - files.size() << " are empty";
        }
        std::cout << '\n';
        status = 0;
    });
}

}  // namespace brevane::tool
