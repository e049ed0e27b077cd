#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace brevane {

// A 768 x 768 x 32 surface in memory with the window's pixel layout, for
// drawing the viewer's picture without a display (the tool, tests, benchmarks).
// The caller frees it with SDL_FreeSurface.
SDL_Surface* CreateSoftwareScreen();

// The surface's pixels as r, g, b bytes, row by row.
std::vector<std::uint8_t> SurfaceToRgb(const SDL_Surface* surface);

}  // namespace brevane
