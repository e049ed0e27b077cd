#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/expected.h"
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

// The file's bytes, or why there are none: "no memory for the picture", or
// "the picture cannot be made: " and libpng's words (no file name: the
// caller knows where it goes).
Expected<std::vector<std::uint8_t>, std::string> EncodePng(const PngPicture& picture);

// 8-bit pixels, row by row, channels 3 (RGB) or 4 (RGBA), as a PNG that
// decodes to exactly these pixels. Pixels of at most 256 colours (every map:
// 129 land shades, the water, five owner colours and black) become a palette
// PNG, transparency in its tRNS chunk (RGBA pixels always have one, so that
// the picture can hold transparency, opaque as they may be), and rows of 1,
// 2 or 4 bits where the colours are that few; other pixels are written as
// they are. Either way the file is the smallest of the row filters and zlib
// strategies that optimisers try (EncodePalettePng; run runs those trials),
// or why it cannot be made, as EncodePalettePng says it.
Expected<std::vector<std::uint8_t>, std::string> EncodePixelsPng(int width, int height, int channels,
                                                                 const std::uint8_t* pixels,
                                                                 const PngTrialRunner& run = {});

// What a PNG file must be read as.
enum class PngRead {
    // Any PNG whose pixels are all grey (R = G = B) and opaque, as one value
    // a pixel: as stored in a 16-bit picture; at a depth of 8 in any other,
    // grey of 1, 2 or 4 bits widened as PNG has it (1 is 255 at 1 bit) and a
    // palette entry by its grey. Another picture is refused at its first
    // pixel that is not grey or not opaque, with the picture's type and what
    // would make it do ("16-bit grey with an alpha channel that is not
    // opaque: remove the alpha channel (pixel (3, 4) has alpha 0)").
    grey,
    rgba8,  // any PNG, as 8-bit RGBA (palette, grey and RGB expanded; no alpha is opaque)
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
// claim, and nothing after the last row is decoded. A failure says what is
// wrong (no file name): not a PNG, damaged, larger than limits, or not of
// the kind asked for. file must outlive it.
class PngRows {
public:
    struct State;

    // The rows of file, its header read and checked against limits.
    static Expected<PngRows, std::string> Open(const std::vector<std::uint8_t>& file, PngRead kind,
                                               const PngLimits& limits);
    ~PngRows();
    PngRows(PngRows&&) noexcept;
    PngRows& operator=(PngRows&&) noexcept;
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    int Width() const;
    int Height() const;
    // The bits of each value NextRow gives: 8 (rgba8, and grey from any
    // picture but a 16-bit one) or 16.
    int Depth() const;
    // Whether the picture can hold a pixel that is not opaque: it has an
    // alpha channel or a transparency chunk (tRNS).
    bool HasTransparency() const;
    // The next row: width x 4 bytes of RGBA (rgba8), or width grey values
    // (grey), a byte each or, at a depth of 16, two big-endian bytes. Valid
    // until the next call.
    Expected<const std::uint8_t*, std::string> NextRow();

private:
    PngRows();

    std::unique_ptr<State> state_;
};

// The whole picture at once, through PngRows.
Expected<PngPicture, std::string> DecodePng(const std::vector<std::uint8_t>& file, PngRead kind,
                                            const PngLimits& limits = {});

}  // namespace brevane
