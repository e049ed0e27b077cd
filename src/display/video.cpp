#include "display/video.h"

namespace brevane {

SDL_Surface* screen = nullptr;

bool InitVideo() {
    // Setting the mode is the first call into the video library: there is no
    // separate initialisation, and nothing shuts the library down.
    screen = SDL_SetVideoMode(kScreenSize, kScreenSize, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    SDL_WM_SetCaption("Brevane", "");
    return screen != nullptr;
}

int ScreenWidth() { return screen != nullptr ? screen->w : 0; }

int ScreenHeight() { return screen != nullptr ? screen->h : 0; }

}  // namespace brevane
