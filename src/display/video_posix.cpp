// The video code's POSIX side (Linux, and the page's emscripten).
#include <cstdlib>

#include "display/video_platform.h"

namespace brevane {

void QuietTerminalDriver(bool caca_asked) {
    if (!caca_asked) {
        setenv("CACA_DRIVER", "null", 1);
    }
}

void PreferSoftwarePresenting() {
    // The last argument 0: a value set already, by the user, stays.
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
}

std::string NoDisplayNamed(const std::string&) { return "DISPLAY is not set (nor WAYLAND_DISPLAY)"; }

}  // namespace brevane
