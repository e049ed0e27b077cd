#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "exchange/png_palette.h"

namespace brevane::tool {

// 8-bit RGB (channels 3) or RGBA (channels 4) pixels, row by row, as the
// bytes of a PNG file. Throws ToolError naming path when it cannot be made.
// The encoder's trials run on the calling thread, as suits a command that
// encodes many pictures on every core already (the gallery, sprites), or
// through run.
std::vector<std::uint8_t> PngBytes(const std::filesystem::path& path, int width, int height, int channels,
                                   const std::vector<std::uint8_t>& pixels, const PngTrialRunner& run = {});

// The encoder's trials of one picture on every core the tool may use.
PngTrialRunner TrialsOnEveryCore();

// Writes them as the PNG file path (write/write_file.h), the trials on every
// core: an existing file is replaced only when it is a PNG, or with force.
// Throws ToolError. shown: how messages name it (the path when empty).
void WritePng(const std::filesystem::path& path, int width, int height, int channels,
              const std::vector<std::uint8_t>& pixels, bool force, const std::string& shown = "");

}  // namespace brevane::tool
