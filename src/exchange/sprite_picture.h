#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/expected.h"
#include "data/palette.h"
#include "data/sprite_bank.h"
#include "data/sprite_rows.h"
#include "exchange/png_file.h"

namespace brevane {

// A sprite whose gaps push it further than this is not drawn into a picture:
// it would take memory out of all proportion to the bank.
constexpr std::int64_t kLargestPicture = std::int64_t{1} << 26;  // pixels

// Decodes sprite index of bank into a picture as wide as its directory says,
// or as far as its rows reach when that is further; or, for a sprite that is
// damaged or too large, why not ("is damaged: ...", "is too large: ...").
// bytes_read, when given, is set to what its rows took, drawn or not.
Expected<SpritePicture, std::string> SpritePictureOf(const SpriteBank& bank, std::uint32_t index,
                                                     std::size_t* bytes_read = nullptr);

// The picture as 8-bit RGBA: each index in its palette colour, opaque; gaps
// fully transparent black.
PngPicture RgbaOf(const SpritePicture& picture, const Palette& colours);

// The inverse: a fully transparent pixel is a gap, an opaque one the first
// palette entry of exactly its colour. The fault naming file and the pixel
// for a pixel partly transparent, or, unless nearest, of a colour no entry
// has; with nearest such a pixel takes the closest entry and is counted in
// nearest_count.
Expected<SpritePicture, std::string> SpriteFromRgba(const std::string& file, const PngPicture& rgba,
                                                    const Palette& colours, bool nearest, std::uint64_t& nearest_count);

// A sprite picture of a PNG file made straight into the run-length rows of a
// bank (data/sprite_rows.h), row by row, as SpriteFromRgba would pick the
// cells: the picture is never whole in memory, and its size is checked in
// the PNG's header (at most 65535 x 65535 and kLargestPicture pixels, what
// sprites exports) before any row is decoded. A picture that can hold no
// transparency at all (no alpha channel, no tRNS chunk), as a paint program
// writes when it flattens an export, would turn every gap into a drawn
// pixel: it is refused unless opaque says it is meant. The rows are appended
// to rows when it is given, and only counted otherwise. The facts, or the
// fault naming file.
struct SpriteRowsFacts {
    int width = 0;
    int height = 0;
    std::uint64_t row_bytes = 0;
};
Expected<SpriteRowsFacts, std::string> PackSpritePng(const std::string& file, const std::vector<std::uint8_t>& png,
                                                     const Palette& colours, bool nearest, std::uint64_t& nearest_count,
                                                     std::vector<std::uint8_t>* rows, bool opaque = false);

// The header and directory of a bank of count sprites, as EncodeSpriteBank
// lays them out, every entry zero; SetSpriteEntry fills in one entry.
std::vector<std::uint8_t> SpriteBankHead(std::size_t count);
void SetSpriteEntry(std::vector<std::uint8_t>& bank, std::size_t index, int width, int height, std::size_t offset);

}  // namespace brevane
