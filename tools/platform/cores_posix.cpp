// The cores this process may run on, on POSIX systems.
#include <thread>

#include "platform/cores.h"

#ifdef __linux__
#include <sched.h>
#endif

namespace brevane::tool {

unsigned AvailableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
#endif
    const unsigned all = std::thread::hardware_concurrency();
    return all > 0 ? all : 1;
}

}  // namespace brevane::tool
