#include "app/app.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "data/expected.h"
#include "display/video.h"
#include "render/frame.h"
#include "world/level.h"

namespace brevane {

bool quit = false;

namespace {

constexpr Uint32 kTickMilliseconds = 70;

// Init, and the window it opened seen by someone; or why the viewer cannot
// show its map. The data set's reads never fail here: what is missing or
// damaged is drawn as the loaders' verdicts leave it.
Expected<void, std::string> OpenTheWindow() {
    if (!Init()) {
        return Unexpected("could not open the " + std::to_string(kScreenSize) + " x " + std::to_string(kScreenSize) +
                          " window: " + SDL_GetError());
    }
    const std::string unseen = UnseenWindowReason();
    if (!unseen.empty()) {
        return Unexpected("no display could be reached: " + unseen);
    }
    return {};
}

}  // namespace

int Run() {
    const Expected<void, std::string> opened = OpenTheWindow();
    if (!opened) {
        std::fprintf(stderr, "brevane: %s\n", opened.error().c_str());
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
