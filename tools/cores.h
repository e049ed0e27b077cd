#pragma once

namespace brevane::tool {

// The cores this process may run on: those of its CPU set where the system
// keeps one (taskset, a container's share), else all the machine has; 1 in
// a build without threads.
unsigned AvailableCores();

}  // namespace brevane::tool
