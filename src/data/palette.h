#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/colour.h"
#include "data/load_verdict.h"

namespace brevane {

constexpr const char* kPalettePath = "data\\pal0-c.dat";
constexpr std::size_t kPaletteBytes = 1024;

// 256 entries of four bytes, exactly as they stand in the palette file.
struct Palette {
    Colour entries[256];
};
static_assert(sizeof(Palette) == kPaletteBytes);

// The palette entries of the owner colours: owners 0 to 3, then every other owner.
inline constexpr int kOwnerPaletteEntries[5] = {220, 244, 236, 228, 180};

// Made and zero-filled by LoadGraphics; all black while no palette file loaded.
extern Palette* palette;

// Copies of palette entries 220, 244, 236 and 228 for owners 0 to 3, and of
// entry 180 for every other owner number.
extern Colour ownerColours[5];

// A palette file as its one read found it: the entries when the verdict is
// loaded, all zero otherwise.
struct PaletteRead {
    LoadVerdict verdict;
    Palette colours{};
};

// Reads a palette file whole, once. A file of any length other than 1024
// bytes is refused.
PaletteRead ReadPalette(std::string_view path);

// ReadPalette into destination, which a refused or missing file leaves
// untouched; true when it loaded.
bool LoadPalette(const char* path, Palette* destination);

// Takes the five owner colours from palette (all zero while there is none).
void InitOwnerColours();

// The colour a unit of this owner is drawn in: owners 0 to 3 have their own,
// every other number, negative ones included, shares the fifth.
Colour OwnerColour(int owner);

// The palette file of these entries: each entry's four bytes in order.
std::vector<std::uint8_t> EncodePalette(const Palette& colours);

// Why an image of this length is no palette, in plain words; empty when it is one.
std::string PaletteProblem(std::size_t length);

}  // namespace brevane
