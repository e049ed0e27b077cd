#pragma once

#include <cstdint>
#include <vector>

namespace brevane::bench {

// A 191,987-byte level image: heights over the whole range and 2000 units.
std::vector<std::uint8_t> FullLevelImage();

}  // namespace brevane::bench
