#include "exchange/png_file.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <string>

#include "exchange/png_error.h"
#include "exchange/png_palette.h"
#include "exchange/png_writer.h"

namespace brevane {

// Where a decoder reads its file: outside the unnamed namespace, as PngRows
// holds one (a member of a type of that namespace would give PngRows no
// linkage of its own in a unity build).
struct PngReadSource {
    const std::vector<std::uint8_t>* file;
    std::size_t position;
};

namespace {

// An interlaced picture comes whole or not at all; up to this size it is
// decoded whole, larger ones must be saved without interlacing.
constexpr std::uint64_t kMostInterlacedBytes = std::uint64_t{1} << 24;

// No chunk the decoder keeps (a palette, a transparency) is nearly this large.
constexpr png_alloc_size_t kMostChunkBytes = png_alloc_size_t{1} << 20;

// libpng reports errors by calling this, which must not return.
void OnError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = PngErrorWords(message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void Take(png_structp png, png_bytep data, png_size_t length) {
    auto* source = static_cast<PngReadSource*>(png_get_io_ptr(png));
    if (length > source->file->size() - source->position) {
        png_error(png, "the file ends before the picture does");
    }
    std::memcpy(data, source->file->data() + source->position, length);
    source->position += length;
}

}  // namespace

Expected<std::vector<std::uint8_t>, std::string> EncodePng(const PngPicture& picture) {
    auto written = std::make_unique<PngWritten>();
    auto rows = std::make_unique<std::vector<std::uint8_t>>();
    const std::size_t bytes_per_sample = picture.depth == 16 ? 2 : 1;
    const std::size_t row_bytes =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.channels) * bytes_per_sample;
    rows->resize(row_bytes * static_cast<std::size_t>(picture.height));
    for (std::size_t i = 0; i < picture.samples.size() && i * bytes_per_sample < rows->size(); ++i) {
        if (bytes_per_sample == 2) {
            (*rows)[2 * i] = static_cast<std::uint8_t>(picture.samples[i] >> 8);  // PNG is big-endian
            (*rows)[2 * i + 1] = static_cast<std::uint8_t>(picture.samples[i]);
        } else {
            (*rows)[i] = static_cast<std::uint8_t>(picture.samples[i]);
        }
    }
    png_structp png = nullptr;
    png_infop info = nullptr;
    if (!CreatePngWriter(*written, png, info)) {
        return Unexpected(std::string("no memory for the picture"));
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return Unexpected("the picture cannot be made: " + written->message);
    }
    const int colour = picture.channels == 1   ? PNG_COLOR_TYPE_GRAY
                       : picture.channels == 3 ? PNG_COLOR_TYPE_RGB
                                               : PNG_COLOR_TYPE_RGB_ALPHA;
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
                 picture.depth, colour, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        png_write_row(png, rows->data() + row_bytes * static_cast<std::size_t>(y));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::move(written->file);
}

namespace {

// The palette of pixels in the order each colour first appears, and each
// pixel's index into it; empty when there are more than 256 colours.
struct Indexed {
    std::vector<std::uint32_t> colours;
    std::vector<std::uint8_t> indices;
};

Indexed IndexColours(std::size_t count, int channels, const std::uint8_t* pixels) {
    constexpr int kSlotBits = 10;
    constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    struct Slot {
        std::uint32_t colour = 0;
        int index = -1;  // into indexed.colours; -1 for a slot not taken
    };
    std::vector<Slot> slots(kSlots);
    Indexed indexed;
    indexed.indices.resize(count);
    std::uint32_t last = 0;
    std::uint8_t last_index = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = pixels + i * static_cast<std::size_t>(channels);
        const std::uint32_t colour = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                     std::uint32_t{channels == 4 ? p[3] : std::uint8_t{255}} << 24;
        // A map's cells are runs of one colour: most pixels repeat the last.
        if (i == 0 || colour != last) {
            // Open addressing in a table four times the palette's most.
            std::size_t slot = (colour * std::uint32_t{2654435761u}) >> (32 - kSlotBits);
            while (slots[slot].index >= 0 && slots[slot].colour != colour) {
                slot = (slot + 1) & (kSlots - 1);
            }
            if (slots[slot].index < 0) {
                if (indexed.colours.size() == 256) {
                    return {};
                }
                slots[slot] = {colour, static_cast<int>(indexed.colours.size())};
                indexed.colours.push_back(colour);
            }
            last = colour;
            last_index = static_cast<std::uint8_t>(slots[slot].index);
        }
        indexed.indices[i] = last_index;
    }
    return indexed;
}

}  // namespace

Expected<std::vector<std::uint8_t>, std::string> EncodePixelsPng(int width, int height, int channels,
                                                                 const std::uint8_t* pixels,
                                                                 const PngTrialRunner& run) {
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    Indexed indexed = IndexColours(count, channels, pixels);
    if (!indexed.colours.empty()) {
        PalettePicture picture{width, height, {}, {}, std::move(indexed.indices)};
        for (const std::uint32_t colour : indexed.colours) {
            picture.colours.insert(picture.colours.end(),
                                   {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
                                    static_cast<std::uint8_t>(colour >> 16)});
            picture.alphas.push_back(static_cast<std::uint8_t>(colour >> 24));
        }
        // tRNS holds the alphas up to the last one that is not opaque; RGBA
        // pixels keep one entry even when all are opaque, so that the picture
        // still says it can hold transparency (a sprite with no gaps), unlike a
        // flattened picture of neither alpha channel nor tRNS.
        while (picture.alphas.size() > (channels == 4 ? 1u : 0u) && picture.alphas.back() == 255) {
            picture.alphas.pop_back();
        }
        return EncodePalettePng(picture, run);
    }
    // More colours than a palette holds: the pixels as they are, tried the same way.
    PalettePicture picture{
        width,   height, {}, {}, std::vector<std::uint8_t>(pixels, pixels + count * static_cast<std::size_t>(channels)),
        channels};
    return EncodePalettePng(picture, run);
}

struct PngRows::State {
    ~State() {
        if (png != nullptr) {
            png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
        }
    }
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string message;
    PngReadSource source{nullptr, 0};
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    PngRead kind = PngRead::rgba8;
    int colour = 0;
    int depth = 0;
    bool trns = false;        // a transparency chunk
    bool plain_grey = false;  // PngRead::grey of a grey picture without tRNS: its rows as they are
    int next = 0;
    std::size_t row_bytes = 0;
    bool interlaced = false;
    std::vector<std::uint8_t> row;
    std::vector<std::uint8_t> grey;   // the row of grey values made from an RGBA row (PngRead::grey)
    std::vector<std::uint8_t> whole;  // an interlaced picture, decoded at the first row
    std::vector<png_bytep> whole_rows;
};

namespace {

// The steps that call libpng, each with its own return point for libpng's
// error jump and no local that the jump could skip the destruction of.
bool ReadHeader(PngRows::State& s) {
    if (setjmp(png_jmpbuf(s.png))) {
        return false;
    }
    png_set_read_fn(s.png, &s.source, Take);
    // Every chunk but the header, palette, transparency and pixel data is
    // skipped as it is read, in small pieces: a text chunk that claims 2 GiB
    // costs nothing.
    png_set_keep_unknown_chunks(s.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_malloc_max(s.png, kMostChunkBytes);
    png_set_user_limits(s.png, 0x7FFFFFFF, 0x7FFFFFFF);  // the limits of PngLimits are the ones that count
    png_read_info(s.png, s.info);
    s.width = png_get_image_width(s.png, s.info);
    s.height = png_get_image_height(s.png, s.info);
    s.colour = png_get_color_type(s.png, s.info);
    s.depth = png_get_bit_depth(s.png, s.info);
    s.trns = png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0;
    return true;
}

bool Prepare(PngRows::State& s, PngRead kind) {
    if (setjmp(png_jmpbuf(s.png))) {
        return false;
    }
    // Grey without transparency is grey as it is stored (fewer bits than 8
    // widened), what export writes, at no cost of checking. Everything else
    // comes as RGBA (palette, grey of few bits and tRNS expanded, no alpha
    // opaque): rgba8 at 8 bits, grey at the picture's own depth, to be
    // checked pixel by pixel.
    png_set_expand(s.png);
    if (!s.plain_grey) {
        if (kind == PngRead::rgba8) {
            png_set_strip_16(s.png);
        }
        png_set_gray_to_rgb(s.png);
        png_set_add_alpha(s.png, kind == PngRead::grey && s.depth == 16 ? 0xFFFF : 0xFF, PNG_FILLER_AFTER);
    }
    s.interlaced = png_set_interlace_handling(s.png) > 1;
    png_read_update_info(s.png, s.info);
    s.row_bytes = png_get_rowbytes(s.png, s.info);
    return true;
}

bool ReadRow(PngRows::State& s, png_bytep row) {
    if (setjmp(png_jmpbuf(s.png))) {
        return false;
    }
    png_read_row(s.png, row, nullptr);
    return true;
}

bool ReadWhole(PngRows::State& s) {
    if (setjmp(png_jmpbuf(s.png))) {
        return false;
    }
    png_read_image(s.png, s.whole_rows.data());
    return true;
}

// The picture's type as the header gives it, as a refusal names it.
std::string PictureType(int colour, int depth) {
    const std::string bits = std::to_string(depth) + "-bit ";
    switch (colour) {
        case PNG_COLOR_TYPE_GRAY:
            return bits + "grey";
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return bits + "grey with an alpha channel";
        case PNG_COLOR_TYPE_RGB:
            return bits + "RGB";
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return bits + "RGB with an alpha channel";
        default:
            return bits + "palette picture";
    }
}

// The grey values of an RGBA row of s (PngRead::grey) into s.grey; or, at
// the first pixel that is not opaque or not grey, what the picture is and
// what would make it do.
Expected<const std::uint8_t*, std::string> GreyRow(PngRows::State& s, const std::uint8_t* rgba, int y) {
    const bool wide = s.depth == 16;
    const std::size_t size = wide ? 2 : 1;
    const auto sample = [&](std::size_t i) {
        return wide ? static_cast<unsigned>(rgba[2 * i] << 8 | rgba[2 * i + 1]) : static_cast<unsigned>(rgba[i]);
    };
    const unsigned opaque = wide ? 0xFFFF : 0xFF;
    const bool palette = s.colour == PNG_COLOR_TYPE_PALETTE;
    for (png_uint_32 x = 0; x < s.width; ++x) {
        const unsigned r = sample(4 * x), g = sample(4 * x + 1), b = sample(4 * x + 2), a = sample(4 * x + 3);
        const auto pixel = [&] { return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
        if (a != opaque) {
            const std::string type = PictureType(s.colour, s.depth);
            return Unexpected((s.colour & PNG_COLOR_MASK_ALPHA
                                   ? type + " that is not opaque: remove the alpha channel"
                                   : type + " with a transparent " + (palette ? "palette entry" : "colour") +
                                         " (tRNS): remove the transparency") +
                              " (" + pixel() + " has alpha " + std::to_string(a) + ")");
        }
        if (r != g || g != b) {
            return Unexpected(PictureType(s.colour, s.depth) + (palette ? " whose colours" : " whose pixels") +
                              " are not all grey: make it greyscale (" + pixel() + " is (" + std::to_string(r) + ", " +
                              std::to_string(g) + ", " + std::to_string(b) + "))");
        }
        std::memcpy(s.grey.data() + size * x, rgba + 4 * size * x, size);
    }
    return s.grey.data();
}

}  // namespace

PngRows::PngRows() : state_(std::make_unique<State>()) {}
PngRows::PngRows(PngRows&&) noexcept = default;
PngRows& PngRows::operator=(PngRows&&) noexcept = default;

Expected<PngRows, std::string> PngRows::Open(const std::vector<std::uint8_t>& file, PngRead kind,
                                             const PngLimits& limits) {
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) {
        return Unexpected(std::string("is not a PNG file"));
    }
    PngRows rows;
    State& s = *rows.state_;
    s.source = PngReadSource{&file, 0};
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s.message, OnError, OnWarning);
    s.info = s.png != nullptr ? png_create_info_struct(s.png) : nullptr;
    if (s.png == nullptr || s.info == nullptr) {
        return Unexpected(std::string("no memory for the picture"));
    }
    if (!ReadHeader(s)) {
        return Unexpected("is damaged: " + s.message);
    }
    const std::string size = std::to_string(s.width) + " x " + std::to_string(s.height) + " pixels";
    if (limits.exact_width != 0 && (s.width != limits.exact_width || s.height != limits.exact_height)) {
        return Unexpected("is " + size + ", must be " + std::to_string(limits.exact_width) + " x " +
                          std::to_string(limits.exact_height));
    }
    if (s.width > limits.most_width || s.height > limits.most_height) {
        return Unexpected("is " + size + ", more than the " + std::to_string(limits.most_width) + " x " +
                          std::to_string(limits.most_height) + " it may have");
    }
    if (std::uint64_t{s.width} * s.height > limits.most_pixels) {
        return Unexpected("is " + size + ", more than the " + std::to_string(limits.most_pixels) +
                          " pixels a picture may have here");
    }
    s.kind = kind;
    s.plain_grey = kind == PngRead::grey && s.colour == PNG_COLOR_TYPE_GRAY && !s.trns;
    const std::size_t bytes_per_pixel = s.plain_grey                             ? (s.depth == 16 ? 2 : 1)
                                        : kind == PngRead::grey && s.depth == 16 ? 8
                                                                                 : 4;
    if (!Prepare(s, kind)) {
        return Unexpected("is damaged: " + s.message);
    }
    if (s.row_bytes != std::size_t{s.width} * bytes_per_pixel) {
        return Unexpected(std::string("has a pixel layout this tool cannot read"));
    }
    if (s.interlaced && std::uint64_t{s.row_bytes} * s.height > kMostInterlacedBytes) {
        return Unexpected("is an interlaced picture of " + size + "; one this large must be saved without interlacing");
    }
    s.row.resize(s.row_bytes);
    if (kind == PngRead::grey && !s.plain_grey) {
        s.grey.resize(std::size_t{s.width} * (s.depth == 16 ? 2 : 1));
    }
    return rows;
}

PngRows::~PngRows() = default;

int PngRows::Width() const { return static_cast<int>(state_->width); }
int PngRows::Height() const { return static_cast<int>(state_->height); }
int PngRows::Depth() const { return state_->kind == PngRead::grey && state_->depth == 16 ? 16 : 8; }
bool PngRows::HasTransparency() const { return state_->trns || (state_->colour & PNG_COLOR_MASK_ALPHA) != 0; }

Expected<const std::uint8_t*, std::string> PngRows::NextRow() {
    State& s = *state_;
    if (s.next >= static_cast<int>(s.height)) {
        return Unexpected(std::string("has no more rows"));
    }
    if (s.interlaced) {
        if (s.next == 0) {
            s.whole.resize(s.row_bytes * s.height);
            s.whole_rows.resize(s.height);
            for (png_uint_32 y = 0; y < s.height; ++y) {
                s.whole_rows[y] = s.whole.data() + s.row_bytes * y;
            }
            if (!ReadWhole(s)) {
                return Unexpected("is damaged: " + s.message);
            }
        }
        const std::uint8_t* row = s.whole.data() + s.row_bytes * static_cast<std::size_t>(s.next);
        ++s.next;
        return s.kind == PngRead::grey && !s.plain_grey ? GreyRow(s, row, s.next - 1) : row;
    }
    if (!ReadRow(s, s.row.data())) {
        return Unexpected("is damaged: " + s.message);
    }
    ++s.next;
    return s.kind == PngRead::grey && !s.plain_grey ? GreyRow(s, s.row.data(), s.next - 1) : s.row.data();
}

Expected<PngPicture, std::string> DecodePng(const std::vector<std::uint8_t>& file, PngRead kind,
                                            const PngLimits& limits) {
    Expected<PngRows, std::string> opened = PngRows::Open(file, kind, limits);
    if (!opened) {
        return Unexpected(std::move(opened).error());
    }
    PngRows& rows = *opened;
    PngPicture picture;
    picture.width = rows.Width();
    picture.height = rows.Height();
    picture.channels = kind == PngRead::grey ? 1 : 4;
    picture.depth = rows.Depth();
    const std::size_t per_row = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.channels);
    picture.samples.resize(per_row * static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        const Expected<const std::uint8_t*, std::string> next = rows.NextRow();
        if (!next) {
            return Unexpected(next.error());
        }
        const std::uint8_t* row = *next;
        std::uint16_t* out = picture.samples.data() + per_row * static_cast<std::size_t>(y);
        for (std::size_t i = 0; i < per_row; ++i) {
            out[i] = picture.depth == 16 ? static_cast<std::uint16_t>(row[2 * i] << 8 | row[2 * i + 1]) : row[i];
        }
    }
    return picture;
}

}  // namespace brevane
