#pragma once

#include <cstdint>

namespace brevane {

class Landscape;

// What a level holds, as check and the gallery tell it.
struct LevelFacts {
    int units[5] = {};  // of owners 0 to 3, then of every other owner
    int buildings = 0;
    std::uint16_t lowest = 0;
    std::uint16_t highest = 0;
};

LevelFacts CountLevel(const Landscape& ground);

}  // namespace brevane
