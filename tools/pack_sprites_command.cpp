// brevane-tool pack-sprites DIR --palette PAL [--nearest] -o BANK
#include <iostream>
#include <map>

#include "commands.h"
#include "data/file_read.h"
#include "data/fold_case.h"
#include "data/palette.h"
#include "data/sprite_bank.h"
#include "data_folder.h"
#include "exchange/format_error.h"
#include "exchange/sprite_picture.h"
#include "known_file.h"

namespace brevane::tool {

namespace {

// The sprite number of a file named as sprites names them (NNNN.png, digits
// only, ".png" in any case); -1 for every other name.
long SpriteNumber(const std::string& name) {
    if (name.size() < 5) {
        return -1;
    }
    const std::string extension = FoldCase(name.substr(name.size() - 4));
    const std::string digits = name.substr(0, name.size() - 4);
    if (extension != ".png" || digits.size() > 9) {
        return -1;
    }
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return -1;
        }
    }
    return std::stol(digits);
}

}  // namespace

void AddPackSpritesCommand(CLI::App& app, int& status) {
    auto* command = app.add_subcommand("pack-sprites",
                                       "Make a sprite bank from DIR/NNNN.png, as sprites writes them, in sprite order");
    auto folder = std::make_shared<std::string>();
    auto palette_path = std::make_shared<std::string>(GamePathShown(kPalettePath));
    auto output = std::make_shared<std::string>();
    auto nearest = std::make_shared<bool>(false);
    command->add_option("DIR", *folder, "Folder of NNNN.png files")->required();
    command->add_option("--palette", *palette_path, "Palette file the colours are looked up in")->capture_default_str();
    command->add_flag("--nearest", *nearest, "Give a colour no palette entry has the nearest entry, and count them");
    command->add_option("-o,--output", *output, "Sprite bank file to write")->required();
    command->callback([folder, palette_path, output, nearest, &status] {
        const PaletteRead read = ReadPalette(*palette_path);
        Require(read.verdict);
        const Palette& colours = read.colours;
        std::map<long, std::filesystem::path> files;
        std::error_code error;
        std::filesystem::directory_iterator entries(Utf8Path(*folder), error);
        if (error) {
            throw ToolError(*folder + ": cannot be read: " + error.message());
        }
        for (const auto& entry : entries) {
            const long number = SpriteNumber(entry.path().filename().string());
            if (number < 0) {
                continue;
            }
            if (!files.emplace(number, entry.path()).second) {
                throw ToolError(entry.path().string() + ": sprite " + std::to_string(number) + " is also " +
                                files[number].string());
            }
        }
        // A bank larger than a data file may be is refused by the loader;
        // counting a sprite number far past the rest against that keeps a
        // stray 999999999.png from making a bank of a billion empty sprites.
        if (!files.empty() &&
            static_cast<std::uint64_t>(files.rbegin()->first) * kSpriteDirectoryEntryBytes > kDataFileMostBytes) {
            throw ToolError(files.rbegin()->second.string() + ": sprite number too large for a bank");
        }
        const std::size_t count = files.empty() ? 0 : static_cast<std::size_t>(files.rbegin()->first) + 1;
        std::vector<SpritePicture> pictures(count);
        std::uint64_t nearest_count = 0;
        std::uint64_t total_bytes = kSpriteBankHeaderBytes + kSpriteDirectoryEntryBytes * count;
        for (const auto& [number, path] : files) {
            const std::vector<std::uint8_t> file = ReadInputFile(path);
            PngPicture rgba;
            try {
                rgba = DecodePng(file, PngRead::rgba8);
            } catch (const FormatError& error) {
                throw ToolError(path.string() + ": " + error.what());
            }
            if (rgba.width > 0xFFFF || rgba.height > 0xFFFF) {
                throw ToolError(path.string() + ": is " + std::to_string(rgba.width) + " x " +
                                std::to_string(rgba.height) + " pixels, a sprite is at most 65535 x 65535");
            }
            pictures[static_cast<std::size_t>(number)] =
                SpriteFromRgba(path.string(), rgba, colours, *nearest, nearest_count);
            // The most the rows can take: every pixel a byte and a control byte, and the row's 0.
            total_bytes += 2 * static_cast<std::uint64_t>(rgba.width) * rgba.height + rgba.height;
            if (total_bytes > kDataFileMostBytes) {
                throw ToolError(path.string() + ": the bank would grow past the " + std::to_string(kDataFileMostBytes) +
                                " bytes a data file may hold");
            }
        }
        const std::vector<std::uint8_t> bytes = EncodeSpriteBank(pictures);
        if (bytes.size() > kDataFileMostBytes) {
            throw ToolError(*output + ": the bank would be " + std::to_string(bytes.size()) +
                            " bytes, more than a data file may hold");
        }
        WriteFile(Utf8Path(*output), bytes.data(), bytes.size());
        if (nearest_count > 0) {
            std::cerr << "brevane-tool: " << nearest_count
                      << " pixels had a colour no palette entry has and took the nearest\n";
        }
        std::cout << "wrote " << count << " sprites (" << files.size() << " from files) to " << *output << '\n';
        status = 0;
    });
}

}  // namespace brevane::tool
