#pragma once

#include <cstdint>
#include <vector>

namespace brevane {

// A PNG file of width x height pixels. samples holds channels values per
// pixel, row by row: 1 grey, 3 RGB or 4 RGBA; each value 0..255 at a depth of
// 8 bits, 0..65535 at 16. Written as they are, with no gamma or colour chunk.
struct PngPicture {
    int width = 0;
    int height = 0;
    int channels = 0;
    int depth = 8;
    std::vector<std::uint16_t> samples;
};

std::vector<std::uint8_t> EncodePng(const PngPicture& picture);

// What a PNG file must be read as.
enum class PngRead {
    grey16,  // 16-bit greyscale exactly, values as stored; anything else is refused
    rgba8,   // any PNG, as 8-bit RGBA (palette, grey and RGB expanded; no alpha is opaque)
};

// Decodes a PNG file image. Throws FormatError with what is wrong (no file
// name): not a PNG, damaged, larger than a picture this tool handles, or not
// of the kind asked for.
PngPicture DecodePng(const std::vector<std::uint8_t>& file, PngRead kind);

}  // namespace brevane
