#pragma once

namespace brevane::tool {

// A named moment of a write at which the tests stop the tool, as a kill -9
// would stop it then, to see what each moment leaves: the write suites set
// BREVANE_STOP_AT=N, and the N-th point a run passes (counting from 1) writes
// "brevane-tool: stopped at NAME" to standard error and ends the process with
// no clean-up. Without the setting a point does nothing. The setting is read
// here alone, once.
void StopPoint(const char* name);

}  // namespace brevane::tool
