/*
 * Takes one cell's amount from its pair: cell 7 is the odd half of pair 3.
 */
#include "edit/noise.h"

namespace brevane {

std::int32_t NoiseAmount(std::uint32_t seed, std::uint32_t dab, std::uint32_t cell, std::int32_t strength) {
    std::int32_t even = 0;
    std::int32_t odd = 0;
    NoisePair(seed, dab, cell / 2, strength, even, odd);
    return cell % 2 == 0 ? even : odd;
}

}  // namespace brevane
