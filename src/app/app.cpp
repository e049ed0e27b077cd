#include "app/app.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "display/video.h"
#include "render/frame.h"
#include "world/level.h"

namespace brevane {

bool quit = false;

namespace {
constexpr Uint32 kTickMilliseconds = 70;
}

int Run() {
    if (!Init()) {
        std::fprintf(stderr, "brevane: could not open the %d x %d window: %s\n", kScreenSize, kScreenSize,
                     SDL_GetError());
        return 2;
    }
    const std::string unseen = UnseenWindowReason();
    if (!unseen.empty()) {
        std::fprintf(stderr, "brevane: no display could be reached: %s\n", unseen.c_str());
        return 2;
    }
    MainLoop();
    Shutdown();
    return 1;
}

bool Init() {
    LoadData();
    return InitVideo();
}

void MainLoop() {
    std::uint32_t tick_time = SDL_GetTicks();
    quit = false;
    while (!quit) {
        MainLoopPass(tick_time);
    }
}

bool MainLoopPass(std::uint32_t& tick_time) {
    PollEvents();
    // Unsigned 32-bit on purpose: near the clock's wrap the sum wraps to a
    // small value and every pass runs a tick until the clock wraps too.
    // The original behaves so, and the pacing is kept exactly.
    if (SDL_GetTicks() > tick_time + kTickMilliseconds) {
        // A fresh reading, so a slow tick is not caught up afterwards.
        tick_time = SDL_GetTicks();
        if (level != nullptr) {
            level->Update();
        }
        RenderFrame();
        return true;
    }
    return false;
}

void Shutdown() {}

void RequestQuit() { quit = true; }

void PollEvents() {
    SDL_Event event;
    // Drain the whole queue, also once a quit has been requested.
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_KEYDOWN) {
            if (event.key.keysym.sym == SDLK_ESCAPE) {
                RequestQuit();
            }
        } else if (event.type == SDL_QUIT) {
            RequestQuit();
        }
    }
}

}  // namespace brevane
