#include "edit/noise.h"

namespace brevane {

std::uint64_t SplitMix64::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

std::int32_t NoiseAmount(std::uint32_t seed, std::uint32_t dab, std::uint32_t cell, std::int32_t strength) {
    SplitMix64 random(static_cast<std::uint64_t>(seed) << 32 | static_cast<std::uint64_t>(dab) << 14 | cell);
    const std::uint64_t r = random.Next() >> 32;
    const std::uint64_t span = 2 * static_cast<std::uint64_t>(strength) + 1;
    return static_cast<std::int32_t>((r * span) >> 32) - strength;
}

}  // namespace brevane
