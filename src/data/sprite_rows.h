#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/byte_reader.h"
#include "data/sprite_bank.h"

namespace brevane {

// The run-length rows of a sprite's pixel data. A row is control bytes, each
// read as a signed 8-bit value: 1..127 a run of that many palette indices,
// one byte each; -1..-128 a gap of that many pixels left as they are; 0 the
// end of the row. Rows follow one another with nothing between them.
constexpr int kLongestRun = 127;
constexpr int kLongestGap = 128;

enum class SpriteRead {
    complete,   // every row decoded inside the image
    damaged,    // a row would read past the end of the image; decoding stopped there
    no_sprite,  // the bank is empty or the index lies outside it
};

// Walks sprite index of bank row by row, from its pixel-data offset, and calls
// plot(column, row, palette_index) for every pixel a run draws, column and row
// counted from the sprite's top-left corner. The read position runs on from
// row to row. Nothing outside the image is read. Where bytes_read is given it
// receives the number of bytes the walk took.
template <class Plot>
SpriteRead DecodeSprite(const SpriteBank& bank, std::int64_t index, Plot&& plot, std::size_t* bytes_read = nullptr) {
    if (bank.image == nullptr || index < 0 || index >= bank.count) {
        return SpriteRead::no_sprite;
    }
    ByteReader reader(bank.image, static_cast<std::size_t>(bank.fileSize));
    const int height = bank.heights[index];
    if (height > 0) {
        reader.Seek(bank.offsets[index]);
    }
    const std::size_t start = reader.Position();
    const auto finish = [&](SpriteRead result) {
        if (bytes_read != nullptr) {
            *bytes_read = reader.Position() - start;
        }
        return result;
    };
    for (int row = 0; row < height; ++row) {
        std::int64_t column = 0;
        for (;;) {
            const std::int8_t k = reader.S8();
            if (reader.Failed()) {
                return finish(SpriteRead::damaged);
            }
            if (k == 0) {
                break;
            }
            if (k < 0) {
                column -= k;
                continue;
            }
            for (int n = 0; n < k; ++n) {
                const std::uint8_t palette_index = reader.U8();
                if (reader.Failed()) {
                    return finish(SpriteRead::damaged);
                }
                plot(column, row, palette_index);
                ++column;
            }
        }
    }
    return finish(SpriteRead::complete);
}

// Appends the rows of picture in the run-length encoding above: the longest
// runs and gaps that fit, no bytes for a gap at the end of a row, one 0 per
// row. DecodeSprite of the result plots exactly the cells that are not gaps.
void EncodeSpriteRows(const SpritePicture& picture, std::vector<std::uint8_t>& out);

}  // namespace brevane
