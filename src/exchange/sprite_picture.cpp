#include "exchange/sprite_picture.h"

#include <algorithm>
#include <map>

#include "exchange/format_error.h"

namespace brevane {

namespace {

struct Pixel {
    std::int64_t column;
    int row;
    std::uint8_t palette_index;
};

std::uint32_t Key(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r << 16 | g << 8 | b; }

}  // namespace

SpritePictureRead SpritePictureOf(const SpriteBank& bank, std::uint32_t index) {
    SpritePictureRead read;
    const int height = bank.heights[index];
    std::vector<Pixel> drawn;
    std::int64_t furthest = -1;
    const SpriteRead result = DecodeSprite(
        bank, index,
        [&](std::int64_t column, int row, std::uint8_t palette_index) {
            drawn.push_back({column, row, palette_index});
            furthest = std::max(furthest, column);
        },
        &read.bytes_read);
    if (result == SpriteRead::damaged) {
        read.problem = "is damaged: its rows leave the file";
        return read;
    }
    const std::int64_t width = std::max<std::int64_t>(bank.widths[index], furthest + 1);
    if (width * height > kLargestPicture) {
        read.problem =
            "is too large: its picture would be " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return read;
    }
    SpritePicture& picture = read.picture;
    picture.width = static_cast<int>(width);
    picture.height = height;
    picture.cells.assign(static_cast<std::size_t>(width * height), kGapCell);
    for (const Pixel& p : drawn) {
        picture.cells[static_cast<std::size_t>(p.row * width + p.column)] = p.palette_index;
    }
    return read;
}

PngPicture RgbaOf(const SpritePicture& picture, const Palette& colours) {
    PngPicture rgba{picture.width, picture.height, 4, 8, {}};
    rgba.samples.assign(picture.cells.size() * 4, 0);
    for (std::size_t i = 0; i < picture.cells.size(); ++i) {
        if (picture.cells[i] == kGapCell) {
            continue;
        }
        const Colour c = colours.entries[picture.cells[i]];
        rgba.samples[4 * i + 0] = c.r;
        rgba.samples[4 * i + 1] = c.g;
        rgba.samples[4 * i + 2] = c.b;
        rgba.samples[4 * i + 3] = 255;
    }
    return rgba;
}

SpritePicture SpriteFromRgba(const std::string& file, const PngPicture& rgba, const Palette& colours, bool nearest,
                             std::uint64_t& nearest_count) {
    std::map<std::uint32_t, int> entry_of;  // colour -> first entry of that colour
    for (int n = 255; n >= 0; --n) {
        const Colour c = colours.entries[n];
        entry_of[Key(c.r, c.g, c.b)] = n;
    }
    std::map<std::uint32_t, int> nearest_of;  // colour -> the closest entry, once found
    SpritePicture picture{rgba.width, rgba.height,
                          std::vector<int>(static_cast<std::size_t>(rgba.width) * rgba.height)};
    for (std::size_t i = 0; i < picture.cells.size(); ++i) {
        const std::uint16_t* p = &rgba.samples[4 * i];
        const std::string where =
            file + ": pixel (" + std::to_string(i % rgba.width) + ", " + std::to_string(i / rgba.width) + ")";
        if (p[3] == 0) {
            picture.cells[i] = kGapCell;
            continue;
        }
        if (p[3] != 255) {
            throw FormatError(where + " is partly transparent (alpha " + std::to_string(p[3]) +
                              "): a pixel is a gap (alpha 0) or opaque (alpha 255)");
        }
        const auto found = entry_of.find(Key(p[0], p[1], p[2]));
        if (found != entry_of.end()) {
            picture.cells[i] = found->second;
            continue;
        }
        ++nearest_count;
        const auto known = nearest_of.find(Key(p[0], p[1], p[2]));
        if (known != nearest_of.end()) {
            picture.cells[i] = known->second;
            continue;
        }
        if (!nearest) {
            throw FormatError(where + " has the colour (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " +
                              std::to_string(p[2]) + "), which no palette entry has (--nearest takes the closest)");
        }
        int best = 0;
        long best_distance = -1;
        for (int n = 0; n < 256; ++n) {
            const Colour c = colours.entries[n];
            const long dr = long{c.r} - p[0], dg = long{c.g} - p[1], db = long{c.b} - p[2];
            const long distance = dr * dr + dg * dg + db * db;
            if (best_distance < 0 || distance < best_distance) {
                best = n;
                best_distance = distance;
            }
        }
        picture.cells[i] = best;
        nearest_of[Key(p[0], p[1], p[2])] = best;
    }
    return picture;
}

}  // namespace brevane
