#pragma once

#include <cstdint>

namespace brevane {

// How a brush's amount thins out from its centre cell to its edge.
enum class Falloff { constant, linear, smooth };

// The weight of a cell in a brush of radius r (0..64) whose centre lies
// squared_distance (dx * dx + dz * dz, at most r * r) from the brush centre,
// in 1/65536ths: 65536 at the centre for every falloff. With d the distance
// and t = d / (r + 1), in 16.16 fixed point and rounded down at each step:
//   constant  65536
//   linear    65536 * (1 - t)
//   smooth    65536 * (1 - t * t * (3 - 2 * t))
// So every touched cell gets some of the amount, a radius of 0 gives the
// centre all of it, and the same inputs give the same weight on every machine.
std::uint32_t FalloffWeight(Falloff falloff, int squared_distance, int radius);

// The largest whole number whose square is at most value.
std::uint64_t SquareRootDown(std::uint64_t value);

// a / b rounded to the nearest whole number, halves away from zero (b > 0).
// Inline: with b a constant where it is called, the division is cheap.
inline std::int64_t DivideRounded(std::int64_t a, std::int64_t b) {
    return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b);
}

}  // namespace brevane
