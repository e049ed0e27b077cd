/*
 * Loads the palette and keeps the owner colours taken from it. LoadPalette goes through a
 * PaletteRead, so its destination changes only after a loaded verdict. OwnerColour reads the
 * copies in ownerColours, so InitOwnerColours has to run again after the palette changes.
 */
#include "data/palette.h"

#include <cstring>

#include "data/data_file.h"

namespace brevane {

Palette* palette = nullptr;
Colour ownerColours[5] = {};

std::string PaletteProblem(std::size_t length) {
    if (length == kPaletteBytes) {
        return {};
    }
    return "length " + std::to_string(length) + " bytes, must be exactly " + std::to_string(kPaletteBytes);
}

std::vector<std::uint8_t> EncodePalette(const Palette& colours) {
    std::vector<std::uint8_t> bytes(kPaletteBytes);
    for (std::size_t n = 0; n < 256; ++n) {
        // Entry 2 fills bytes 8 to 11.
        const Colour c = colours.entries[n];
        bytes[4 * n + 0] = c.r;
        bytes[4 * n + 1] = c.g;
        bytes[4 * n + 2] = c.b;
        bytes[4 * n + 3] = c.a;
    }
    return bytes;
}

PaletteRead ReadPalette(std::string_view path) {
    const DataFile file = ReadDataFile(path);
    PaletteRead read;
    read.verdict = Judge(file, PaletteProblem(file.bytes.size()));
    if (read.verdict.Loaded()) {
        // Neither side is overrun: a loaded verdict means exactly kPaletteBytes were read, and
        // Palette is asserted to be that size.
        std::memcpy(read.colours.entries, file.bytes.data(), kPaletteBytes);
    }
    return read;
}

bool LoadPalette(const char* path, Palette* destination) {
    if (destination == nullptr) {
        return false;
    }
    const PaletteRead read = ReadPalette(path);
    if (!read.verdict.Loaded()) {
        return false;
    }
    *destination = read.colours;
    return true;
}

void InitOwnerColours() {
    for (int owner = 0; owner < 5; ++owner) {
        const Colour colour = palette != nullptr ? palette->entries[kOwnerPaletteEntries[owner]] : Colour{};
        // Written only where it changes: the gallery makes the next Level
        // while units of the last ones are drawn on other threads, which read
        // these. The palette does not change meanwhile.
        if (ownerColours[owner] != colour) {
            ownerColours[owner] = colour;
        }
    }
}

// Owner 2 uses index 2, palette entry 236; -1 and 7 both go to index 4, entry 180, so the index
// stays in range.
Colour OwnerColour(int owner) { return ownerColours[owner >= 0 && owner <= 3 ? owner : 4]; }

}  // namespace brevane
