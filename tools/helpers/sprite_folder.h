#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "data/palette.h"

namespace brevane::tool {

// The NNNN.png files of folder by sprite number (sprite_numbers.h). Throws
// ToolError when the folder cannot be read, when two files have one number,
// or when the largest number would make a bank larger than a data file may
// be (a stray 999999999.png must not make a billion empty sprites).
std::map<long, std::filesystem::path> SpriteFiles(const std::filesystem::path& folder);

// A bank packed from pictures: its bytes, its number of sprites (the largest
// number plus one; a number without a file is an empty sprite), the numbers
// that came from files, and the pixels that took the nearest palette entry.
struct PackedSprites {
    std::vector<std::uint8_t> bytes;
    std::size_t count = 0;
    std::vector<long> numbers;
    std::uint64_t nearest_pixels = 0;
};

// Reads every file and packs the bank in sprite order, each pixel the palette
// entry of exactly its colour (or with nearest the closest); a picture that
// can hold no transparency is refused unless opaque. Twice over the
// pictures, row by row: first to count the bank's bytes, then to make them,
// so that memory follows the bank made (never larger than a data file) and
// never a picture's claims. Throws ToolError naming the file for a picture
// that is no PNG, holds a fault, or grows the bank past what a data file may
// hold.
PackedSprites PackSprites(const std::map<long, std::filesystem::path>& files, const Palette& colours, bool nearest,
                          bool opaque);

}  // namespace brevane::tool
