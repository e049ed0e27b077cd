/*
 * Renders a map into a square picture of kScreenSize a side, lets an optional overlay step change
 * it, and returns the pixels or passes them on for PNG encoding.
 */
#include "helpers/frame_png.h"

#include "display/rgb_picture.h"
#include "display/screen_size.h"
#include "helpers/png_output.h"
#include "render/frame.h"

namespace brevane::tool {

std::vector<std::uint8_t> FrameRgb(const Landscape* ground, const std::function<void(RgbPicture&)>& draw_over) {
    RgbPicture picture(kScreenSize, kScreenSize);
    DrawMap(ground, picture);
    // Calling an empty std::function would throw, so no overlay is a valid choice.
    if (draw_over) {
        draw_over(picture);
    }
    return picture.Take();
}

void WriteFramePng(const Landscape* ground, const std::function<void(RgbPicture&)>& draw_over,
                   const std::filesystem::path& output, bool force, const std::string& shown) {
    WritePng(output, kScreenSize, kScreenSize, 3, FrameRgb(ground, draw_over), force, shown);
}

}  // namespace brevane::tool
