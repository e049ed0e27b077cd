#include "display/window_pixel.h"

namespace brevane {

namespace {

void NoWindow(int, int, Colour) {}

}  // namespace

// Set before any code runs: the video file's setting comes after it.
WindowPixelWriter windowPixelWriter = NoWindow;

}  // namespace brevane
