// The cores this process may run on, on Windows.
#include <windows.h>

#include "platform/cores.h"
#include "platform/in_order.h"

namespace brevane::tool {

unsigned AvailableCores() {
    if (!kHasThreads) {
        return 1;
    }
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    // An empty mask falls through to the machine's processor count below.
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        unsigned count = 0;
        // Each step clears the lowest set bit, so the loop runs once per core: 1011 becomes 1010,
        // 1000, then 0, giving 3.
        for (; process != 0; process &= process - 1) {
            ++count;
        }
        return count;
    }
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? static_cast<unsigned>(info.dwNumberOfProcessors) : 1;
}

}  // namespace brevane::tool
