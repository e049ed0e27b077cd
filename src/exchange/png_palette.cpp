#include "exchange/png_palette.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <limits>
#include <memory>
#include <string>

#include "exchange/format_error.h"
#include "exchange/png_writer.h"

namespace brevane {

namespace {

using Bytes = std::vector<std::uint8_t>;

int BitsPerIndex(std::size_t colours) { return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8; }

std::size_t RowBytes(const PalettePicture& picture, int bits) {
    return (static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.channels) *
                static_cast<std::size_t>(bits) +
            7) /
           8;
}

int ColourType(const PalettePicture& picture) {
    return picture.channels == 1   ? PNG_COLOR_TYPE_PALETTE
           : picture.channels == 3 ? PNG_COLOR_TYPE_RGB
                                   : PNG_COLOR_TYPE_RGB_ALPHA;
}

// The rows as the image data holds them unfiltered: filter type 0, then the
// indices packed from the high bits down.
Bytes UnfilteredRows(const PalettePicture& picture, int bits) {
    const std::size_t row_bytes = RowBytes(picture, bits);
    Bytes rows((row_bytes + 1) * static_cast<std::size_t>(picture.height), 0);
    const int per_byte = 8 / bits;
    for (int y = 0; y < picture.height; ++y) {
        std::uint8_t* row = rows.data() + (row_bytes + 1) * static_cast<std::size_t>(y) + 1;
        if (picture.channels > 1) {
            std::copy_n(picture.indices.data() + row_bytes * static_cast<std::size_t>(y), row_bytes, row);
            continue;
        }
        const std::uint8_t* from =
            picture.indices.data() + static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(y);
        for (int x = 0; x < picture.width; ++x) {
            const int shift = 8 - bits * (x % per_byte + 1);
            row[x / per_byte] = static_cast<std::uint8_t>(row[x / per_byte] | from[x] << shift);
        }
    }
    return rows;
}

// libpng's own choice of filter for each row, as the optimisers take it: the
// picture written with every filter allowed and no compression, its image
// data inflated back.
using FilterPass = PngWritten;

// The file of the pass, or false with its message. No local here has a
// destructor that libpng's error jump could skip.
bool WriteFilterPass(const PalettePicture& picture, int bits, const Bytes& unfiltered, FilterPass& pass) {
    png_structp png = nullptr;
    png_infop info = nullptr;
    if (!CreatePngWriter(pass, png, info)) {
        pass.message = "no memory for the picture";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), bits,
                 ColourType(picture), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The filters see the packed rows, as they would of any file: the palette
    // itself plays no part in them.
    png_color colours[256] = {};
    if (picture.channels == 1) {
        png_set_PLTE(png, info, colours, 1 << bits);
    }
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_compression_level(png, Z_NO_COMPRESSION);
    png_write_info(png, info);
    const std::size_t row_bytes = RowBytes(picture, bits);
    for (int y = 0; y < picture.height; ++y) {
        png_write_row(png,
                      const_cast<png_bytep>(unfiltered.data() + (row_bytes + 1) * static_cast<std::size_t>(y) + 1));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::uint32_t Big32At(const Bytes& file, std::size_t at) {
    return std::uint32_t{file[at]} << 24 | std::uint32_t{file[at + 1]} << 16 | std::uint32_t{file[at + 2]} << 8 |
           file[at + 3];
}

Bytes FilteredRows(const PalettePicture& picture, int bits, const Bytes& unfiltered) {
    auto pass = std::make_unique<FilterPass>();
    if (!WriteFilterPass(picture, bits, unfiltered, *pass)) {
        throw FormatError("the picture cannot be made: " + pass->message);
    }
    // The image data of every IDAT chunk, in order: one zlib stream.
    Bytes stream;
    for (std::size_t at = 8; at + 12 <= pass->file.size();) {
        const std::size_t length = Big32At(pass->file, at);
        if (std::string(pass->file.begin() + static_cast<long>(at) + 4,
                        pass->file.begin() + static_cast<long>(at) + 8) == "IDAT") {
            stream.insert(stream.end(), pass->file.begin() + static_cast<long>(at) + 8,
                          pass->file.begin() + static_cast<long>(at + 8 + length));
        }
        at += 12 + length;
    }
    Bytes rows(unfiltered.size());
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        throw FormatError("no memory for the picture");
    }
    z.next_in = stream.data();
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = rows.data();
    z.avail_out = static_cast<uInt>(rows.size());
    const int result = inflate(&z, Z_FINISH);
    const bool whole = result == Z_STREAM_END && z.avail_out == 0;
    inflateEnd(&z);
    if (!whole) {
        throw FormatError("the picture cannot be made: its filtered rows did not come back");
    }
    return rows;
}

// The window the optimisers give zlib: the smallest that holds all the rows.
int WindowBits(std::size_t bytes) {
    int bits = 15;
    while (bits > 9 && (std::size_t{1} << (bits - 1)) >= bytes) {
        --bits;
    }
    return bits;
}

struct Trial {
    bool filtered;
    int strategy;
};

// In the order the optimisers try them; the first is most often the smallest
// for a map, so that the others can stop as soon as they are larger. The
// last two are the costly ones: on filtered rows of a map, which are mostly
// zeros, zlib's level 9 walks long chains of short matches, some ten times
// as long as on the rows unfiltered.
constexpr Trial kTrials[] = {
    {false, Z_DEFAULT_STRATEGY}, {false, Z_FILTERED}, {false, Z_HUFFMAN_ONLY},    {false, Z_RLE},
    {true, Z_HUFFMAN_ONLY},      {true, Z_RLE},       {true, Z_DEFAULT_STRATEGY}, {true, Z_FILTERED},
};
constexpr std::size_t kTrialCount = sizeof(kTrials) / sizeof(kTrials[0]);
constexpr std::size_t kCostlyTrials = 2;

// Those two are tried only where filtering has a chance: where the filtered
// rows at level 6, some twenty times quicker there, come within this share
// (in percent) of the smallest file of the other trials. Level 9 made the
// filtered rows of maps of every kind 0.5 to 7 % smaller than level 6 did
// (a map of units on water alone 30 %, far larger than the unfiltered rows
// either way); at this share, none of 200 sample maps came out larger than
// with every trial made.
constexpr std::size_t kFilteringChance = 110;

struct TrialResult {
    Bytes stream;
    bool done = false;    // the whole stream, no larger than the smallest finished before
    bool failed = false;  // no memory
};

// Deflates rows into result, giving up once the stream is larger than the
// smallest that any trial has finished with.
void Deflate(const Bytes& rows, int level, int strategy, std::atomic<std::size_t>& smallest, TrialResult& result) {
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, WindowBits(rows.size()), 8, strategy) != Z_OK) {
        result.failed = true;
        return;
    }
    z.next_in = const_cast<Bytef*>(rows.data());
    z.avail_in = static_cast<uInt>(rows.size());
    constexpr std::size_t kPiece = 4096;
    int status = Z_OK;
    try {
        while (status == Z_OK) {
            const std::size_t had = result.stream.size();
            result.stream.resize(had + kPiece);
            z.next_out = result.stream.data() + had;
            z.avail_out = kPiece;
            status = deflate(&z, Z_FINISH);
            result.stream.resize(had + kPiece - z.avail_out);
            if (result.stream.size() > smallest.load(std::memory_order_relaxed)) {
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        result.failed = true;
    }
    deflateEnd(&z);
    result.done = status == Z_STREAM_END && result.stream.size() <= smallest.load(std::memory_order_relaxed);
    if (!result.done) {
        result.stream = Bytes();
        return;
    }
    std::size_t known = smallest.load(std::memory_order_relaxed);
    while (result.stream.size() < known && !smallest.compare_exchange_weak(known, result.stream.size())) {
    }
}

void AppendBig32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void AppendChunk(Bytes& out, const char* type, const std::uint8_t* data, std::size_t length) {
    AppendBig32(out, static_cast<std::uint32_t>(length));
    const std::size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + length);
    const uLong crc = crc32(crc32(0L, nullptr, 0), out.data() + at, static_cast<uInt>(length + 4));
    AppendBig32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> EncodePalettePng(const PalettePicture& picture, const PngTrialRunner& run) {
    const int bits = picture.channels == 1 ? BitsPerIndex(picture.colours.size() / 3) : 8;
    if ((RowBytes(picture, bits) + 1) * static_cast<std::size_t>(picture.height) > std::numeric_limits<uInt>::max()) {
        throw FormatError("the picture cannot be made: it is too large");
    }
    const Bytes unfiltered = UnfilteredRows(picture, bits);
    Bytes filtered;
    std::string filter_problem;
    std::atomic<std::size_t> smallest{std::numeric_limits<std::size_t>::max()};
    // The trials as results[0 .. kTrialCount - 1], then the two looks at level 6.
    std::vector<TrialResult> results(kTrialCount + 2);
    // Each look goes to its end, whatever else is known.
    std::atomic<std::size_t> look_limits[2] = {std::numeric_limits<std::size_t>::max(),
                                               std::numeric_limits<std::size_t>::max()};
    const auto trial = [&](std::size_t t, const Bytes& rows) {
        Deflate(rows, 9, kTrials[t].strategy, smallest, results[t]);
    };
    const auto look = [&](std::size_t n, const Bytes& rows) {
        Deflate(rows, 6, Z_DEFAULT_STRATEGY, look_limits[n], results[kTrialCount + n]);
    };
    // First in four parts of about the same cost: the two level-9 trials of
    // the rows unfiltered, their quick trials and look, and the filtering
    // with the filtered rows' quick trials and look.
    const std::function<void(std::size_t)> first = [&](std::size_t part) {
        if (part < 2) {
            trial(part, unfiltered);
        } else if (part == 2) {
            trial(2, unfiltered);
            trial(3, unfiltered);
            look(0, unfiltered);
        } else {
            try {
                filtered = FilteredRows(picture, bits, unfiltered);
            } catch (const FormatError& error) {
                filter_problem = error.what();
                return;
            }
            look(1, filtered);
            trial(5, filtered);
            trial(4, filtered);
        }
    };
    // Then the costly trials, where the looks give filtering a chance.
    const std::function<void(std::size_t)> costly = [&](std::size_t i) {
        trial(kTrialCount - kCostlyTrials + i, filtered);
    };
    const auto run_all = [&run](std::size_t count, const std::function<void(std::size_t)>& work) {
        if (run) {
            run(count, work);
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                work(i);
            }
        }
    };
    run_all(4, first);
    if (!filter_problem.empty()) {
        throw FormatError(filter_problem);
    }
    const TrialResult& unfiltered_look = results[kTrialCount];
    const TrialResult& filtered_look = results[kTrialCount + 1];
    if (unfiltered_look.done && filtered_look.done) {
        std::size_t known = smallest.load();
        const std::size_t seen = std::min(unfiltered_look.stream.size(), filtered_look.stream.size());
        while (seen < known && !smallest.compare_exchange_weak(known, seen)) {
        }
        if (filtered_look.stream.size() * 100 <= smallest.load() * kFilteringChance) {
            run_all(kCostlyTrials, costly);
        }
    }
    const TrialResult* best = nullptr;
    for (const TrialResult& result : results) {
        if (result.failed) {
            throw FormatError("the picture cannot be made: out of memory");
        }
        if (result.done && (best == nullptr || result.stream.size() < best->stream.size())) {
            best = &result;
        }
    }
    if (best == nullptr) {
        throw FormatError("the picture cannot be made: zlib gave no image data");
    }
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    AppendBig32(header, static_cast<std::uint32_t>(picture.width));
    AppendBig32(header, static_cast<std::uint32_t>(picture.height));
    // The colour type, then deflate, filtering by rows and no interlacing.
    header.insert(header.end(),
                  {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(ColourType(picture)), 0, 0, 0});
    AppendChunk(out, "IHDR", header.data(), header.size());
    if (picture.channels == 1) {
        AppendChunk(out, "PLTE", picture.colours.data(), picture.colours.size());
    }
    if (!picture.alphas.empty()) {
        AppendChunk(out, "tRNS", picture.alphas.data(), picture.alphas.size());
    }
    AppendChunk(out, "IDAT", best->stream.data(), best->stream.size());
    AppendChunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace brevane
