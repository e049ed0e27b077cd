// The viewer's entry in a browser. The page writes the data set into the
// in-memory file system, then calls main. The browser owns the loop: it runs
// one pass of the main loop in each turn it gives the page, and the loop is
// cancelled once quit is set.
#include <SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/app.h"
#include "app/page_text.h"
#include "check/file_check.h"
#include "display/video.h"

// Emscripten's SDL numbers its events so; another SDL's headers on the include
// path (the host's number SDL_KEYDOWN 2) would leave Escape unmatched.
static_assert(SDL_KEYDOWN == 0x300, "these are not emscripten's SDL headers");

namespace {

// What the page is told; each is a no-op while the page does not listen.
// frames: how many were drawn; milliseconds: the pass that drew the last one,
// its copy to the canvas included; tick: the clock reading that started it.
EM_JS(void, ReportFrame, (int frames, double milliseconds, double tick), {
    if (Module.onBrevaneFrame)
        Module.onBrevaneFrame(frames, milliseconds, tick);
});
EM_JS(void, ReportEnd, (int status), {
    if (Module.onBrevaneEnd)
        Module.onBrevaneEnd(status);
});

std::uint32_t tick_time = 0;
int frames = 0;

// The browser's SDL gives the screen its pixels only while it is locked, and
// its unlock is what copies them to the canvas. The screen stays locked
// between frames; after each drawn frame an unlock shows it and a new lock
// gives the next frame its pixels.
void Pass() {
    const double start = emscripten_get_now();
    if (brevane::MainLoopPass(tick_time)) {
        SDL_UnlockSurface(brevane::screen);
        SDL_LockSurface(brevane::screen);
        ReportFrame(++frames, emscripten_get_now() - start, tick_time);
    }
    if (brevane::quit) {
        emscripten_cancel_main_loop();
        SDL_UnlockSurface(brevane::screen);
        brevane::Shutdown();
        ReportEnd(1);
    }
}

}  // namespace

// The page's file list: what `brevane-tool check` says of each of the five
// files below the current folder, the verdict of each loader's own read, one
// "name: verdict" line each. level names the level file in place of
// levels/levl2131.dat, as `check --level` does; empty for that one.
extern "C" EMSCRIPTEN_KEEPALIVE const char* brevane_check(const char* level) {
    std::string lines;
    for (const brevane::FileCheck& file : brevane::CheckDataSet(*level == '\0' ? brevane::kLevelPath : level)) {
        lines += file.Line() + "\n";
    }
    return brevane::PageText(lines);
}

// The page's way of closing the window: the run ends at the next pass, as
// after the close request. The page then starts a new run in a new module.
extern "C" EMSCRIPTEN_KEEPALIVE void brevane_close() { brevane::RequestQuit(); }

int main() {
    // Only once SDL is initialised does the browser's SDL listen to the keyboard.
    SDL_Init(SDL_INIT_VIDEO);
    if (!brevane::Init()) {
        std::fprintf(stderr, "brevane: could not open the %d x %d window: %s\n", brevane::kScreenSize,
                     brevane::kScreenSize, SDL_GetError());
        ReportEnd(2);
        return 2;
    }
    SDL_LockSurface(brevane::screen);
    brevane::quit = false;
    tick_time = SDL_GetTicks();
    // Passes at the browser's frame rate would find the tick due only on
    // every fifth display frame of 16.7 ms, 83 ms apart. Passes in every turn
    // the page gets (postMessage, not throttled as timers are) test the clock
    // without pause, as the desktop loop does, so the tick keeps its 71 ms.
    emscripten_set_main_loop(Pass, 0, 0);
    emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    // The loop owns the run from here: main must not return into the
    // runtime's exit.
    emscripten_exit_with_live_runtime();
    return 1;
}
