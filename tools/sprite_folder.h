#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/palette.h"

namespace brevane::tool {

// The sprite number of a file named as sprites names them (NNNN.png, digits
// only, ".png" in any case); -1 for every other name.
long SpriteNumber(const std::string& name);

// The NNNN.png files of folder by sprite number. Throws ToolError when the
// folder cannot be read, when two files have one number, or when the largest
// number would make a bank larger than a data file may be (a stray
// 999999999.png must not make a billion empty sprites).
std::map<long, std::filesystem::path> SpriteFiles(const std::filesystem::path& folder);

// A bank made from pictures: its bytes, its number of sprites (the largest
// number plus one; a number without a file is an empty sprite), and the
// pixels that took the nearest palette entry.
struct PackedSprites {
    std::vector<std::uint8_t> bytes;
    std::size_t count = 0;
    std::uint64_t nearest_pixels = 0;
};

// Reads every file, takes its pixels as palette entries (exact colours, or
// with nearest the closest entry) and packs the bank in sprite order. Throws
// ToolError naming the file for a picture that is no PNG, larger than a
// sprite may be, of a colour no entry has, or that grows the bank past what
// a data file may hold.
PackedSprites PackSprites(const std::map<long, std::filesystem::path>& files, const Palette& colours, bool nearest);

}  // namespace brevane::tool
