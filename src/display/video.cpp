#include "display/video.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "data/fold_case.h"
#include "display/video_platform.h"
#include "display/window_pixel.h"

namespace brevane {

SDL_Surface* screen = nullptr;

namespace {

bool AskedFor(std::string_view driver);

void WindowPixel(int x, int y, Colour colour) { PutPixel(x, y, colour); }

// The units' squares reach the surface wherever there can be one: this file
// holds it, so wherever it is linked the pointer is set before main.
[[maybe_unused]] const bool kUnitsReachTheWindow = (windowPixelWriter = WindowPixel, true);

}  // namespace

bool InitVideo() {
    QuietTerminalDriver(AskedFor("caca"));
    PreferSoftwarePresenting();
    // Setting the mode is the first call into the video library: there is no
    // separate initialisation, and nothing shuts the library down.
    screen = SDL_SetVideoMode(kScreenSize, kScreenSize, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    SDL_WM_SetCaption("Brevane", "");
    return screen != nullptr;
}

namespace {

// Drivers of SDL 1.2 and of the SDL 2 under sdl12-compat that put no window
// in front of anyone.
bool ShowsNoWindow(std::string_view driver) {
    for (const std::string_view unseen : {"offscreen", "dummy", "caca", "aalib", "evdev"}) {
        if (driver == unseen) {
            return true;
        }
    }
    return false;
}

// SDL_VIDEODRIVER names one driver, or under SDL 2 a list of them.
bool AskedFor(std::string_view driver) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked == nullptr) {
        return false;
    }
    const std::string list = FoldCase(asked);
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        if (std::string_view(list).substr(start, end - start) == driver) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

std::string Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

std::string UnseenWindowReason() {
    char name[64] = {};
    if (screen == nullptr || SDL_VideoDriverName(name, sizeof name) == nullptr) {
        return {};
    }
    const std::string driver = FoldCase(name);
    if (!ShowsNoWindow(driver) || AskedFor(driver)) {
        return {};
    }
    const std::string x_display = Set("DISPLAY");
    const std::string wayland_display = Set("WAYLAND_DISPLAY");
    if (!x_display.empty()) {
        return "the display \"" + x_display + "\" named by DISPLAY is not answering";
    }
    if (!wayland_display.empty()) {
        return "the display \"" + wayland_display + "\" named by WAYLAND_DISPLAY is not answering";
    }
    return NoDisplayNamed(driver);
}

int ScreenWidth() { return screen != nullptr ? screen->w : 0; }

int ScreenHeight() { return screen != nullptr ? screen->h : 0; }

}  // namespace brevane
