/*
 * Writes pixels straight to an open file with libpng's simplified API, turning failures to open,
 * write or close into a ToolError.
 */
#include "png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "commands.h"
#include "open_for_writing.h"

namespace brevane::tool {

void WritePng(const std::filesystem::path& path, int width, int height, int channels,
              const std::vector<std::uint8_t>& pixels) {
    std::FILE* file = OpenForWriting(path);
    if (file == nullptr) {
        throw ToolError(path.string() + ": cannot be written: " + std::strerror(errno));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // A row stride of 0 lets libpng take rows as packed without padding.
    const int written = png_image_write_to_stdio(&image, file, 0, pixels.data(), 0, nullptr);
    // Closed before either result is checked, so the file is not left open on failure; buffered
    // bytes may also fail to be written only here.
    const bool closed = std::fclose(file) == 0;
    if (written == 0 || !closed) {
        throw ToolError(path.string() + ": cannot be written: " +
                        (written == 0 ? std::string(image.message) : std::strerror(errno)));
    }
}

}  // namespace brevane::tool
