#pragma once

#include <string>
#include <vector>

namespace brevane::tool {

// The sprite number of a file named as sprites names them (NNNN.png, digits
// only, ".png" in any case); -1 for every other name.
long SpriteNumber(const std::string& name);

// Numbers in rising order as runs: "0 to 3, 5, 7 to 9".
std::string NumberRuns(const std::vector<long>& numbers);

}  // namespace brevane::tool
