/*
 * Builds PNG and UTF-16 test input byte by byte and takes PNG files apart again without libpng's
 * reader. On the way out, samples are packed into raw rows, which are then wrapped in chunks. On
 * the way back, the chunks are split and checked, their image data inflated and the row filters
 * undone, leaving packed rows without filter bytes. A separate path has libpng encode the same
 * kind of packed rows under chosen zlib settings. The parsers answer malformed input with an empty
 * result, so a caller must tell that apart from real data.
 */
#include "exchange_test_util.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace brevane::test {

// Widens each char with a zero byte after the byte order mark, so only ASCII text comes out as
// intended: a UTF-8 sequence would turn into one unit per byte.
std::string Utf16(const std::string& text, bool little) {
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (const char c : text) {
        bytes += little ? std::string{c, '\0'} : std::string{'\0', c};
    }
    return bytes;
}

// The result includes a leading filter byte of 0 (no filter) per row, as the PNG stream wants it.
// Below 8 bits a sample must fit its depth, or it spills into its neighbours' bits.
Bytes RawRows(int width, int height, int depth, int channels, const std::function<unsigned(int, int, int)>& sample) {
    Bytes rows;
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);
        // Starting from 0 in each row makes the row begin on a fresh byte, leaving the unused low
        // bits of the row before as zero.
        int bits = 0;  // taken in the last byte, below 8 bits a value
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                const unsigned value = sample(x, y, c);
                if (depth == 16) {
                    rows.push_back(static_cast<std::uint8_t>(value >> 8));
                    rows.push_back(static_cast<std::uint8_t>(value));
                } else if (depth == 8) {
                    rows.push_back(static_cast<std::uint8_t>(value));
                } else {
                    if (bits == 0) {
                        rows.push_back(0);
                    }
                    // The first sample takes the highest bits: at depth 2, samples 1, 2, 3 are
                    // shifted by 6, 4, 2 and give 0x6C.
                    rows.back() = static_cast<std::uint8_t>(rows.back() | value << (8 - depth - bits));
                    bits = (bits + depth) % 8;
                }
            }
        }
    }
    return rows;
}

Bytes SimplePng(std::uint32_t width, std::uint32_t height, int depth, int colour_type, const Bytes& rows) {
    return PngFile({{"IHDR", Ihdr(width, height, depth, colour_type)}, {"IDAT", StoredZlib(rows)}, {"IEND", {}}});
}

// One bad length, checksum or stray tail voids the whole list, not just the chunk at fault.
std::vector<PngChunk> PngChunks(const Bytes& file) {
    std::vector<PngChunk> chunks;
    if (file.size() < 8 || Bytes(file.begin(), file.begin() + 8) != PngSignature()) {
        return {};
    }
    std::size_t at = 8;
    // 12 is what a chunk takes besides its data: length, type and checksum, 4 bytes each.
    while (at + 12 <= file.size()) {
        const std::uint32_t length = std::uint32_t{file[at]} << 24 | std::uint32_t{file[at + 1]} << 16 |
                                     std::uint32_t{file[at + 2]} << 8 | file[at + 3];
        // The loop condition keeps this subtraction from wrapping, and comparing this way round
        // avoids adding an untested length to the offset.
        if (length > file.size() - at - 12) {
            return {};
        }
        PngChunk chunk;
        chunk.type.assign(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                          file.begin() + static_cast<std::ptrdiff_t>(at + 8));
        chunk.data.assign(file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                          file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        if (Big32(ChunkCrc(chunk.type, chunk.data)) !=
            Bytes(file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length),
                  file.begin() + static_cast<std::ptrdiff_t>(at + 12 + length))) {
            return {};
        }
        chunks.push_back(std::move(chunk));
        at += 12 + length;
    }
    return at == file.size() ? chunks : std::vector<PngChunk>{};
}

// Handles non-interlaced files only, hence the test of the last IHDR byte.
Bytes PngRawRows(const Bytes& file) {
    const std::vector<PngChunk> chunks = PngChunks(file);
    if (chunks.empty() || chunks[0].type != "IHDR" || chunks[0].data.size() != 13 || chunks[0].data[12] != 0) {
        return {};
    }
    const Bytes& ihdr = chunks[0].data;
    const std::uint32_t width = std::uint32_t{ihdr[0]} << 24 | std::uint32_t{ihdr[1]} << 16 | ihdr[2] << 8 | ihdr[3];
    const std::uint32_t height = std::uint32_t{ihdr[4]} << 24 | std::uint32_t{ihdr[5]} << 16 | ihdr[6] << 8 | ihdr[7];
    const int depth = ihdr[8];
    const int samples_per_pixel = ihdr[9] == 0 ? 1 : ihdr[9] == 2 ? 3 : ihdr[9] == 3 ? 1 : ihdr[9] == 4 ? 2 : 4;
    const std::size_t bits_per_pixel = static_cast<std::size_t>(depth) * samples_per_pixel;
    // Rows are padded to whole bytes: 3 pixels of 4 bits are 12 bits, so 2 bytes.
    const std::size_t row_bytes = (bits_per_pixel * width + 7) / 8;
    const std::size_t step = std::max<std::size_t>(1, bits_per_pixel / 8);  // filters compare whole pixels
    Bytes stream;
    // The IDAT chunks hold one zlib stream between them, cut at arbitrary points, so they must be
    // joined before inflating.
    for (const PngChunk& chunk : chunks) {
        if (chunk.type == "IDAT") {
            stream.insert(stream.end(), chunk.data.begin(), chunk.data.end());
        }
    }
    Bytes filtered((row_bytes + 1) * height);
    uLongf length = static_cast<uLongf>(filtered.size());
    if (uncompress(filtered.data(), &length, stream.data(), static_cast<uLong>(stream.size())) != Z_OK ||
        length != filtered.size()) {
        return {};
    }
    Bytes rows(row_bytes * height);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t filter = filtered[y * (row_bytes + 1)];
        for (std::size_t i = 0; i < row_bytes; ++i) {
            const int raw = filtered[y * (row_bytes + 1) + 1 + i];
            // Neighbours come from the rows already restored, not from the filtered bytes, so rows
            // and bytes must be worked through in order. Those outside the image count as 0.
            const int left = i >= step ? rows[y * row_bytes + i - step] : 0;
            const int up = y > 0 ? rows[(y - 1) * row_bytes + i] : 0;
            const int up_left = y > 0 && i >= step ? rows[(y - 1) * row_bytes + i - step] : 0;
            int predicted = 0;
            switch (filter) {
                case 0:
                    break;
                case 1:
                    predicted = left;
                    break;
                case 2:
                    predicted = up;
                    break;
                case 3:
                    predicted = (left + up) / 2;
                    break;
                case 4: {
                    // The Paeth predictor: with left 10, up 20 and up_left 12, p is 18 and the
                    // distances are 8, 2 and 6, so up is taken. Ties go to left, then up.
                    const int p = left + up - up_left;
                    const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - up_left);
                    predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : up_left;
                    break;
                }
                default:
                    return {};
            }
            // The sum wraps modulo 256, as the filters require: 250 + 10 gives 4.
            rows[y * row_bytes + i] = static_cast<std::uint8_t>(raw + predicted);
        }
    }
    return rows;
}

// Takes packed rows of equal length without filter bytes, unlike what RawRows gives; height must
// not be 0, as the row length is found by dividing by it.
Bytes LibpngWritten(const Bytes& packed, int width, int height, int bits, int colour_type, int level, int strategy) {
    Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so a failure in any later call ends in this
    // branch.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng failed";
        return {};
    }
    png_set_write_fn(
        png, &file,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* out = static_cast<Bytes*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bits, colour_type,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256] = {};
    // An indexed image must have its palette before the image data. The entries are all black,
    // since only the indices matter to the packed rows.
    if (colour_type == kIndexed) {
        png_set_PLTE(png, info, colours, 1 << bits);
    }
    // Allowing all filters lets libpng choose one per row, so the output can exercise each case of
    // the unfiltering above.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_compression_level(png, level);
    png_set_compression_mem_level(png, 8);
    png_set_compression_window_bits(png, 15);
    png_set_compression_strategy(png, strategy);
    png_write_info(png, info);
    const std::size_t row_bytes = packed.size() / static_cast<std::size_t>(height);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, const_cast<png_bytep>(packed.data() + row_bytes * static_cast<std::size_t>(y)));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

}  // namespace brevane::test
