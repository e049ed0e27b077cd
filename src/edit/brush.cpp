#include "edit/brush.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "edit/noise.h"

namespace brevane {

namespace {

constexpr std::int64_t kFull = 65536;  // the weight of a cell at the centre

std::uint16_t Clamp(std::int64_t height) {
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(height, 0, 65535));
}

// The share of amount that weight gives, rounded.
std::int64_t Weighted(std::int64_t amount, std::uint32_t weight) { return DivideRounded(amount * weight, kFull); }

// Moves height towards target by at most step.
std::int64_t Towards(std::int64_t height, std::int64_t target, std::int64_t step) {
    return height < target ? std::min(height + step, target) : std::max(height - step, target);
}

// percent * weight of the way from height to the mean of its count
// neighbours (whose heights add up to sum), rounded. The divisor is a constant
// in each case, which keeps the whole-map smoothing fast.
std::int64_t SmoothStep(std::int64_t height, std::int64_t sum, int count, std::int64_t percent, std::uint32_t weight) {
    const std::int64_t pull = (sum - count * height) * percent * weight;
    switch (count) {
        case 8:
            return DivideRounded(pull, 8 * 100 * kFull);
        case 5:
            return DivideRounded(pull, 5 * 100 * kFull);
        default:
            return DivideRounded(pull, 3 * 100 * kFull);
    }
}

// The heights of the up to eight neighbours of (x, z) inside the map, added up.
std::int64_t NeighbourSum(const std::uint16_t* heights, int x, int z, int& count) {
    if (x > 0 && x + 1 < kLevelSide && z > 0 && z + 1 < kLevelSide) {
        const std::uint16_t* c = heights + x + z * kLevelSide;
        count = 8;
        return std::int64_t{c[-kLevelSide - 1]} + c[-kLevelSide] + c[-kLevelSide + 1] + c[-1] + c[1] +
               c[kLevelSide - 1] + c[kLevelSide] + c[kLevelSide + 1];
    }
    std::int64_t sum = 0;
    count = 0;
    for (int dz = -1; dz <= 1; ++dz) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int nz = z + dz;
            if ((dx != 0 || dz != 0) && nx >= 0 && nx < kLevelSide && nz >= 0 && nz < kLevelSide) {
                sum += heights[nx + nz * kLevelSide];
                ++count;
            }
        }
    }
    return sum;
}

// The new height of one cell; heights are those before the dab.
std::uint16_t NewHeight(const BrushStroke& stroke, const std::uint16_t* heights, std::size_t cell, std::uint32_t weight,
                        std::uint32_t dab, std::uint32_t origin, int target) {
    const std::int64_t h = heights[cell];
    switch (stroke.tool) {
        case BrushTool::raise:
            return Clamp(h + Weighted(stroke.strength, weight));
        case BrushTool::lower:
            return Clamp(h - Weighted(stroke.strength, weight));
        case BrushTool::flatten:
            return Clamp(Towards(h, target, Weighted(stroke.strength, weight)));
        case BrushTool::smooth: {
            int count = 0;
            const int x = static_cast<int>(cell % kLevelSide);
            const int z = static_cast<int>(cell / kLevelSide);
            const std::int64_t sum = NeighbourSum(heights, x, z, count);
            return Clamp(h + SmoothStep(h, sum, count, stroke.strength, weight));
        }
        case BrushTool::noise:
            return Clamp(h + Weighted(NoiseAmount(stroke.seed, dab, origin, stroke.strength), weight));
        case BrushTool::set:
            return Clamp(stroke.height);
    }
    return static_cast<std::uint16_t>(h);
}

}  // namespace

DabScratch::DabScratch() : slot_(kLevelCells, -1) {}

const std::vector<DabScratch::Touch>& DabScratch::Gather(MapPoint centre, int radius, Falloff falloff,
                                                         Symmetry symmetry) {
    for (const Touch& touch : touches_) {
        slot_[touch.cell] = -1;  // set or not, it is free again
    }
    touches_.clear();
    // The weights of one quadrant and the half width of each row, kept while
    // the radius and falloff stay: a stroke works them out once.
    if (radius != radius_ || falloff != falloff_) {
        radius_ = radius;
        falloff_ = falloff;
        weights_.assign(static_cast<std::size_t>((radius + 1) * (radius + 1)), 0);
        half_widths_.assign(static_cast<std::size_t>(radius + 1), 0);
        for (int dz = 0; dz <= radius; ++dz) {
            for (int dx = 0; dx * dx + dz * dz <= radius * radius; ++dx) {
                weights_[static_cast<std::size_t>(dx + dz * (radius + 1))] =
                    FalloffWeight(falloff, dx * dx + dz * dz, radius);
                half_widths_[static_cast<std::size_t>(dz)] = dx;
            }
        }
    }
    const int highest = kLevelSide - 1;
    const std::vector<MapPoint> copies = SymmetricCopies(centre, symmetry, highest);
    // Copies more than two radii apart share no cell: no cell needs looking up.
    bool apart = true;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        for (std::size_t j = i + 1; j < copies.size(); ++j) {
            apart = apart && (std::abs(copies[i].x - copies[j].x) > 2 * radius ||
                              std::abs(copies[i].z - copies[j].z) > 2 * radius);
        }
    }
    for (const MapPoint& copy : copies) {
        const bool flip_x = copy.x != centre.x;
        const bool flip_z = copy.z != centre.z;
        for (int dz = -radius; dz <= radius; ++dz) {
            const int z = copy.z + dz;
            if (z < 0 || z > highest) {
                continue;
            }
            const int half = half_widths_[static_cast<std::size_t>(std::abs(dz))];
            const std::uint32_t* row = weights_.data() + std::abs(dz) * (radius + 1);
            const int oz = flip_z ? highest - z : z;
            const int x_end = std::min(copy.x + half, highest);
            for (int x = std::max(copy.x - half, 0); x <= x_end; ++x) {
                const int dx = x - copy.x;
                const Touch touch{static_cast<std::uint16_t>(x + z * kLevelSide),
                                  static_cast<std::uint16_t>((flip_x ? highest - x : x) + oz * kLevelSide),
                                  row[std::abs(dx)], static_cast<std::uint32_t>(dx * dx + dz * dz)};
                if (apart) {
                    touches_.push_back(touch);
                    continue;
                }
                // The nearest centre, not the largest weight: where weights
                // are equal (the constant falloff, or rounding) only the
                // distance keeps each cell with the copy its mirror takes.
                // Copies equally near (a half turn's, on the line between
                // the centres) give the same weight; the smaller origin
                // then, as the mirror cell takes that origin too.
                std::int32_t& slot = slot_[touch.cell];
                if (slot < 0) {
                    slot = static_cast<std::int32_t>(touches_.size());
                    touches_.push_back(touch);
                    continue;
                }
                Touch& kept = touches_[static_cast<std::size_t>(slot)];
                if (touch.distance < kept.distance || (touch.distance == kept.distance && touch.origin < kept.origin)) {
                    kept = touch;
                }
            }
        }
    }
    return touches_;
}

int FlattenTarget(const BrushStroke& stroke, const LevelDocument& document) {
    if (stroke.height >= 0 || stroke.dabs.empty()) {
        return std::max(stroke.height, 0);
    }
    return document.HeightAt(stroke.dabs.front().x, stroke.dabs.front().z);
}

void ApplyDab(const BrushStroke& stroke, MapPoint centre, std::uint32_t dab, int target, Symmetry symmetry,
              const Limiting& limit, StepRecorder& recorder, DabScratch& scratch) {
    const std::vector<DabScratch::Touch>& touches = scratch.Gather(centre, stroke.radius, stroke.falloff, symmetry);
    // Every new height from the heights before the dab, then all written:
    // smoothing reads neighbours that the same dab changes.
    const std::uint16_t* heights = recorder.Document().Heights().data();
    std::vector<std::uint16_t>& computed = scratch.computed;
    computed.resize(touches.size());
    for (std::size_t i = 0; i < touches.size(); ++i) {
        computed[i] = NewHeight(stroke, heights, touches[i].cell, touches[i].weight, dab, touches[i].origin, target);
    }
    for (std::size_t i = 0; i < touches.size(); ++i) {
        if (limit.AllowsCell(touches[i].cell)) {
            recorder.SetHeight(touches[i].cell, computed[i]);
        }
    }
}

namespace {

// The whole-map forms, each on every cell, the limit aside. In 32 bits,
// where the compiler works many cells at once.

void RaiseEveryCell(std::uint16_t* heights, int strength) {
    for (std::size_t cell = 0; cell < kLevelCells; ++cell) {
        heights[cell] = static_cast<std::uint16_t>(std::min(heights[cell] + strength, 65535));
    }
}

void LowerEveryCell(std::uint16_t* heights, int strength) {
    for (std::size_t cell = 0; cell < kLevelCells; ++cell) {
        heights[cell] = static_cast<std::uint16_t>(std::max(heights[cell] - strength, 0));
    }
}

void FlattenEveryCell(std::uint16_t* heights, int strength, int target) {
    for (std::size_t cell = 0; cell < kLevelCells; ++cell) {
        const int h = heights[cell];
        heights[cell] =
            static_cast<std::uint16_t>(h < target ? std::min(h + strength, target) : std::max(h - strength, target));
    }
}

void NoiseEveryCell(std::uint16_t* heights, int strength, std::uint32_t seed) {
    for (std::uint32_t n = 0; n < kLevelCells / 2; ++n) {
        std::int32_t even = 0;
        std::int32_t odd = 0;
        NoisePair(seed, 0, n, strength, even, odd);
        heights[2 * n] = static_cast<std::uint16_t>(std::clamp(heights[2 * n] + even, 0, 65535));
        heights[2 * n + 1] = static_cast<std::uint16_t>(std::clamp(heights[2 * n + 1] + odd, 0, 65535));
    }
}

// The sums of three along row z of before, into out: each cell with its
// left and right neighbours (an edge cell with the one it has).
void RowThrees(const std::array<std::uint16_t, kLevelCells>& before, int z, std::int32_t* out) {
    const std::uint16_t* row = before.data() + z * kLevelSide;
    out[0] = row[0] + row[1];
    for (int x = 1; x + 1 < kLevelSide; ++x) {
        out[x] = row[x - 1] + row[x] + row[x + 1];
    }
    out[kLevelSide - 1] = row[kLevelSide - 2] + row[kLevelSide - 1];
}

// h pulled by percent towards the mean of its count neighbours, whose sum is
// sum, rounded.
std::int32_t Pulled(std::int32_t h, std::int32_t sum, std::int32_t count, std::int32_t percent) {
    const std::int32_t pull = (sum - count * h) * percent;
    switch (count) {
        case 8:
            return h + static_cast<std::int32_t>(DivideRounded(pull, 800));
        case 5:
            return h + static_cast<std::int32_t>(DivideRounded(pull, 500));
        default:
            return h + static_cast<std::int32_t>(DivideRounded(pull, 300));
    }
}

// Smoothing reads every cell's neighbours before any changes: from before,
// by sums of three along each row. At full weight the pull is
// percent * (sum - count * h) / (count * 100), which fits in 32 bits.
void SmoothEveryCell(std::uint16_t* heights, std::int32_t percent,
                     const std::array<std::uint16_t, kLevelCells>& before) {
    std::array<std::int32_t, 3 * kLevelSide> threes{};  // the row sums of rows z - 1, z and z + 1
    std::int32_t* above = threes.data();
    std::int32_t* here = threes.data() + kLevelSide;
    std::int32_t* below = threes.data() + 2 * kLevelSide;
    RowThrees(before, 0, here);
    for (int z = 0; z < kLevelSide; ++z) {
        const bool top = z == 0;
        const bool bottom = z + 1 == kLevelSide;
        if (!bottom) {
            RowThrees(before, z + 1, below);
        }
        const int rows = 3 - top - bottom;
        const std::uint16_t* row = before.data() + z * kLevelSide;
        std::uint16_t* out = heights + z * kLevelSide;
        const auto sum_at = [&](int x) { return (top ? 0 : above[x]) + here[x] + (bottom ? 0 : below[x]) - row[x]; };
        out[0] = static_cast<std::uint16_t>(Pulled(row[0], sum_at(0), 2 * rows - 1, percent));
        out[kLevelSide - 1] =
            static_cast<std::uint16_t>(Pulled(row[kLevelSide - 1], sum_at(kLevelSide - 1), 2 * rows - 1, percent));
        if (top || bottom) {
            for (int x = 1; x + 1 < kLevelSide; ++x) {
                out[x] = static_cast<std::uint16_t>(Pulled(row[x], sum_at(x), 5, percent));
            }
        } else {
            for (int x = 1; x + 1 < kLevelSide; ++x) {
                const std::int32_t h = row[x];
                const std::int32_t pull = (above[x] + here[x] + below[x] - 9 * h) * percent;
                out[x] = static_cast<std::uint16_t>(h + (pull >= 0 ? (pull + 400) / 800 : -((400 - pull) / 800)));
            }
        }
        std::swap(above, here);
        std::swap(here, below);
    }
}

void ApplyToEveryCell(const BrushStroke& stroke, StepRecorder& recorder) {
    std::uint16_t* heights = recorder.AllHeights();
    switch (stroke.tool) {
        case BrushTool::raise:
            return RaiseEveryCell(heights, stroke.strength);
        case BrushTool::lower:
            return LowerEveryCell(heights, stroke.strength);
        case BrushTool::flatten:
            return FlattenEveryCell(heights, stroke.strength, stroke.height);
        case BrushTool::noise:
            return NoiseEveryCell(heights, stroke.strength, stroke.seed);
        case BrushTool::set:
            std::fill(heights, heights + kLevelCells, Clamp(stroke.height));
            return;
        case BrushTool::smooth: {
            // From a copy: heights are the document's own, written in place.
            const std::array<std::uint16_t, kLevelCells> before = recorder.Document().Heights();
            return SmoothEveryCell(heights, stroke.strength, before);
        }
    }
}

}  // namespace

void ApplyWholeMap(const BrushStroke& stroke, const Limiting& limit, StepRecorder& recorder) {
    ApplyToEveryCell(stroke, recorder);
    if (limit.none) {
        return;
    }
    // Every cell at once is what keeps the whole-map forms fast; the cells
    // outside the limit are put back after.
    std::uint16_t* heights = recorder.AllHeights();
    const std::uint16_t* before = recorder.HeightsBefore();
    for (std::size_t cell = 0; cell < kLevelCells; ++cell) {
        if (!limit.AllowsCell(cell)) {
            heights[cell] = before[cell];
        }
    }
}

}  // namespace brevane
