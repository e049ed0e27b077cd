#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace brevane {
class Landscape;
}

namespace brevane::tool {

// Draws the frame of ground into a software screen as the viewer draws its
// window (all black for a null ground), lets draw_over add to it, and gives
// its pixels as r, g, b bytes, row by row. Throws ToolError without memory.
std::vector<std::uint8_t> FrameRgb(const Landscape* ground, const std::function<void()>& draw_over);

// The same frame, written as a PNG (replacing only a PNG unless force).
void WriteFramePng(const Landscape* ground, const std::function<void()>& draw_over, const std::filesystem::path& output,
                   bool force, const std::string& shown);

}  // namespace brevane::tool
