#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exchange/png_palette.h"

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
// colours are that few; other pixels are written as they are. Either way the
// file is the smallest of the row filters and zlib strategies that
// optimisers try (EncodePalettePng; run runs those trials).
std::vector<std::uint8_t> EncodePixelsPng(int width, int height, int channels, const std::uint8_t* pixels,
                                          const PngTrialRunner& run = {});

// What a PNG file must be read as.
enum class PngRead {
    grey16,  // 16-bit greyscale exactly, values as stored; anything else is refused
    rgba8,   // any PNG, as 8-bit RGBA (palette, grey and RGB expanded; no alpha is opaque)
};

// The size a PNG may claim, checked against its header before any row is
// decoded: a picture's cost follows what the command can use, never what a
// few bytes of header say.
struct PngLimits {
    std::uint32_t exact_width = 0;  // when not 0, width and height must be these
    std::uint32_t exact_height = 0;
    std::uint32_t most_width = 0xFFFF;
    std::uint32_t most_height = 0xFFFF;
    std::uint64_t most_pixels = std::uint64_t{1} << 26;
};

// Reads a PNG file image row by row. Chunks that carry no pixels (texts,
// colour profiles and the rest) are passed over unread, whatever length they
// claim, and nothing after the last row is decoded. Throws FormatError with
// what is wrong (no file name): not a PNG, damaged, larger than limits, or
// not of the kind asked for. file must outlive it.
class PngRows {
public:
    struct State;

    PngRows(const std::vector<std::uint8_t>& file, PngRead kind, const PngLimits& limits);
    ~PngRows();
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    int Width() const;
    int Height() const;
    // The next row: width x 4 bytes of RGBA (rgba8), or width big-endian
    // 16-bit values (grey16). Valid until the next call.
    const std::uint8_t* NextRow();

private:
    std::unique_ptr<State> state;
};

// The whole picture at once, through PngRows.
PngPicture DecodePng(const std::vector<std::uint8_t>& file, PngRead kind, const PngLimits& limits = {});

}  // namespace brevane
