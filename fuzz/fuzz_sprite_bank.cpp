// The sprite bank loader on any bytes, then every sprite drawn at several
// places, some of them off the surface.
#include <algorithm>
#include <climits>

#include "data/palette.h"
#include "data/sprite_bank.h"
#include "data/sprite_damage.h"
#include "display/software_screen.h"
#include "display/video.h"
#include "fuzz_file.h"
#include "render/sprite_blitter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevane;
    static SDL_Surface* surface = CreateSoftwareScreen();
    static Palette colours{};
    screen = surface;
    palette = &colours;
    SpriteBank bank;
    const std::string& path = fuzz::WriteInput(data, size);
    const bool loaded = LoadSpriteBank(path.c_str(), &bank);
    if (ReadSpriteBank(path).verdict.Loaded() != loaded) {
        __builtin_trap();  // the loader goes by its inner reader's verdict
    }
    if (!loaded) {
        if (bank.image != nullptr || bank.count != 0) {
            __builtin_trap();  // a refused file leaves the bank empty
        }
        return 0;
    }
    const std::vector<std::uint32_t> damaged = FindDamagedSprites(bank);
    const int places[][2] = {{0, 0}, {700, 700}, {-40, 20}, {20, -40}, {767, 767}, {INT_MAX - 3, INT_MIN + 3}};
    for (std::uint32_t i = 0; i <= bank.count; ++i) {  // one past the last, too
        for (const auto& place : places) {
            DrawSprite(place[0], place[1], &bank, static_cast<int>(i));
        }
        if (i == bank.count) {
            break;
        }
        const bool is_damaged = std::binary_search(damaged.begin(), damaged.end(), i);
        if (is_damaged != (DecodeSprite(bank, i, [](std::int64_t, int, std::uint8_t) {}) == SpriteRead::damaged)) {
            __builtin_trap();  // the quick damage scan must agree with the decoder
        }
    }
    FreeSpriteBank(&bank);
    return 0;
}
