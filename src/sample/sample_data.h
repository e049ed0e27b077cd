#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brevane {

struct SampleFile {
    std::string path;  // below the data set's folder, with '/'
    std::vector<std::uint8_t> bytes;
};

// A complete, valid data set made from seed alone: palette, both sprite banks,
// language file and level. The same seed gives the same bytes.
std::vector<SampleFile> MakeSampleDataSet(std::uint64_t seed);

// Another level for the set of seed, levels/levl(2131 + k).dat for k >= 1,
// made like the first from a seed of its own.
SampleFile MakeExtraSampleLevel(std::uint64_t seed, int k);

}  // namespace brevane
