// The palette text reader on hostile text: a fault or 256 entries that
// print back to a text giving the same palette; the same text in UTF-16 or
// with other line ends reads alike.
#include <cstring>
#include <string>

#include "exchange/palette_text.h"
#include "fuzz_text.h"

namespace {

// The palette's 1024 bytes, or the fault's message.
std::string ReadAs(const std::string& text) {
    const brevane::Expected<brevane::Palette, std::string> colours = brevane::ReadPaletteText("palette.txt", text);
    return colours ? std::string(reinterpret_cast<const char*>(&*colours), sizeof *colours) : colours.error();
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
    const Expected<Palette, std::string> colours = ReadPaletteText("palette.txt", text);
    if (!colours) {
        return 0;
    }
    const Expected<Palette, std::string> again = ReadPaletteText("palette.txt", PaletteText(*colours));
    if (!again || std::memcmp(&*again, &*colours, sizeof *colours) != 0) {
        __builtin_trap();
    }
    return 0;
}
