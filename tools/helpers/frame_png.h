#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace brevane {
class Landscape;
class RgbPicture;
}  // namespace brevane

namespace brevane::tool {

// Draws the frame of ground into a picture of its own as the viewer draws its
// window (all black for a null ground), lets draw_over add to it, and gives
// its pixels as r, g, b bytes, row by row. Throws std::bad_alloc without memory.
std::vector<std::uint8_t> FrameRgb(const Landscape* ground, const std::function<void(RgbPicture&)>& draw_over);

// The same frame, written as a PNG (replacing only a PNG unless force).
void WriteFramePng(const Landscape* ground, const std::function<void(RgbPicture&)>& draw_over,
                   const std::filesystem::path& output, bool force, const std::string& shown);

}  // namespace brevane::tool
