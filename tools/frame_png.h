#pragma once

#include <filesystem>
#include <functional>

namespace brevane::tool {

// Draws the frame of the loaded data set into a software screen as the viewer
// draws its window, lets draw_over add to it, and writes it as a PNG.
void WriteFramePng(const std::function<void()>& draw_over, const std::filesystem::path& output);

}  // namespace brevane::tool
