#pragma once

#include "data/colour.h"

namespace brevane {

// How a unit's square reaches the window: Unit::Draw writes each pixel
// through this, so that the world's objects need no video library and the
// tool, which draws only into pictures of its own, links none. The file that
// holds the window's surface (display/video.cpp) points it at PutPixel when it
// is linked; where it is not, there is no surface, and every pixel is dropped,
// as PutPixel drops them while there is no surface.
using WindowPixelWriter = void (*)(int x, int y, Colour colour);
extern WindowPixelWriter windowPixelWriter;

}  // namespace brevane
