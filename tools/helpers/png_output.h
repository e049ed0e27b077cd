#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace brevane::tool {

// 8-bit RGB (channels 3) or RGBA (channels 4) pixels, row by row, as the
// bytes of a PNG file. Throws ToolError naming path when it cannot be made.
std::vector<std::uint8_t> PngBytes(const std::filesystem::path& path, int width, int height, int channels,
                                   const std::vector<std::uint8_t>& pixels);

// Writes them as the PNG file path (write/write_file.h): an existing file is
// replaced only when it is a PNG, or with force. Throws ToolError.
// shown: how messages name it (the path when empty).
void WritePng(const std::filesystem::path& path, int width, int height, int channels,
              const std::vector<std::uint8_t>& pixels, bool force, const std::string& shown = "");

}  // namespace brevane::tool
