#include "render/frame.h"

#include <SDL.h>

#include "app/app.h"
#include "display/video.h"
#include "render/terrain_colour.h"
#include "world/level.h"
#include "world/scale.h"

namespace brevane {

void RenderFrame() {
    DrawLandscape();
    if (screen != nullptr) {
        SDL_Flip(screen);
    }
}

void DrawLandscape() { DrawMap(level != nullptr ? level->landscape.get() : nullptr); }

void DrawMap(const Landscape* ground) {
    if (ground == nullptr) {
        const Colour black{};
        for (int y = 0; y < ScreenHeight(); ++y) {
            for (int x = 0; x < ScreenWidth(); ++x) {
                PutPixel(x, y, black);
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
                    PutPixel(cell * j + l, cell * i + k, sdl_col);
                }
            }
        }
    }
    for (int m = 0; m < ground->ObjectCount(); ++m) {
        ground->GetObject(m)->Draw();
    }
}

}  // namespace brevane
