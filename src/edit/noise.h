#pragma once

#include <cstdint>

namespace brevane {

// SplitMix64: the state moves on by 0x9E3779B97F4A7C15 and is mixed into the
// output. Small, fast, and defined by integer arithmetic alone, so a seed
// gives the same numbers on every platform (the standard library's
// distributions do not).
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();

private:
    std::uint64_t state_;
};

// The noise amount, -strength..strength, of one cell in one dab: taken from
// the first output of a SplitMix64 whose state is
//   seed << 32 | dab << 14 | cell
// (cell 0..16383 as x + z * 128, dab the dab's place in its stroke), the
// output's top 32 bits r giving (r * (2 * strength + 1)) >> 32, less strength.
// It depends on the seed, the dab and the cell alone, not on the order in
// which cells are visited.
std::int32_t NoiseAmount(std::uint32_t seed, std::uint32_t dab, std::uint32_t cell, std::int32_t strength);

}  // namespace brevane
