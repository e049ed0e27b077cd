#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace brevane::tool {

// Writes 8-bit RGB (channels 3) or RGBA (channels 4) pixels, row by row, as a
// PNG file through WriteFile. Throws ToolError naming the file when it cannot
// be written.
void WritePng(const std::filesystem::path& path, int width, int height, int channels,
              const std::vector<std::uint8_t>& pixels);

}  // namespace brevane::tool
