#pragma once

namespace brevane::tool {

// Whether standard error is a terminal (on Windows a console), where a line
// can be written over in place.
bool ErrorsGoToATerminal();

}  // namespace brevane::tool
