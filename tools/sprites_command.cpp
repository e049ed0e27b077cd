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

// Writes the picture of sprite index as folder/NNNN.png.
void ExportSprite(const SpritePicture& picture, const Palette& colours, std::uint32_t index,
                  const std::filesystem::path& folder) {
    const PngPicture rgba = RgbaOf(picture, colours);
    char name[32];
    std::snprintf(name, sizeof name, "%04u.png", index);
    const std::vector<std::uint8_t> pixels(rgba.samples.begin(), rgba.samples.end());
    WritePng(folder / name, rgba.width, rgba.height, 4, pixels);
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
        const SpriteBankRead bank_read = ReadSpriteBank(*bank_path);
        Require(bank_read.verdict);
        const SpriteBank& bank = bank_read.bank;
        const PaletteRead palette_read = ReadPalette(*palette_path);
        const bool by_default = palette_option->count() == 0;
        Require(palette_read.verdict, "", by_default ? " (the default palette; name one with --palette FILE)" : "");
        const Palette& colours = palette_read.colours;
        std::error_code error;
        std::filesystem::create_directories(Utf8Path(*output), error);
        if (error) {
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
            const SpritePictureRead read = SpritePictureOf(bank, i);
            bytes_read += read.bytes_read;
            if (!read.problem.empty()) {
                std::cerr << "brevane-tool: " << *bank_path << ": sprite " << i << ' ' << read.problem << '\n';
                status = 1;
            } else if (read.picture.width > 0) {  // a width of 0 and no run: nothing to draw, no file
                ExportSprite(read.picture, colours, i, Utf8Path(*output));
                ++written;
            }
        }
        std::cout << "wrote " << written << " of " << bank.count << " sprites to " << *output << '\n';
    });
}

}  // namespace brevane::tool
