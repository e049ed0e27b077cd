// brevane-tool palette [FILE] -o FILE.png | --text
#include <iostream>

#include "commands.h"
#include "data/palette.h"
#include "exchange/palette_text.h"
#include "known_file.h"
#include "png_output.h"

namespace brevane::tool {

namespace {

constexpr int kSwatch = 16;  // pixels per colour; 16 x 16 colours make 256 x 256
// A linear scan of the short owner list; it runs once for each pixel of the swatch, before the
// frame test.
bool IsOwnerEntry(int entry) {
    for (int owner_entry : kOwnerPaletteEntries) {
        if (owner_entry == entry) {
            return true;
        }
    }
    return false;
}

}  // namespace

// One palette read serves two outputs: lines of text, or a PNG followed by a summary of the owner
// entries on standard output. The values are held by shared pointers because the callback outlives
// this function.
void AddPaletteCommand(CLI::App& app, int& status) {
    auto* command =
        app.add_subcommand("palette", "Write the 256 colours as a 16 x 16 swatch PNG, owner entries framed");
    auto path = std::make_shared<std::string>(GamePathShown(kPalettePath));
    auto output = std::make_shared<std::string>();
    auto text = std::make_shared<bool>(false);
    command->add_option("FILE", *path, "Palette file")->capture_default_str();
    auto* png_option = command->add_option("-o,--output", *output, "PNG file to write");
    auto* text_option = command->add_flag("--text", *text, "Print the 256 entries as lines \"index r g b a\" instead");
    // The parser refuses both options together; the case of neither is left for the callback to
    // catch.
    png_option->excludes(text_option);
    command->callback([path, output, text, &status] {
        if (output->empty() && !*text) {
            throw ToolError("palette: give -o FILE.png for the swatch or --text for the entries");
        }
        const PaletteRead read = ReadPalette(*path);
        Require(read.verdict);
        const Palette& colours = read.colours;
        status = 0;
        if (*text) {
            std::cout << PaletteText(colours);
            return;
        }
        const int side = 16 * kSwatch;
        // The cast comes first so that the whole product is computed as std::size_t: 256 x 256 x 3
        // = 196608 bytes.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side * 3);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // Colours run left to right, then down. Pixel x = 40, y = 20 lies in column 2 of
                // row 1, so it shows entry 1 * 16 + 2 = 18.
                const int entry = y / kSwatch * 16 + x / kSwatch;
                Colour colour = colours.entries[entry];
                const int inner_x = x % kSwatch;
                const int inner_y = y % kSwatch;
                // The frame is two pixels wide on each side: offsets 0, 1, 14 and 15 within a
                // swatch of 16.
                const bool frame = inner_x < 2 || inner_y < 2 || inner_x >= kSwatch - 2 || inner_y >= kSwatch - 2;
                if (IsOwnerEntry(entry) && frame) {
                    // A frame that stands out from the colour it surrounds.
                    const bool light = colour.r + colour.g + colour.b > 3 * 128;
                    colour = light ? Colour{0, 0, 0, 0} : Colour{255, 255, 255, 0};
                }
                // Rows are packed without padding, three bytes to a pixel, as the channel count
                // given to WritePng says; the fourth component is dropped.
                std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * side + x) * 3];
                pixel[0] = colour.r;
                pixel[1] = colour.g;
                pixel[2] = colour.b;
            }
        }
        WritePng(*output, side, side, 3, pixels);
        for (int owner = 0; owner < 5; ++owner) {
            const Colour c = colours.entries[kOwnerPaletteEntries[owner]];
            // The first four owner entries are numbered and the fifth stands for the others. int{}
            // makes the stream print numbers, where a byte would come out as a character.
            std::cout << (owner < 4 ? "owner " + std::to_string(owner) : std::string("other owners")) << ": entry "
                      << kOwnerPaletteEntries[owner] << " (" << int{c.r} << ", " << int{c.g} << ", " << int{c.b}
                      << ")\n";
        }
        status = 0;
    });
}

}  // namespace brevane::tool
