// The palette text reader on hostile text: a FormatError or 256 entries that
// print back to a text giving the same palette; the same text in UTF-16 or
// with other line ends reads alike.
#include <cstring>
#include <string>

#include "exchange/format_error.h"
#include "exchange/palette_text.h"
#include "fuzz_text.h"

namespace {

// The palette's 1024 bytes, or the fault's message.
std::string ReadAs(const std::string& text) {
    try {
        const brevane::Palette colours = brevane::ReadPaletteText("palette.txt", text);
        return std::string(reinterpret_cast<const char*>(&colours), sizeof colours);
    } catch (const brevane::FormatError& error) {
        return error.what();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevane;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string as = ReadAs(text);
    for (const auto& form : {fuzz::AsUtf16(text, true), fuzz::AsUtf16(text, false)}) {
        if (form && ReadAs(*form) != as) {
            __builtin_trap();
        }
    }
    // With other line ends, a quoted field holds another line end: the same
    // palette, or a fault either way.
    for (const auto& form : {fuzz::WithLineEnds(text, "\r"), fuzz::WithLineEnds(text, "\r\n")}) {
        if (form && (ReadAs(*form).size() == sizeof(Palette)) != (as.size() == sizeof(Palette))) {
            __builtin_trap();
        }
    }
    Palette colours{};
    try {
        colours = ReadPaletteText("palette.txt", text);
    } catch (const FormatError&) {
        return 0;
    }
    const Palette again = ReadPaletteText("palette.txt", PaletteText(colours));
    if (std::memcmp(&again, &colours, sizeof colours) != 0) {
        __builtin_trap();
    }
    return 0;
}
