// Preloaded into a program (LD_PRELOAD) to measure how it starts: at its
// first SDL_Flip it writes the wall clock and its resident memory to the file
// that FIRST_PRESENT_FILE names, then ends the process with status 0.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

struct SDL_Surface;

namespace {

long ResidentKilobytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    long kilobytes = -1;
    char line[256];
    while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            kilobytes = std::strtol(line + 6, nullptr, 10);
        }
    }
    if (status != nullptr) {
        std::fclose(status);
    }
    return kilobytes;
}

}  // namespace

extern "C" int SDL_Flip(SDL_Surface* surface) {
    using Flip = int (*)(SDL_Surface*);
    const auto real = reinterpret_cast<Flip>(dlsym(RTLD_NEXT, "SDL_Flip"));
    const int result = real != nullptr ? real(surface) : -1;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const char* path = std::getenv("FIRST_PRESENT_FILE");
    if (std::FILE* out = std::fopen(path != nullptr ? path : "/dev/stderr", "w")) {
        std::fprintf(out, "%ld.%09ld %ld\n", static_cast<long>(now.tv_sec), now.tv_nsec, ResidentKilobytes());
        std::fclose(out);
    }
    _exit(0);
    return result;
}
