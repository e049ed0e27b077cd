#pragma once

namespace brevane::tool {

// The cores this process may run on: those of its CPU set or affinity mask
// (taskset, a container's share), else all the machine has; 1 in a build
// without threads (platform/cores_posix.cpp, platform/cores_windows.cpp).
unsigned AvailableCores();

}  // namespace brevane::tool
