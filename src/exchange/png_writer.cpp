#include "exchange/png_writer.h"

#include <new>

#include "exchange/png_error.h"

namespace brevane {

namespace {

// libpng reports errors by calling this, which must not return.
void OnWriteError(png_structp png, png_const_charp message) {
    static_cast<PngWritten*>(png_get_error_ptr(png))->message = PngErrorWords(message);
    png_longjmp(png, 1);
}

void OnWriteWarning(png_structp, png_const_charp) {}

void AppendWritten(png_structp png, png_bytep data, png_size_t length) {
    auto* written = static_cast<PngWritten*>(png_get_io_ptr(png));
    // No C++ exception may cross libpng's C frames: it learns of it by its own error.
    try {
        written->file.insert(written->file.end(), data, data + length);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}

void FlushWritten(png_structp) {}

}  // namespace

bool CreatePngWriter(PngWritten& written, png_structp& png, png_infop& info) {
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &written, OnWriteError, OnWriteWarning);
    info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &written, AppendWritten, FlushWritten);
    return true;
}

}  // namespace brevane
