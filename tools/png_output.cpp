/*
 * Encodes the whole PNG in memory before WriteFile is called, so pixels that cannot be encoded
 * never touch the path. The encoder's FormatError becomes a ToolError that names the file.
 */
#include "png_output.h"

#include "data_folder.h"
#include "exchange/format_error.h"
#include "exchange/png_file.h"
#include "tool_error.h"

namespace brevane::tool {

void WritePng(const std::filesystem::path& path, int width, int height, int channels,
              const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> file;
    try {
        file = EncodePixelsPng(width, height, channels, pixels.data());
    } catch (const FormatError& error) {
        throw ToolError(path.string() + ": cannot be written: " + error.what());
    }
    WriteFile(path, file.data(), file.size());
}

}  // namespace brevane::tool
