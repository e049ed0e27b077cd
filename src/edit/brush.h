#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "edit/change.h"
#include "edit/command.h"

namespace brevane {

// Room to work a dab in, kept from dab to dab so that a stroke allocates
// nothing after its first dab.
class DabScratch {
public:
    DabScratch();
    struct Touch {
        std::uint16_t cell;
        std::uint16_t origin;  // the cell in the frame of the dab as given (for noise)
        std::uint32_t weight;
        std::uint32_t distance;  // dx * dx + dz * dz from the centre of the copy it was taken from
    };
    // The cells of one dab and its symmetric copies, each once, with the
    // weight and origin of the copy whose centre is nearest (of copies
    // equally near, the one whose origin is the smaller cell index).
    const std::vector<Touch>& Gather(MapPoint centre, int radius, Falloff falloff, Symmetry symmetry);

    // Room for the new heights of the cells gathered.
    std::vector<std::uint16_t> computed;

private:
    std::vector<std::int32_t> slot_;  // per cell: its place in touches_, or -1
    std::vector<Touch> touches_;
    int radius_ = -1;
    Falloff falloff_ = Falloff::constant;
    std::vector<std::uint32_t> weights_;  // at dx + dz * (radius_ + 1), dx and dz 0..radius_
    std::vector<int> half_widths_;        // per dz 0..radius_: the largest dx within the radius
};

// The flatten target of a stroke: the height given, or that of the first
// dab's centre cell now.
int FlattenTarget(const BrushStroke& stroke, const LevelDocument& document);

// One dab of stroke at centre, the dab-th of its stroke; target as FlattenTarget gave it.
// Cells outside the limit keep their heights.
void ApplyDab(const BrushStroke& stroke, MapPoint centre, std::uint32_t dab, int target, Symmetry symmetry,
              const Limiting& limit, StepRecorder& recorder, DabScratch& scratch);

// The whole-map form of stroke: every cell inside the limit at full weight, no symmetry.
void ApplyWholeMap(const BrushStroke& stroke, const Limiting& limit, StepRecorder& recorder);

}  // namespace brevane
