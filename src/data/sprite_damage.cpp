#include "data/sprite_damage.h"

#include <algorithm>

namespace brevane {

std::vector<std::uint32_t> FindDamagedSprites(const SpriteBank& bank) {
    std::vector<std::uint32_t> damaged;
    if (bank.image == nullptr) {
        return damaged;
    }
    // A row that starts at position p ends where the walk over its control
    // bytes meets a 0, whatever came before p: so rows[p], the number of whole
    // rows that follow one another from p, can be filled from the back.
    const std::int64_t size = bank.fileSize;
    constexpr std::uint16_t kMostRows = 0xFFFF;  // no sprite has more
    std::vector<std::int32_t> row_end(static_cast<std::size_t>(size) + 1, -1);
    std::vector<std::uint16_t> rows(static_cast<std::size_t>(size) + 1, 0);
    for (std::int64_t p = size - 1; p >= 0; --p) {
        const auto k = static_cast<std::int8_t>(bank.image[p]);
        std::int64_t end = -1;
        if (k == 0) {
            end = p + 1;
        } else {
            const std::int64_t next = p + 1 + (k > 0 ? k : 0);
            end = next < size ? row_end[static_cast<std::size_t>(next)] : -1;
        }
        row_end[static_cast<std::size_t>(p)] = static_cast<std::int32_t>(end);
        if (end >= 0) {
            rows[static_cast<std::size_t>(p)] =
                static_cast<std::uint16_t>(std::min<int>(kMostRows, 1 + rows[static_cast<std::size_t>(end)]));
        }
    }
    for (std::uint32_t i = 0; i < bank.count; ++i) {
        const std::uint16_t height = bank.heights[i];
        if (height == 0) {
            continue;
        }
        if (bank.offsets[i] >= size || rows[bank.offsets[i]] < height) {
            damaged.push_back(i);
        }
    }
    return damaged;
}

}  // namespace brevane
