// The level loader on any bytes, then one frame drawn.
#include "display/video.h"
#include "fuzz_file.h"
#include "render/frame.h"
#include "world/level.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevane;
    // A small surface: every pixel of the frame is still put, and those off it
    // are dropped, which keeps a run of a million inputs short.
    static SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 64, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    screen = surface;
    Level loaded(fuzz::WriteInput(data, size).c_str());
    if ((size >= kLevelMinimumBytes) != (loaded.landscape != nullptr)) {
        __builtin_trap();  // a whole level must load, and nothing shorter may
    }
    if (loaded.verdict.Loaded() != (loaded.landscape != nullptr)) {
        __builtin_trap();  // the verdict is that of the read the landscape came from
    }
    DrawMap(loaded.landscape.get());
    return 0;
}
