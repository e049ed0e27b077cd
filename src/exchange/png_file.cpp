#include "exchange/png_file.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <string>

#include "exchange/format_error.h"

namespace brevane {

namespace {

// The largest picture read: more than any sprite or level needs.
constexpr std::uint64_t kMostPixels = std::uint64_t{1} << 26;

// libpng reports errors by calling this, which must not return.
void OnError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void Append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void Flush(png_structp) {}

struct Source {
    const std::vector<std::uint8_t>* file;
    std::size_t position;
};

void Take(png_structp png, png_bytep data, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->file->size() - source->position) {
        png_error(png, "the file ends before the picture does");
    }
    std::memcpy(data, source->file->data() + source->position, length);
    source->position += length;
}

// What the decoder fills, on the heap so that nothing the error jump skips
// over lives in the decoder's own frame.
struct Decoding {
    PngPicture picture;
    std::vector<std::uint8_t> bytes;
    std::vector<png_bytep> rows;
};

}  // namespace

std::vector<std::uint8_t> EncodePng(const PngPicture& picture) {
    std::string message;
    auto out = std::make_unique<std::vector<std::uint8_t>>();
    auto rows = std::make_unique<std::vector<std::uint8_t>>();
    const int bytes_per_sample = picture.depth == 16 ? 2 : 1;
    const std::size_t row_bytes = static_cast<std::size_t>(picture.width) * picture.channels * bytes_per_sample;
    rows->resize(row_bytes * static_cast<std::size_t>(picture.height));
    for (std::size_t i = 0; i < picture.samples.size() && i * bytes_per_sample < rows->size(); ++i) {
        if (bytes_per_sample == 2) {
            (*rows)[2 * i] = static_cast<std::uint8_t>(picture.samples[i] >> 8);  // PNG is big-endian
            (*rows)[2 * i + 1] = static_cast<std::uint8_t>(picture.samples[i]);
        } else {
            (*rows)[i] = static_cast<std::uint8_t>(picture.samples[i]);
        }
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, OnError, OnWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, &info);
        throw FormatError("no memory for the picture");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw FormatError("the picture cannot be made: " + message);
    }
    png_set_write_fn(png, out.get(), Append, Flush);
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
    return std::move(*out);
}

namespace {

// The palette of pixels in the order each colour first appears, and each
// pixel's index into it; empty when there are more than 256 colours.
struct Indexed {
    std::vector<std::uint32_t> colours;
    std::vector<std::uint8_t> indices;
};

Indexed IndexColours(std::size_t count, int channels, const std::uint8_t* pixels) {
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
            const auto found = std::find(indexed.colours.begin(), indexed.colours.end(), colour);
            const std::size_t index = static_cast<std::size_t>(found - indexed.colours.begin());
            if (found == indexed.colours.end()) {
                if (index == 256) {
                    return {};
                }
                indexed.colours.push_back(colour);
            }
            last = colour;
            last_index = static_cast<std::uint8_t>(index);
        }
        indexed.indices[i] = last_index;
    }
    return indexed;
}

int PaletteDepth(std::size_t colours) { return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8; }

}  // namespace

std::vector<std::uint8_t> EncodePixelsPng(int width, int height, int channels, const std::uint8_t* pixels) {
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // On the heap: nothing the error jump skips over lives in this frame.
    auto out = std::make_unique<std::vector<std::uint8_t>>();
    auto indexed = std::make_unique<Indexed>(IndexColours(count, channels, pixels));
    auto palette = std::make_unique<std::vector<png_color>>();
    auto alpha = std::make_unique<std::vector<png_byte>>();
    const bool paletted = !indexed->colours.empty();
    for (const std::uint32_t colour : indexed->colours) {
        palette->push_back(
            {static_cast<png_byte>(colour), static_cast<png_byte>(colour >> 8), static_cast<png_byte>(colour >> 16)});
        alpha->push_back(static_cast<png_byte>(colour >> 24));
    }
    // tRNS holds the alphas up to the last one that is not opaque.
    while (!alpha->empty() && alpha->back() == 255) {
        alpha->pop_back();
    }
    std::string message;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, OnError, OnWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, &info);
        throw FormatError("no memory for the picture");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw FormatError("the picture cannot be made: " + message);
    }
    png_set_write_fn(png, out.get(), Append, Flush);
    const std::size_t row_bytes = static_cast<std::size_t>(width) * (paletted ? 1 : channels);
    const std::uint8_t* rows = pixels;
    if (paletted) {
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                     PaletteDepth(palette->size()), PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, palette->data(), static_cast<int>(palette->size()));
        if (!alpha->empty()) {
            png_set_tRNS(png, info, alpha->data(), static_cast<int>(alpha->size()), nullptr);
        }
        // Filters help smooth pictures; on indices they only cost bytes.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png, 9);
        rows = indexed->indices.data();
    } else {
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    }
    png_write_info(png, info);
    if (paletted) {
        png_set_packing(png);  // one index a byte in, 1, 2 or 4 bits a pixel out; set after the header
    }
    for (int y = 0; y < height; ++y) {
        png_write_row(png, rows + row_bytes * static_cast<std::size_t>(y));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::move(*out);
}

PngPicture DecodePng(const std::vector<std::uint8_t>& file, PngRead kind) {
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) {
        throw FormatError("is not a PNG file");
    }
    std::string message;
    auto decoding = std::make_unique<Decoding>();
    Source source{&file, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, OnError, OnWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw FormatError("no memory for the picture");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw FormatError("is damaged: " + message);
    }
    png_set_read_fn(png, &source, Take);
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);  // the pixel count below is the limit
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colour = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (std::uint64_t{width} * height > kMostPixels) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw FormatError("is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, too large");
    }
    PngPicture& picture = decoding->picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    if (kind == PngRead::grey16) {
        if (colour != PNG_COLOR_TYPE_GRAY || depth != 16) {
            png_destroy_read_struct(&png, &info, nullptr);
            throw FormatError("must be 16-bit greyscale, is " + std::to_string(depth) + "-bit " +
                              (colour == PNG_COLOR_TYPE_GRAY ? "greyscale" : "colour"));
        }
        picture.channels = 1;
        picture.depth = 16;
    } else {
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        picture.channels = 4;
        picture.depth = 8;
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t row_bytes = png_get_rowbytes(png, info);
    const std::size_t wanted = static_cast<std::size_t>(width) * picture.channels * (picture.depth / 8);
    if (row_bytes != wanted) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw FormatError("has a pixel layout this tool cannot read");
    }
    decoding->bytes.resize(row_bytes * height);
    decoding->rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        decoding->rows[y] = decoding->bytes.data() + row_bytes * y;
    }
    png_read_image(png, decoding->rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    const std::vector<std::uint8_t>& bytes = decoding->bytes;
    picture.samples.resize(static_cast<std::size_t>(width) * height * picture.channels);
    for (std::size_t i = 0; i < picture.samples.size(); ++i) {
        picture.samples[i] =
            picture.depth == 16 ? static_cast<std::uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]) : bytes[i];
    }
    return std::move(picture);
}

}  // namespace brevane
