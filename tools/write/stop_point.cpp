/*
 * Counts the calls of StopPoint and ends the process at the one whose number the environment
 * setting gives.
 */
#include "write/stop_point.h"

#include <cstdio>
#include <cstdlib>

#include "write/file_system.h"

namespace brevane::tool {

namespace {

// 0: never.
unsigned long StopAt() {
    const char* setting = std::getenv("BREVANE_STOP_AT");
    return setting != nullptr ? std::strtoul(setting, nullptr, 10) : 0;
}

}  // namespace

void StopPoint(const char* name) {
    static const unsigned long stop_at = StopAt();
    static unsigned long passed = 0;
    if (stop_at == 0 || ++passed != stop_at) {
        return;
    }
    std::fprintf(stderr, "brevane-tool: stopped at %s\n", name);
    // Flushed by hand, as a killed process does not flush its streams.
    std::fflush(stderr);
    KillThisProcess();
}

}  // namespace brevane::tool
