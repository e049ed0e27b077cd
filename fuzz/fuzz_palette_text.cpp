// The palette text reader on hostile text: a FormatError or 256 entries that
// print back to a text giving the same palette.
#include <cstring>
#include <string>

#include "exchange/format_error.h"
#include "exchange/palette_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevane;
    Palette colours{};
    try {
        colours = ReadPaletteText("palette.txt", std::string(reinterpret_cast<const char*>(data), size));
    } catch (const FormatError&) {
        return 0;
    }
    const Palette again = ReadPaletteText("palette.txt", PaletteText(colours));
    if (std::memcmp(&again, &colours, sizeof colours) != 0) {
        __builtin_trap();
    }
    return 0;
}
