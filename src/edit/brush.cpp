#include "edit/brush.h"

#include <algorithm>
#include <array>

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
        slot_[touch.cell] = -1;
    }
    touches_.clear();
    const int highest = kLevelSide - 1;
    const std::vector<MapPoint> copies = SymmetricCopies(centre, symmetry, highest);
    for (const MapPoint& copy : copies) {
        const bool flip_x = copy.x != centre.x;
        const bool flip_z = copy.z != centre.z;
        for (int dz = -radius; dz <= radius; ++dz) {
            const int z = copy.z + dz;
            if (z < 0 || z > highest) {
                continue;
            }
            for (int dx = -radius; dx <= radius; ++dx) {
                const int x = copy.x + dx;
                const int squared = dx * dx + dz * dz;
                if (x < 0 || x > highest || squared > radius * radius) {
                    continue;
                }
                const std::uint32_t weight = FalloffWeight(falloff, squared, radius);
                const auto cell = static_cast<std::uint16_t>(x + z * kLevelSide);
                const int ox = flip_x ? highest - x : x;
                const int oz = flip_z ? highest - z : z;
                const auto origin = static_cast<std::uint16_t>(ox + oz * kLevelSide);
                std::int32_t& slot = slot_[cell];
                if (slot < 0) {
                    slot = static_cast<std::int32_t>(touches_.size());
                    touches_.push_back({cell, origin, weight});
                } else if (weight > touches_[static_cast<std::size_t>(slot)].weight) {
                    touches_[static_cast<std::size_t>(slot)] = {cell, origin, weight};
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
              StepRecorder& recorder, DabScratch& scratch) {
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
        recorder.SetHeight(touches[i].cell, computed[i]);
    }
}

void ApplyWholeMap(const BrushStroke& stroke, StepRecorder& recorder) {
    std::uint16_t* heights = recorder.AllHeights();
    const std::int64_t s = stroke.strength;
    switch (stroke.tool) {
        case BrushTool::raise:
            for (std::size_t cell = 0; cell < kLevelCells; ++cell) {
                heights[cell] = Clamp(heights[cell] + s);
            }
            return;
        case BrushTool::lower:
            for (std::size_t cell = 0; cell < kLevelCells; ++cell) {
                heights[cell] = Clamp(heights[cell] - s);
            }
            return;
        case BrushTool::flatten:
            for (std::size_t cell = 0; cell < kLevelCells; ++cell) {
                heights[cell] = Clamp(Towards(heights[cell], stroke.height, s));
            }
            return;
        case BrushTool::noise:
            for (std::size_t cell = 0; cell < kLevelCells; ++cell) {
                const std::int32_t amount =
                    NoiseAmount(stroke.seed, 0, static_cast<std::uint32_t>(cell), stroke.strength);
                heights[cell] = Clamp(heights[cell] + amount);
            }
            return;
        case BrushTool::set:
            std::fill(heights, heights + kLevelCells, Clamp(stroke.height));
            return;
        case BrushTool::smooth:
            break;
    }
    // Smoothing reads every cell's neighbours before any changes: from a
    // copy, by sums of three along each row.
    const std::array<std::uint16_t, kLevelCells> before = recorder.Document().Heights();
    std::array<std::int32_t, 3 * kLevelSide> threes{};  // the row sums of rows z - 1, z and z + 1
    const auto row_threes = [&before](int z, std::int32_t* out) {
        const std::uint16_t* row = before.data() + z * kLevelSide;
        for (int x = 0; x < kLevelSide; ++x) {
            out[x] = row[x] + (x > 0 ? row[x - 1] : 0) + (x + 1 < kLevelSide ? row[x + 1] : 0);
        }
    };
    for (int z = 0; z < kLevelSide; ++z) {
        std::int32_t* above = threes.data();
        std::int32_t* here = threes.data() + kLevelSide;
        std::int32_t* below = threes.data() + 2 * kLevelSide;
        if (z == 0) {
            row_threes(0, here);
        } else {
            std::copy(here, here + kLevelSide, above);
            std::copy(below, below + kLevelSide, here);
        }
        if (z + 1 < kLevelSide) {
            row_threes(z + 1, below);
        }
        const int rows = 1 + (z > 0) + (z + 1 < kLevelSide);
        for (int x = 0; x < kLevelSide; ++x) {
            const int columns = 1 + (x > 0) + (x + 1 < kLevelSide);
            const std::size_t cell = static_cast<std::size_t>(x + z * kLevelSide);
            const std::int64_t h = before[cell];
            const std::int64_t sum = (z > 0 ? above[x] : 0) + here[x] + (z + 1 < kLevelSide ? below[x] : 0) - h;
            heights[cell] = Clamp(h + SmoothStep(h, sum, rows * columns - 1, s, static_cast<std::uint32_t>(kFull)));
        }
    }
}

}  // namespace brevane
