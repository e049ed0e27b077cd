#include "display/software_screen.h"

#include "display/video.h"

namespace brevane {

SDL_Surface* CreateSoftwareScreen() {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, kScreenSize, kScreenSize, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
}

std::vector<std::uint8_t> SurfaceToRgb(const SDL_Surface* surface) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(surface->w) * surface->h * 3);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            Uint8 r = 0;
            Uint8 g = 0;
            Uint8 b = 0;
            SDL_GetRGB(row[x], surface->format, &r, &g, &b);
            rgb.insert(rgb.end(), {r, g, b});
        }
    }
    return rgb;
}

}  // namespace brevane
