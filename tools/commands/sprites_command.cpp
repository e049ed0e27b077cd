// brevane-tool sprites BANK [--palette FILE] -o DIR
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <vector>

#include "commands/commands.h"
#include "data/palette.h"
#include "data/sprite_bank.h"
#include "data/utf8_path.h"
#include "exchange/sprite_picture.h"
#include "helpers/data_folder.h"
#include "helpers/force_option.h"
#include "helpers/known_file.h"
#include "helpers/png_output.h"
#include "helpers/sprite_numbers.h"
#include "write/file_system.h"
#include "write/place_rule.h"
#include "write/write_file.h"

namespace brevane::tool {

namespace {

// Sprites may share their pixel data, but a crafted bank can point thousands
// of tall sprites into the same bytes. Reading stops once it has read the bank
// this many times over (plus a margin for small banks).
constexpr std::uint64_t kReadsPerByte = 16;
constexpr std::uint64_t kReadMargin = std::uint64_t{1} << 24;

// Adds the picture of sprite index as folder/NNNN.png to batch.
void ExportSprite(const SpritePicture& picture, const Palette& colours, std::uint32_t index,
                  const std::filesystem::path& folder, WriteBatch& batch, bool force, std::vector<std::string>& names) {
    const PngPicture rgba = RgbaOf(picture, colours);
    char name[32];
    std::snprintf(name, sizeof name, "%04u.png", index);
    const std::vector<std::uint8_t> pixels(rgba.samples.begin(), rgba.samples.end());
    const std::vector<std::uint8_t> file = PngBytes(folder / name, rgba.width, rgba.height, 4, pixels);
    batch.Add(folder / name, file.data(), file.size(), {OutputKind::png, force});
    names.push_back(name);
}

// The numbered pictures in folder (NNNN.png in any case, as pack-sprites
// takes them) that are not among names: an export into it would leave them to
// be packed as sprites the bank does not have.
std::vector<std::string> OtherNumbered(const std::filesystem::path& folder, const std::vector<std::string>& names) {
    std::vector<std::string> others;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error); !error && it != std::filesystem::directory_iterator();
         it.increment(error)) {
        const std::string name = Utf8Text(it->path().filename());
        if (SpriteNumber(name) >= 0 && std::find(names.begin(), names.end(), name) == names.end()) {
            others.push_back(name);
        }
    }
    std::sort(others.begin(), others.end());
    return others;
}

std::string FewNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < 5; ++i) {
        text += (i == 0 ? "" : ", ") + names[i];
    }
    return names.size() > 5 ? text + " and " + std::to_string(names.size() - 5) + " more" : text;
}

}  // namespace

void AddSpritesCommand(CLI::App& app, int& status) {
    auto* command =
        app.add_subcommand("sprites", "Export every sprite of a bank as a palette PNG with transparency, DIR/NNNN.png");
    auto bank_path = std::make_shared<std::string>();
    auto palette_path = std::make_shared<std::string>(GamePathShown(kPalettePath));
    auto output = std::make_shared<std::string>();
    auto force = std::make_shared<bool>(false);
    command->add_option("BANK", *bank_path, "Sprite bank file")->required()->type_name("");
    auto* palette_option =
        command->add_option("--palette", *palette_path, "Palette file")->capture_default_str()->type_name("FILE");
    command->add_option("-o,--output", *output, "Folder to write the PNG files into (made when missing)")
        ->required()
        ->type_name("DIR");
    AddForceOption(command, *force,
                   "Remove numbered pictures of an earlier export that this one does not write, and replace "
                   "NNNN.png files that are no PNG");
    command->footer(
        "Each picture is a palette PNG (each pixel an index into the picture's own palette of the sprite's\n"
        "colours; RGBA past 256 colours) whose tRNS chunk makes the pixels no run draws transparent; a\n"
        "sprite without gaps has it too, so that pack-sprites takes it back. A damaged sprite is named on\n"
        "standard error and skipped.\n"
        "A folder that holds numbered pictures this export would not write is refused unless --force.\n"
        "\n"
        "Exit status: 0 when no sprite was damaged, 1 when one was, 2 on an error.\n"
        "\n"
        "Examples:\n"
        "  brevane-tool sprites my-set/data/hspr0-0.dat --palette my-set/data/pal0-c.dat -o sprites");
    command->callback([bank_path, palette_path, palette_option, output, force, &status] {
        // The bank first: it is what the user named.
        const SpriteBankRead bank_read = ReadSpriteBank(*bank_path);
        Require(bank_read.verdict);
        const SpriteBank& bank = bank_read.bank;
        const PaletteRead palette_read = ReadPalette(*palette_path);
        Require(palette_read.verdict, "",
                palette_option->count() == 0 ? " (the default palette; name one with --palette FILE)" : "");
        OpenOutputFolder(Utf8Path(*output), *output);
        // Every picture is complete beside its name before any replaces an
        // older one: a failed export leaves the folder as it was.
        WriteBatch batch;
        std::vector<std::string> names;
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
            std::size_t read = 0;
            const Expected<SpritePicture, std::string> picture = SpritePictureOf(bank, i, &read);
            bytes_read += read;
            if (!picture) {
                std::cerr << "brevane-tool: " << *bank_path << ": sprite " << i << ' ' << picture.error() << '\n';
                status = 1;
            } else if (picture->width > 0) {  // a width of 0 and no run: nothing to draw, no file
                ExportSprite(*picture, palette_read.colours, i, Utf8Path(*output), batch, *force, names);
                ++written;
            }
        }
        const std::vector<std::string> others = OtherNumbered(Utf8Path(*output), names);
        if (!others.empty() && !*force) {
            throw ToolError(*output + ": holds numbered pictures this export does not write (" + FewNames(others) +
                            "), which pack-sprites would pack as sprites the bank does not have (--force removes "
                            "them)");
        }
        batch.Commit();
        for (const std::string& other : others) {
            const std::filesystem::path path = Utf8Path(*output) / Utf8Path(other);
            if (Look(path, 0).kind != Standing::Kind::file) {
                continue;
            }
            if (const Expected<void, std::string> removed = RemoveFile(path); !removed) {
                throw ToolError(Utf8Text(path) + ": cannot be removed: " + removed.error());
            }
        }
        std::cout << "wrote " << written << " of " << bank.count << " sprites to " << *output;
        if (!others.empty()) {
            std::cout << " and removed " << others.size() << " pictures of an earlier export";
        }
        std::cout << '\n';
    });
}

}  // namespace brevane::tool
