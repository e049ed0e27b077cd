#include "render/frame.h"

#include <SDL.h>

#include "app/app.h"
#include "display/rgb_picture.h"
#include "display/video.h"
#include "render/terrain_colour.h"
#include "world/level.h"
#include "world/scale.h"

namespace brevane {

namespace {

// The map as the viewer draws it, whatever it is drawn into: put(x, y, colour)
// writes one pixel of a width x height picture, draw(object) draws an object.
// Both are inlined, so the window's frame stays one PutPixel per pixel.
template <class Put, class Draw>
void DrawMapWith(const Landscape* ground, int width, int height, Put put, Draw draw) {
    if (ground == nullptr) {
        const Colour black{};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                put(x, y, black);
            }
        }
        return;
    }
    const int cell = 2 * scale;
    for (int i = 0; i < ground->size; ++i) {
        for (int j = 0; j < ground->size; ++j) {
            // The colour is computed once per cell and afresh every frame.
            const Colour sdl_col = HeightColour(ground->GetHeight(j, i));
            for (int k = 0; k < cell; ++k) {
                for (int l = 0; l < cell; ++l) {
                    put(cell * j + l, cell * i + k, sdl_col);
                }
            }
        }
    }
    for (int m = 0; m < ground->ObjectCount(); ++m) {
        draw(ground->GetObject(m));
    }
}

}  // namespace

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

void DrawMap(const Landscape* ground, RgbPicture& picture) {
    DrawMapWith(
        ground, picture.Width(), picture.Height(),
        [&picture](int x, int y, Colour colour) { picture.Put(x, y, colour); },
        [&picture](Object* object) { object->DrawInto(picture); });
}

}  // namespace brevane
