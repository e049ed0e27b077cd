// EncodePixelsPng against the PNG format: the chunks and header fields it
// must write, and pixels that come back as they went in.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/png_file.h"

namespace brevane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The IHDR fields after the 8-byte signature, the chunk's length and its name.
constexpr std::size_t kBitDepth = 24;
constexpr std::size_t kColourType = 25;
constexpr std::uint8_t kPaletteType = 3;
constexpr std::uint8_t kRgbType = 2;
constexpr std::uint8_t kRgbaType = 6;

// The data length of the first chunk called name, or -1 when there is none.
long ChunkLength(const Bytes& file, const std::string& name) {
    for (std::size_t at = 8; at + 8 <= file.size();) {
        const std::uint32_t length = std::uint32_t{file[at]} << 24 | std::uint32_t{file[at + 1]} << 16 |
                                     std::uint32_t{file[at + 2]} << 8 | file[at + 3];
        if (std::string(file.begin() + static_cast<long>(at) + 4, file.begin() + static_cast<long>(at) + 8) == name) {
            return static_cast<long>(length);
        }
        at += 12 + length;
    }
    return -1;
}

// width x height pixels of channels bytes, pixel i of colour colour_of(i).
template <class ColourOf>
Bytes MadePixels(int width, int height, int channels, ColourOf colour_of) {
    Bytes pixels;
    for (int i = 0; i < width * height; ++i) {
        const std::uint32_t c = colour_of(i);
        for (int k = 0; k < channels; ++k) {
            pixels.push_back(static_cast<std::uint8_t>(c >> (8 * k)));
        }
    }
    return pixels;
}

Bytes AsRgba(const Bytes& pixels, int channels) {
    Bytes rgba;
    for (std::size_t i = 0; i < pixels.size(); i += static_cast<std::size_t>(channels)) {
        rgba.insert(rgba.end(), pixels.begin() + static_cast<long>(i), pixels.begin() + static_cast<long>(i) + 3);
        rgba.push_back(channels == 4 ? pixels[i + 3] : 255);
    }
    return rgba;
}

struct PixelsCase {
    const char* what;
    int channels;
    int colours;  // pixel i has colour i % colours
    std::uint8_t colour_type;
    std::uint8_t bit_depth;
    long palette_entries;  // PLTE holds 3 bytes an entry; -1: no PLTE
    long alphas;           // tRNS length; -1: no tRNS
};

TEST(EncodePixelsPng, PaletteWhereTheColoursFitAndTheSamePixelsBack) {
    const PixelsCase cases[] = {
        {"one colour: 1 bit", 3, 1, kPaletteType, 1, 1, -1},
        {"two colours: 1 bit", 3, 2, kPaletteType, 1, 2, -1},
        {"three colours: 2 bits", 3, 3, kPaletteType, 2, 3, -1},
        {"sixteen colours: 4 bits", 3, 16, kPaletteType, 4, 16, -1},
        {"seventeen colours: 8 bits", 3, 17, kPaletteType, 8, 17, -1},
        {"a map's 136 colours", 3, 136, kPaletteType, 8, 136, -1},
        {"256 colours", 3, 256, kPaletteType, 8, 256, -1},
        {"257 colours: RGB", 3, 257, kRgbType, 8, -1, -1},
        {"RGBA of 5 colours, the last transparent", 4, 5, kPaletteType, 4, 5, 5},
        {"RGBA of 3 opaque colours: still a tRNS, of one entry", 4, 3, kPaletteType, 2, 3, 1},
        {"RGBA of 300 colours", 4, 300, kRgbaType, 8, -1, -1},
    };
    for (const PixelsCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int width = 40;
        const int height = 30;
        const int colours = c.colours;
        const Bytes pixels = MadePixels(width, height, c.channels, [colours](int i) {
            const std::uint32_t n = static_cast<std::uint32_t>(i % colours);
            const std::uint32_t alpha = n + 1 == static_cast<std::uint32_t>(colours) && colours == 5 ? 0 : 255;
            return n * 7 | (n * 13 & 0xFF) << 8 | (n >> 8) << 16 | alpha << 24;
        });
        const Bytes file = EncodePixelsPng(width, height, c.channels, pixels.data()).value();
        ASSERT_GT(file.size(), kColourType);
        EXPECT_EQ(file[kColourType], c.colour_type);
        EXPECT_EQ(file[kBitDepth], c.bit_depth);
        EXPECT_EQ(ChunkLength(file, "PLTE"), c.palette_entries < 0 ? -1 : 3 * c.palette_entries);
        EXPECT_EQ(ChunkLength(file, "tRNS"), c.alphas);
        const Expected<PngPicture, std::string> back = DecodePng(file, PngRead::rgba8);
        ASSERT_TRUE(back.has_value()) << back.error();
        EXPECT_EQ(back->width, width);
        EXPECT_EQ(back->height, height);
        const Bytes rgba(back->samples.begin(), back->samples.end());
        EXPECT_EQ(rgba, AsRgba(pixels, c.channels));
    }
}

}  // namespace
}  // namespace brevane
