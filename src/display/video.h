#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>

#include "data/colour.h"
#include "display/screen_size.h"

namespace brevane {

// The one display surface. Null until InitVideo, and for good when the video
// mode was refused. The tool and the benchmarks point it at a software surface.
extern SDL_Surface* screen;

// Sets the 768 x 768 x 32 video mode and the caption; true when a surface was obtained.
bool InitVideo();

// Why the surface InitVideo obtained shows no window to a person, or empty
// when it does. With no display to reach, the video library falls back to a
// driver that draws into memory (offscreen, dummy) or into the terminal as
// letters (caca, aalib): the viewer would run unseen at full speed until
// killed. A driver the user asked for through SDL_VIDEODRIVER is taken as meant.
std::string UnseenWindowReason();

// Writes one pixel. Pixels outside the surface are dropped, and so is every
// pixel while there is no surface: a unit at coordinate 255 reaches one pixel
// past the right and bottom edges. Inline: a frame makes 589,824 calls.
inline void PutPixel(int x, int y, Colour colour) {
    if (screen == nullptr) {
        return;
    }
    // One unsigned comparison per axis drops negative coordinates as well.
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(screen->w) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(screen->h)) {
        return;
    }
    // Mapped afresh on every call, as the original does; rows are addressed
    // through pitch so that a padded surface does not shear.
    const Uint32 value = SDL_MapRGB(screen->format, colour.r, colour.g, colour.b);
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(screen->pixels) + static_cast<std::ptrdiff_t>(y) * screen->pitch);
    row[x] = value;
}

int ScreenWidth();   // 0 while there is no surface
int ScreenHeight();  // 0 while there is no surface

}  // namespace brevane
