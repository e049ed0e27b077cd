#include "exchange/png_file.h"

#include <png.h>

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
