#pragma once

#include "data/colour.h"
#include "render/terrain_colour.h"
#include "world/landscape.h"
#include "world/object.h"
#include "world/scale.h"

namespace brevane {

// The map as the viewer draws it, whatever it is drawn into: put(x, y, colour)
// writes one pixel of a width x height picture, draw(object) draws an object.
// Both are inlined, so the window's frame stays one PutPixel per pixel; the
// window's frame (render/frame.cpp) and a picture of its own
// (render/frame_picture.cpp) share it.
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

}  // namespace brevane
