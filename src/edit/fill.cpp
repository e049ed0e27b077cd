/*
 * Floods outward from a cell and its symmetric copies over ground of nearly the same height and
 * sets the cells it reaches to one height. The flood reads the heights from before the step and
 * merely marks cells; the recorder is written to once the copies are done.
 */
#include "edit/fill.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace brevane {

void Fill(const Filling& filling, Symmetry symmetry, const Limiting& limit, StepRecorder& recorder) {
    const std::uint16_t* before = recorder.HeightsBefore();
    std::vector<std::uint8_t> filled(kLevelCells, 0);
    // seen belongs to one copy's flood, while filled gathers the cells of them all, so a cell that
    // two floods reach is still set once.
    std::vector<std::uint8_t> seen(kLevelCells, 0);
    std::vector<std::uint16_t> pending;
    for (const MapPoint& start : SymmetricCopies(filling.at, symmetry, kLevelSide - 1)) {
        if (!limit.Allows(start.x, start.z)) {
            continue;
        }
        // Each copy floods from its own start height: the map need not be symmetric.
        std::fill(seen.begin(), seen.end(), 0);
        const auto first = static_cast<std::uint16_t>(start.x + start.z * kLevelSide);
        const int base = before[first];
        seen[first] = 1;
        pending.assign(1, first);
        while (!pending.empty()) {
            const std::uint16_t cell = pending.back();
            pending.pop_back();
            filled[cell] = 1;
            const int x = cell % kLevelSide;
            const int z = cell / kLevelSide;
            const MapPoint around[4] = {{x - 1, z}, {x + 1, z}, {x, z - 1}, {x, z + 1}};
            for (const MapPoint& next : around) {
                if (next.x < 0 || next.x >= kLevelSide || next.z < 0 || next.z >= kLevelSide ||
                    !limit.Allows(next.x, next.z)) {
                    continue;
                }
                const auto n = static_cast<std::uint16_t>(next.x + next.z * kLevelSide);
                // The height is compared with the start cell, not the neighbour, so the flood does
                // not creep up a slope: base 100 with tolerance 5 takes 95 to 105. Marking seen
                // when a cell is pushed keeps it from being pending twice.
                if (seen[n] == 0 && std::abs(before[n] - base) <= filling.tolerance) {
                    seen[n] = 1;
                    pending.push_back(n);
                }
            }
        }
    }
    for (std::size_t cell = 0; cell < kLevelCells; ++cell) {
        if (filled[cell] != 0) {
            recorder.SetHeight(cell, static_cast<std::uint16_t>(filling.height));
        }
    }
}

}  // namespace brevane
