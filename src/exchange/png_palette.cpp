#include "exchange/png_palette.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>

#include "exchange/png_row_filter.h"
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
        if (picture.channels > 1 || bits == 8) {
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

// Whether libpng takes the picture's header (its sizes within libpng's
// limits, say), or false with its words. No local here has a destructor
// that libpng's error jump could skip.
bool HeaderTaken(const PalettePicture& picture, int bits, PngWritten& written) {
    png_structp png = nullptr;
    png_infop info = nullptr;
    if (!CreatePngWriter(written, png, info)) {
        written.message = "no memory for the picture";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), bits,
                 ColourType(picture), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_destroy_write_struct(&png, &info);
    return true;
}

// libpng's own choice of filter for each row, as the optimisers take it, for
// a picture that libpng takes.
Expected<Bytes, std::string> FilteredRows(const PalettePicture& picture, int bits, const Bytes& unfiltered) {
    auto header = std::make_unique<PngWritten>();
    if (!HeaderTaken(picture, bits, *header)) {
        return Unexpected("the picture cannot be made: " + header->message);
    }
    try {
        return AdaptivelyFiltered(unfiltered, RowBytes(picture, bits),
                                  bits < 8 ? 1 : static_cast<std::size_t>(picture.channels), picture.width == 1);
    } catch (const std::bad_alloc&) {
        return Unexpected(std::string("no memory for the picture"));
    }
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
// for a map, so that the others can stop as soon as they are larger.
constexpr Trial kTrials[] = {
    {false, Z_DEFAULT_STRATEGY}, {false, Z_FILTERED}, {false, Z_HUFFMAN_ONLY},    {false, Z_RLE},
    {true, Z_HUFFMAN_ONLY},      {true, Z_RLE},       {true, Z_DEFAULT_STRATEGY}, {true, Z_FILTERED},
};
constexpr std::size_t kTrialCount = sizeof(kTrials) / sizeof(kTrials[0]);
// Three cost some ten times the rest, or come out larger nearly always, and
// are made only where a cheaper look says they can win: the filtered
// strategy on the rows unfiltered, and both full strategies on the filtered
// rows (mostly zeros on a map, where zlib's level 9 walks long chains of
// short matches). The looks are whole files at level 6, some three to
// twenty times quicker: the default and the filtered strategy on the rows
// unfiltered, the default one on the filtered rows.
constexpr std::size_t kUnfilteredFiltered = 1;
constexpr std::size_t kCostly[] = {6, 7};
constexpr std::size_t kLookCount = 3;
constexpr std::size_t kDefaultLook = kTrialCount, kFilteredStrategyLook = kTrialCount + 1,
                      kFilteredLook = kTrialCount + 2;

// The filtered strategy at level 9 came out within 0.2 % of the default
// one's size there times the two strategies' ratio at level 6, on 600
// sample maps and thumbnails and the 11 maps of the tool timings: it is
// tried where that, less this share (in percent), is below the smallest
// file. It won on none of them.
constexpr std::size_t kStrategyChance = 95;
// The filtered rows at level 9 are tried where the look at them at level 6
// comes within this share (in percent) of the smallest file, and where that
// look times what level 9 gains over level 6 on a sample of the filtered
// rows (kSampleBands bands of rows, an eighth in all), less the other
// share, is below it. Level 9 made the filtered rows 0.5 to 9 % smaller
// than level 6 did (a map of units on water alone 30 %), and came within
// 3.5 % of the sample's estimate on the same 611 pictures; at these shares
// none came out larger than with every trial made.
constexpr std::size_t kFilteringChance = 110;
constexpr std::size_t kEstimateChance = 94;
constexpr int kSampleBands = 4;
// Sizes below this weigh their shares in 64 bits.
constexpr std::uint64_t kWeighedSizes = std::uint64_t{1} << 24;

struct TrialResult {
    Bytes stream;
    bool done = false;    // the whole stream, no larger than the smallest finished before
    bool failed = false;  // no memory
};

// Deflates rows into result, giving up once the stream is larger than
// limit; where it ends no larger than smallest, smallest becomes its size.
void Deflate(const Bytes& rows, int level, int strategy, const std::atomic<std::size_t>& limit,
             std::atomic<std::size_t>& smallest, TrialResult& result) {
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
            if (result.stream.size() > limit.load(std::memory_order_relaxed)) {
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        result.failed = true;
    }
    deflateEnd(&z);
    result.done = status == Z_STREAM_END && result.stream.size() <= limit.load(std::memory_order_relaxed);
    if (!result.done) {
        result.stream = Bytes();
        return;
    }
    std::size_t known = smallest.load(std::memory_order_relaxed);
    while (result.stream.size() < known && !smallest.compare_exchange_weak(known, result.stream.size())) {
    }
}

// No stream of the Huffman-only strategy is shorter than this. It codes
// every byte as a literal, with no matches, and a literal takes at least one
// bit in every kind of deflate block: eight in a stored block, eight or nine
// in a block of the fixed codes, and at least one in a block of its own
// codes, whose code also holds the end of the block, so that no code in it
// is empty.
// Around those bits are zlib's two header bytes and four of Adler-32.
std::size_t HuffmanOnlyFloor(const Bytes& rows) { return 2 + (rows.size() + 7) / 8 + 4; }

// kSampleBands bands of rows spread over the picture, an eighth of its rows
// in all (at least a row a band).
Bytes SampleRows(const Bytes& rows, int height) {
    const std::size_t row_bytes = rows.size() / static_cast<std::size_t>(height);
    const std::size_t band = std::max<std::size_t>(static_cast<std::size_t>(height) / (8 * kSampleBands), 1);
    Bytes sample;
    for (int b = 0; b < kSampleBands; ++b) {
        const std::size_t first = static_cast<std::size_t>(height) * static_cast<std::size_t>(2 * b + 1) /
                                  (2 * static_cast<std::size_t>(kSampleBands));
        const std::size_t end = std::min(first + band, static_cast<std::size_t>(height));
        sample.insert(sample.end(), rows.begin() + static_cast<long>(first * row_bytes),
                      rows.begin() + static_cast<long>(end * row_bytes));
    }
    return sample;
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

constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();

// The trials of one picture and what they found: the trials as
// results[0 .. kTrialCount - 1], then the looks. The first trial and the
// looks go to their ends, whatever else is known: the estimates need their
// sizes, and the same sizes however the trials are run.
struct PaletteTrials {
    PaletteTrials(const PalettePicture& of, int bits_per_index, const PngTrialRunner& runner)
        : picture(of), bits(bits_per_index), run(runner), unfiltered(UnfilteredRows(of, bits_per_index)) {}

    const PalettePicture& picture;
    int bits;
    const PngTrialRunner& run;
    Bytes unfiltered;
    // The filtered rows, or why libpng or zlib made none: made by a trial on
    // whatever thread runs it, and read back once every trial is done.
    Expected<Bytes, std::string> filtering;
    std::atomic<std::size_t> smallest{kAll};
    const std::atomic<std::size_t> to_the_end{kAll};
    std::vector<TrialResult> results = std::vector<TrialResult>(kTrialCount + kLookCount);

    void Try(std::size_t t, const Bytes& rows) {
        if (kTrials[t].strategy == Z_HUFFMAN_ONLY &&
            smallest.load(std::memory_order_relaxed) < HuffmanOnlyFloor(rows)) {
            return;  // larger than a file already made, whatever it comes to
        }
        Deflate(rows, 9, kTrials[t].strategy, t == 0 ? to_the_end : smallest, smallest, results[t]);
    }
    void Look(std::size_t n, int strategy, const Bytes& rows) {
        Deflate(rows, 6, strategy, to_the_end, smallest, results[n]);
    }
    void RunAll(std::size_t count, const std::function<void(std::size_t)>& work) const {
        if (run) {
            run(count, work);
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                work(i);
            }
        }
    }
    bool OutOfMemory() const {
        return std::any_of(results.begin(), results.end(), [](const TrialResult& result) { return result.failed; });
    }

    // First in four parts of about the same cost: the default trial of the
    // rows unfiltered; the quick trials and the default look of the rows
    // unfiltered; their filtered-strategy look; and the filtering with the
    // filtered rows' look and their quick trials.
    void RunFirst() {
        const std::function<void(std::size_t)> first = [this](std::size_t part) {
            if (part == 0) {
                Try(0, unfiltered);
            } else if (part == 1) {
                Look(kDefaultLook, Z_DEFAULT_STRATEGY, unfiltered);
                Try(2, unfiltered);
                Try(3, unfiltered);
            } else if (part == 2) {
                Look(kFilteredStrategyLook, Z_FILTERED, unfiltered);
            } else {
                filtering = FilteredRows(picture, bits, unfiltered);
                if (!filtering) {
                    return;
                }
                Look(kFilteredLook, Z_DEFAULT_STRATEGY, *filtering);
                Try(5, *filtering);
                Try(4, *filtering);
            }
        };
        RunAll(4, first);
    }

    // The costly trials that the looks give a chance, against the smallest
    // file so far: every trial that could be smaller has finished. The
    // shares are weighed in whole numbers, the same on every machine; sizes
    // too large for that give every trial its chance. Empty with no memory
    // for the sample of the filtered rows.
    Expected<std::vector<std::size_t>, std::string> CostlyWorthMaking() {
        const std::uint64_t best_so_far = smallest.load();
        const std::uint64_t default_trial = results[0].stream.size();
        const std::uint64_t default_look = results[kDefaultLook].stream.size();
        const std::uint64_t strategy_look = results[kFilteredStrategyLook].stream.size();
        const std::uint64_t filtered_look = results[kFilteredLook].stream.size();
        const auto weighed = [](std::initializer_list<std::uint64_t> sizes) {
            return std::all_of(sizes.begin(), sizes.end(), [](std::uint64_t size) { return size < kWeighedSizes; });
        };
        std::vector<std::size_t> costly;
        // The filtered strategy's estimate: the default one's size times the
        // strategies' ratio at level 6.
        if (!weighed({best_so_far, default_trial, default_look, strategy_look}) ||
            default_trial * strategy_look * kStrategyChance < best_so_far * default_look * 100) {
            costly.push_back(kUnfilteredFiltered);
        }
        // The filtered rows' estimate, from a sample of them at both levels,
        // made only where the look at them comes near enough to need it.
        if (!weighed({best_so_far, filtered_look}) || filtered_look * 100 <= best_so_far * kFilteringChance) {
            const Bytes sample = SampleRows(*filtering, picture.height);
            TrialResult sample_at[2];
            const std::function<void(std::size_t)> sample_trial = [&](std::size_t i) {
                std::atomic<std::size_t> unused{kAll};
                Deflate(sample, i == 0 ? 9 : 6, Z_DEFAULT_STRATEGY, to_the_end, unused, sample_at[i]);
            };
            RunAll(2, sample_trial);
            if (sample_at[0].failed || sample_at[1].failed) {
                return Unexpected(std::string("the picture cannot be made: out of memory"));
            }
            const std::uint64_t at_9 = sample_at[0].stream.size(), at_6 = sample_at[1].stream.size();
            if (!weighed({best_so_far, filtered_look, at_9, at_6}) ||
                filtered_look * at_9 * kEstimateChance < best_so_far * at_6 * 100) {
                costly.insert(costly.end(), std::begin(kCostly), std::end(kCostly));
            }
        }
        return costly;
    }

    void RunCostly(const std::vector<std::size_t>& costly) {
        const std::function<void(std::size_t)> then = [&](std::size_t i) {
            Try(costly[i], kTrials[costly[i]].filtered ? *filtering : unfiltered);
        };
        RunAll(costly.size(), then);
    }

    // The stream of the smallest trial, the first of those of its size.
    Expected<const Bytes*, std::string> Smallest() const {
        const TrialResult* best = nullptr;
        for (const TrialResult& result : results) {
            if (result.done && (best == nullptr || result.stream.size() < best->stream.size())) {
                best = &result;
            }
        }
        if (best == nullptr) {
            return Unexpected(std::string("the picture cannot be made: zlib gave no image data"));
        }
        return &best->stream;
    }
};

// The PNG file of picture whose image data is stream.
Bytes PngFileOf(const PalettePicture& picture, int bits, const Bytes& stream) {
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
    AppendChunk(out, "IDAT", stream.data(), stream.size());
    AppendChunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace

Expected<std::vector<std::uint8_t>, std::string> EncodePalettePng(const PalettePicture& picture,
                                                                  const PngTrialRunner& run) {
    const int bits = picture.channels == 1 ? BitsPerIndex(picture.colours.size() / 3) : 8;
    if ((RowBytes(picture, bits) + 1) * static_cast<std::size_t>(picture.height) > std::numeric_limits<uInt>::max()) {
        return Unexpected(std::string("the picture cannot be made: it is too large"));
    }
    PaletteTrials trials(picture, bits, run);
    trials.RunFirst();
    if (!trials.filtering) {
        return Unexpected(std::move(trials.filtering).error());
    }
    if (trials.OutOfMemory()) {
        return Unexpected(std::string("the picture cannot be made: out of memory"));
    }
    const Expected<std::vector<std::size_t>, std::string> costly = trials.CostlyWorthMaking();
    if (!costly) {
        return Unexpected(costly.error());
    }
    trials.RunCostly(*costly);
    if (trials.OutOfMemory()) {
        return Unexpected(std::string("the picture cannot be made: out of memory"));
    }
    const Expected<const Bytes*, std::string> best = trials.Smallest();
    if (!best) {
        return Unexpected(best.error());
    }
    return PngFileOf(picture, bits, **best);
}

}  // namespace brevane
