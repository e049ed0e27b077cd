#pragma once

// The level file of a sample data set, for the targets that replay what they
// read on a real level.
#include <cstdint>
#include <utility>
#include <vector>

#include "sample/sample_data.h"

namespace brevane::fuzz {

// The level of the sample data set that seed makes; a set without one is a
// fault of the sample generator.
inline std::vector<std::uint8_t> SampleLevelFile(std::uint64_t seed) {
    for (SampleFile& file : MakeSampleDataSet(seed)) {
        if (file.path.find("levels/") == 0) {
            return std::move(file.bytes);
        }
    }
    __builtin_trap();
}

}  // namespace brevane::fuzz
