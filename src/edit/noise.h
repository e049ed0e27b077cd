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
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

// The noise amount, -strength..strength, of one cell in one dab. Cells go
// in pairs, 2n and 2n + 1 (cell = x + z * 128, 0..16383), and each pair takes
// the first output of a SplitMix64 whose state is
//   seed << 32 | dab << 14 | n
// (dab the dab's place in its stroke): its top 32 bits are the even cell's
// r, its low 32 bits the odd cell's, and r gives (r * (2 * strength + 1)) >> 32,
// less strength. It depends on the seed, the dab and the cell alone, not on
// the order in which cells are visited.
std::int32_t NoiseAmount(std::uint32_t seed, std::uint32_t dab, std::uint32_t cell, std::int32_t strength);

// The amounts of cells 2n and 2n + 1 at once, as NoiseAmount gives them.
// Inline: the whole-map noise makes 8192 calls.
inline void NoisePair(std::uint32_t seed, std::uint32_t dab, std::uint32_t n, std::int32_t strength, std::int32_t& even,
                      std::int32_t& odd) {
    SplitMix64 random(static_cast<std::uint64_t>(seed) << 32 | static_cast<std::uint64_t>(dab) << 14 | n);
    const std::uint64_t r = random.Next();
    const std::uint64_t span = 2 * static_cast<std::uint64_t>(strength) + 1;
    even = static_cast<std::int32_t>(((r >> 32) * span) >> 32) - strength;
    odd = static_cast<std::int32_t>(((r & 0xFFFFFFFFu) * span) >> 32) - strength;
}

}  // namespace brevane
