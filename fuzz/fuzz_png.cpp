// The PNG decoding of heights.png (any grey picture, at either end of the
// scales) and of sprite pictures on hostile bytes: a fault or a
// picture, never a crash, and (under -malloc_limit_mb)
// never an allocation the size a header or a chunk merely claims.
#include <memory>
#include <string>
#include <vector>

#include "data/level_file.h"
#include "exchange/level_text.h"
#include "exchange/sprite_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevane;
    const std::vector<std::uint8_t> file(data, data + size);
    auto level = std::make_unique<LevelImage>();
    for (const int scale : {kDefaultHeightScale, kMostHeightScale}) {
        (void)ReadHeightsPng("heights.png", file, *level, scale);
    }
    Palette colours{};
    for (int n = 0; n < 256; ++n) {
        colours.entries[n] = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n * 7),
                              static_cast<std::uint8_t>(255 - n), 0};
    }
    std::uint64_t nearest = 0;
    std::vector<std::uint8_t> rows;
    // Taken as meant, so that pictures without transparency get as far as their rows.
    const Expected<SpriteRowsFacts, std::string> counted =
        PackSpritePng("0000.png", file, colours, true, nearest, nullptr, true);
    const Expected<SpriteRowsFacts, std::string> made =
        PackSpritePng("0000.png", file, colours, true, nearest, &rows, true);
    if (counted.has_value() != made.has_value() ||
        (made && (made->row_bytes != counted->row_bytes || rows.size() != made->row_bytes))) {
        __builtin_trap();  // the count of the first pass is what the second makes
    }
    return 0;
}
