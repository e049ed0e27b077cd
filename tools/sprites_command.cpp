// brevane-tool sprites BANK [--palette FILE] -o DIR
#include <cstdio>
#include <iostream>
#include <vector>

#include "commands.h"
#include "data/palette.h"
#include "data/sprite_bank.h"
#include "data/utf8_path.h"
#include "data_folder.h"
#include "exchange/sprite_picture.h"
#include "known_file.h"
#include "png_output.h"

namespace brevane::tool {

namespace {

// Sprites may share their pixel data, but a crafted bank can point thousands
// of tall sprites into the same bytes. Reading stops once it has read the bank
// this many times over (plus a margin for small banks).
constexpr std::uint64_t kReadsPerByte = 16;
constexpr std::uint64_t kReadMargin = std::uint64_t{1} << 24;

// Writes sprite index as folder/NNNN.png, adding the bytes its rows took to
// bytes_read. False, with problem set, when it cannot be drawn; false with
// problem empty when there is nothing to draw (a width of 0 and no run).
bool ExportSprite(const SpriteBank& bank, std::uint32_t index, const std::filesystem::path& folder,
                  std::uint64_t& bytes_read, std::string& problem) {
    SpritePicture picture;
    std::size_t read = 0;
    const bool drawn = SpritePictureOf(bank, index, picture, read, problem);
    bytes_read += read;
    if (!drawn) {
        return false;
    }
    if (picture.width == 0) {
        problem.clear();
        return false;
    }
    const PngPicture rgba = RgbaOf(picture, *palette);
    char name[32];
    std::snprintf(name, sizeof name, "%04u.png", index);
    const std::vector<std::uint8_t> pixels(rgba.samples.begin(), rgba.samples.end());
    WritePng(folder / name, rgba.width, rgba.height, 4, pixels);
    return true;
}

}  // namespace

void AddSpritesCommand(CLI::App& app, int& status) {
    auto* command = app.add_subcommand("sprites", "Export every sprite of a bank as an RGBA PNG, DIR/NNNN.png");
    auto bank_path = std::make_shared<std::string>();
    auto palette_path = std::make_shared<std::string>(GamePathShown(kPalettePath));
    auto output = std::make_shared<std::string>();
    command->add_option("BANK", *bank_path, "Sprite bank file")->required()->type_name("");
    auto* palette_option =
        command->add_option("--palette", *palette_path, "Palette file")->capture_default_str()->type_name("FILE");
    command->add_option("-o,--output", *output, "Folder to write the PNG files into (made when missing)")
        ->required()
        ->type_name("DIR");
    command->footer(
        "Pixels no run draws are transparent. A damaged sprite is named on standard error and skipped.\n"
        "\n"
        "Exit status: 0 when no sprite was damaged, 1 when one was, 2 on an error.\n"
        "\n"
        "Examples:\n"
        "  brevane-tool sprites my-set/data/hspr0-0.dat --palette my-set/data/pal0-c.dat -o sprites");
    command->callback([bank_path, palette_path, palette_option, output, &status] {
        // The bank first: it is what the user named.
        SpriteBank bank;
        if (!LoadSpriteBank(bank_path->c_str(), &bank)) {
            RefuseFile(*bank_path, FileKind::sprite_bank);
        }
        if (palette == nullptr) {
            palette = new Palette{};
        }
        if (!LoadPalette(palette_path->c_str(), palette)) {
            FreeSpriteBank(&bank);
            const bool by_default = palette_option->count() == 0;
            const DataFile file = ReadDataFile(*palette_path);
            std::string problem = LoadProblem(file, FileKind::palette);
            throw ToolError(ShownName(file) + ": " + (problem.empty() ? "cannot be loaded" : problem) +
                            (by_default ? " (the default palette; name one with --palette FILE)" : ""));
        }
        std::error_code error;
        std::filesystem::create_directories(Utf8Path(*output), error);
        if (error) {
            FreeSpriteBank(&bank);
            throw ToolError(*output + ": cannot be made: " + error.message());
        }
        int written = 0;
        status = 0;
        const std::uint64_t most_reads = kReadsPerByte * static_cast<std::uint64_t>(bank.fileSize) + kReadMargin;
        std::uint64_t bytes_read = 0;
        for (std::uint32_t i = 0; i < bank.count; ++i) {
            if (bytes_read > most_reads) {
                std::cerr << "brevane-tool: " << *bank_path << ": sprites " << i << " to " << bank.count - 1
                          << " not exported: their rows overlap so much that reading them all would take too long\n";
                status = 1;
                break;
            }
            if (bank.heights[i] == 0) {
                continue;  // nothing to draw: no file
            }
            std::string problem;
            if (ExportSprite(bank, i, Utf8Path(*output), bytes_read, problem)) {
                ++written;
            } else if (!problem.empty()) {
                std::cerr << "brevane-tool: " << *bank_path << ": sprite " << i << ' ' << problem << '\n';
                status = 1;
            }
        }
        std::cout << "wrote " << written << " of " << bank.count << " sprites to " << *output << '\n';
        FreeSpriteBank(&bank);
    });
}

}  // namespace brevane::tool
