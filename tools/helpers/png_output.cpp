#include "helpers/png_output.h"

#include "data/utf8_path.h"
#include "exchange/format_error.h"
#include "exchange/png_file.h"
#include "report/tool_error.h"
#include "write/write_file.h"

namespace brevane::tool {

std::vector<std::uint8_t> PngBytes(const std::filesystem::path& path, int width, int height, int channels,
                                   const std::vector<std::uint8_t>& pixels) {
    try {
        return EncodePixelsPng(width, height, channels, pixels.data());
    } catch (const FormatError& error) {
        throw ToolError(Utf8Text(path) + ": cannot be written: " + error.what());
    }
}

void WritePng(const std::filesystem::path& path, int width, int height, int channels,
              const std::vector<std::uint8_t>& pixels, bool force, const std::string& shown) {
    const std::vector<std::uint8_t> file = PngBytes(path, width, height, channels, pixels);
    WriteFile(path, file.data(), file.size(), {OutputKind::png, force, true, shown});
}

}  // namespace brevane::tool
