/*
 * Draws one frame off screen and hands back its pixels, or writes them as a PNG. The global screen
 * points at a surface made for this call while the map and draw_over are drawn.
 */
#include "frame_png.h"

#include "display/software_screen.h"
#include "display/video.h"
#include "png_output.h"
#include "render/frame.h"
#include "tool_error.h"

namespace brevane::tool {

std::vector<std::uint8_t> FrameRgb(const Landscape* ground, const std::function<void()>& draw_over) {
    SDL_Surface* surface = CreateSoftwareScreen();
    if (surface == nullptr) {
        throw ToolError(std::string("no memory for the picture: ") + SDL_GetError());
    }
    SDL_Surface* previous = screen;
    screen = surface;
    DrawMap(ground);
    // draw_over may be empty; calling an empty std::function would throw.
    if (draw_over) {
        draw_over();
    }
    const std::vector<std::uint8_t> rgb = SurfaceToRgb(surface);
    // The pixels are copied out already, and screen must not go on naming the surface freed next.
    screen = previous;
    SDL_FreeSurface(surface);
    return rgb;
}

void WriteFramePng(const Landscape* ground, const std::function<void()>& draw_over, const std::filesystem::path& output,
                   bool force, const std::string& shown) {
    WritePng(output, kScreenSize, kScreenSize, 3, FrameRgb(ground, draw_over), force, shown);
}

}  // namespace brevane::tool
