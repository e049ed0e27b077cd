#pragma once

#include <string>

namespace brevane {

// A place of the level in messages: "x,z".
inline std::string PlaceText(int x, int z) { return std::to_string(x) + "," + std::to_string(z); }

}  // namespace brevane
