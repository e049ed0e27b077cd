#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/expected.h"
#include "data/level_file.h"

namespace brevane {

// The two files a level is taken apart into by level export.
constexpr const char* kHeightsPng = "heights.png";
constexpr const char* kObjectsCsv = "objects.csv";
constexpr const char* kObjectsHeader = "record,kind,model,owner,x,z";

// heights.png: 128 x 128 16-bit greyscale, pixel (x, y) the height of cell
// (x, y); or why it cannot be made (EncodePng's words).
Expected<std::vector<std::uint8_t>, std::string> HeightsPng(const LevelImage& level);

// An 8-bit heights.png's values are heights times this unless another scale
// is asked for: 0 to 1020, the heights whose shades the map tells apart (one
// every 8 heights up to 1023). The largest scale makes 255 the highest
// height, 65535.
constexpr int kDefaultHeightScale = 4;
constexpr int kMostHeightScale = 257;

// Takes the heights out of a heights.png image, a 128 x 128 picture whose
// pixels are all grey and opaque, of any PNG type (png_file.h, PngRead::grey,
// as paint programs save a greyscale picture): a 16-bit picture's values
// are the heights as they are, an 8-bit one's (and those of every other
// type) the heights divided by scale (1 to kMostHeightScale). The bits of
// the values, 8 or 16; or the fault naming file, and level as it was.
Expected<int, std::string> ReadHeightsPng(const std::string& file, const std::vector<std::uint8_t>& image,
                                          LevelImage& level, int scale = kDefaultHeightScale);

// objects.csv: the header, then one row per record 0..1999 in order, with the
// record's bytes as the loader reads them (model signed).
std::string ObjectsCsv(const LevelImage& level);
// Takes the records out of an objects.csv file's bytes, a table as
// text_table.h reads one (any text encoding, quoted fields). Done, or the
// first fault naming file, line and column, and level as it was.
Expected<void, std::string> ReadObjectsCsv(const std::string& file, const std::string& text, LevelImage& level);

}  // namespace brevane
