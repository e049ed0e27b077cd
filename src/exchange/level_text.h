#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/level_file.h"

namespace brevane {

// The two files a level is taken apart into by level export.
constexpr const char* kHeightsPng = "heights.png";
constexpr const char* kObjectsCsv = "objects.csv";
constexpr const char* kObjectsHeader = "record,kind,model,owner,x,z";

// heights.png: 128 x 128 16-bit greyscale, pixel (x, y) the height of cell (x, y).
std::vector<std::uint8_t> HeightsPng(const LevelImage& level);
// Takes the heights out of a heights.png image; throws FormatError naming file.
void ReadHeightsPng(const std::string& file, const std::vector<std::uint8_t>& image, LevelImage& level);

// objects.csv: the header, then one row per record 0..1999 in order, with the
// record's bytes as the loader reads them (model signed).
std::string ObjectsCsv(const LevelImage& level);
// Takes the records out of an objects.csv text; throws FormatError naming file,
// line and column at the first fault.
void ReadObjectsCsv(const std::string& file, const std::string& text, LevelImage& level);

}  // namespace brevane
