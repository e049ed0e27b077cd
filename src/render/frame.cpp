/*
 * Draws the current level's map, or black without a level, through PutPixel onto the window's
 * surface; the flip comes last, so that it presents the finished drawing.
 */
#include "render/frame.h"

#include <SDL.h>

#include "app/app.h"
#include "display/video.h"
#include "render/map_drawing.h"
#include "world/level.h"

namespace brevane {

void RenderFrame() {
    DrawLandscape();
    if (screen != nullptr) {
        SDL_Flip(screen);
    }
}

void DrawLandscape() { DrawMap(level != nullptr ? level->landscape.get() : nullptr); }

void DrawMap(const Landscape* ground) {
    DrawMapWith(
        ground, ScreenWidth(), ScreenHeight(), [](int x, int y, Colour colour) { PutPixel(x, y, colour); },
        [](Object* object) { object->Draw(); });
}

}  // namespace brevane
