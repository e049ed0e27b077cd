#include "display/software_screen.h"

#include <cstring>

#include "display/video.h"

namespace brevane {

SDL_Surface* CreateSoftwareScreen() {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, kScreenSize, kScreenSize, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
}

namespace {

// One channel of a pixel as SDL_GetRGB gives it: taken out by its mask and
// shift, and widened back to 8 bits where the format keeps fewer.
std::uint8_t Channel(Uint32 pixel, Uint32 mask, Uint8 shift, Uint8 loss) {
    const Uint32 value = (pixel & mask) >> shift;
    return static_cast<std::uint8_t>((value << loss) + (value >> (8 - (loss << 1))));
}

}  // namespace

std::vector<std::uint8_t> SurfaceToRgb(const SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    const std::size_t count = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h);
    std::vector<std::uint8_t> rgb(count * 3);
    std::uint8_t* out = rgb.data();
    for (int y = 0; y < surface->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            Uint32 pixel = 0;
            if (f->BytesPerPixel == 4) {
                pixel = reinterpret_cast<const Uint32*>(row)[x];
            } else {
                std::memcpy(&pixel, row + x * f->BytesPerPixel, f->BytesPerPixel);  // little-endian hosts
            }
            *out++ = Channel(pixel, f->Rmask, f->Rshift, f->Rloss);
            *out++ = Channel(pixel, f->Gmask, f->Gshift, f->Gloss);
            *out++ = Channel(pixel, f->Bmask, f->Bshift, f->Bloss);
        }
    }
    return rgb;
}

}  // namespace brevane
