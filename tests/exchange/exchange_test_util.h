#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "data/expected.h"
#include "fixtures/png_chunks.h"

namespace brevane::test {

// The reason of a result of the exchange, or "no fault" when it has none.
template <class T>
std::string FaultOf(const Expected<T, std::string>& result) {
    return result ? "no fault" : result.error();
}

// The value of a result that must hold one; a failure of the test, with its
// reason, when it does not.
template <class T>
T Must(Expected<T, std::string> result) {
    if (!result) {
        ADD_FAILURE() << result.error();
        return T{};
    }
    return *std::move(result);
}

inline void Must(const Expected<void, std::string>& result) { EXPECT_TRUE(result.has_value()) << result.error(); }

// text in UTF-16 of the byte order asked, after its byte-order mark, as
// Excel and Notepad save "Unicode": each byte of text one code unit (text
// in Latin-1, as the tests write it).
std::string Utf16(const std::string& text, bool little);

// The colour types of PNG's header.
enum PngColourType { kGrey = 0, kRgb = 2, kIndexed = 3, kGreyAlpha = 4, kRgba = 6 };

// PNG files written byte by byte from the format (fixtures/png_chunks.h):
// PngChunk, PngSignature, Big32, Ihdr, StoredZlib, PngFile.
// The rows of a width x height picture as PNG lays them out before they are
// compressed: each row its filter type 0, then sample(x, y, channel) for
// each pixel and channel, values of depth bits: several to a byte, the first
// in the highest bits, below 8; two big-endian bytes at 16.
Bytes RawRows(int width, int height, int depth, int channels, const std::function<unsigned(int, int, int)>& sample);
// A file of IHDR, one IDAT of rows (each row begins with its filter type byte)
// and IEND.
Bytes SimplePng(std::uint32_t width, std::uint32_t height, int depth, int colour_type, const Bytes& rows);
// The chunks of a PNG file in order, for tests of what a writer wrote; empty
// when the signature, a chunk's length or its CRC does not fit.
std::vector<PngChunk> PngChunks(const Bytes& file);
// The file libpng itself writes of packed rows (no filter type bytes) with
// every row filter allowed, as it chooses them: zlib at level, memory
// level 8, a 32 KiB window and strategy; a palette of 1 << bits black
// colours where colour_type is kIndexed. Empty, and a failure of the test,
// where libpng fails.
Bytes LibpngWritten(const Bytes& packed, int width, int height, int bits, int colour_type, int level, int strategy);
// The samples of a non-interlaced PNG file as stored, row after row with the
// filters undone (multi-byte samples big-endian, as PNG stores them); empty
// when the file is no such PNG.
Bytes PngRawRows(const Bytes& file);

}  // namespace brevane::test
