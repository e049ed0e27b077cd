// The palette loader on any bytes: exactly 1024 load unchanged, all else leaves
// the palette as it was.
#include <cstring>

#include "data/palette.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevane;
    Palette loaded{};
    loaded.entries[9] = {1, 2, 3, 4};
    const Palette before = loaded;
    const std::string& path = fuzz::WriteInput(data, size);
    const bool ok = LoadPalette(path.c_str(), &loaded);
    if (ReadPalette(path).verdict.Loaded() != ok) {
        __builtin_trap();  // the loader goes by its inner reader's verdict
    }
    if (ok != (size == kPaletteBytes) ||
        std::memcmp(&loaded, ok ? static_cast<const void*>(data) : &before, kPaletteBytes) != 0) {
        __builtin_trap();
    }
    palette = &loaded;
    InitOwnerColours();
    palette = nullptr;
    return 0;
}
