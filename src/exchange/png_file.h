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

// 8-bit pixels, row by row, channels 3 (RGB) or 4 (RGBA), as a PNG that
// decodes to exactly these pixels. Pixels of at most 256 colours (every map:
// 129 land shades, the water, five owner colours and black) become a palette
// PNG, transparency in its tRNS chunk and rows of 1, 2 or 4 bits where the
// colours are that few, unfiltered and at zlib's best compression: that is
// about 40 % smaller than the same pixels as RGB. Other pixels are written as
// they are, with adaptive filters. The rows are read in place, not copied.
std::vector<std::uint8_t> EncodePixelsPng(int width, int height, int channels, const std::uint8_t* pixels);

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
