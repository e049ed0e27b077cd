#include "edit/falloff.h"

namespace brevane {

std::uint64_t SquareRootDown(std::uint64_t value) {
    // Bit by bit from the top: integers alone, so every platform agrees.
    std::uint64_t root = 0;
    std::uint64_t bit = std::uint64_t{1} << 62;
    while (bit > value) {
        bit >>= 2;
    }
    while (bit != 0) {
        if (value >= root + bit) {
            value -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return root;
}

std::uint32_t FalloffWeight(Falloff falloff, int squared_distance, int radius) {
    constexpr std::uint64_t kOne = 65536;
    if (falloff == Falloff::constant) {
        return kOne;
    }
    // d in 16.16: the square root of the squared distance times 2^32.
    const std::uint64_t d = SquareRootDown(static_cast<std::uint64_t>(squared_distance) << 32);
    const std::uint64_t t = d / static_cast<std::uint64_t>(radius + 1);  // below kOne, as d <= r
    if (falloff == Falloff::linear) {
        return static_cast<std::uint32_t>(kOne - t);
    }
    const std::uint64_t drop = (t * t * (3 * kOne - 2 * t)) >> 32;
    return static_cast<std::uint32_t>(kOne - drop);
}

}  // namespace brevane
