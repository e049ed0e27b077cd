/*
 * Paints a balance analysis over a map that is already in the picture. Each pixel of an owned cell
 * is read back, mixed with its owner's tint and written again, so the terrain still shows through.
 * The paths go on last, in plain white, and have points only if TracePaths ran before.
 */
#include "balance/balance_picture.h"

#include "data/palette.h"
#include "display/rgb_picture.h"
#include "world/scale.h"

namespace brevane {

namespace {

// The picture's colour at a pixel, read back from its bytes.
Colour At(const RgbPicture& picture, int x, int y) {
    // Three bytes per pixel, row after row. Nothing is checked here, so the caller keeps x and y
    // inside the picture.
    const std::uint8_t* p =
        picture.Bytes().data() +
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width()) + static_cast<std::size_t>(x)) * 3;
    return {p[0], p[1], p[2], 0};
}

// Tints for owners when no palette gives their colours.
constexpr Colour kPlainTints[] = {{230, 40, 40, 0},  {40, 90, 240, 0},  {240, 220, 40, 0}, {230, 60, 230, 0},
                                  {40, 220, 230, 0}, {250, 140, 30, 0}, {140, 60, 240, 0}, {255, 255, 255, 0}};

// The sum is computed as int, so 255 and 255 do not wrap; an odd sum rounds up.
std::uint8_t Half(std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>((a + b + 1) / 2); }

}  // namespace

void DrawBalance(const BalanceAnalysis& analysis, const std::vector<Colour>& tints, RgbPicture& picture) {
    // A cell spans two coordinates each way, while a path point is one coordinate and takes scale
    // pixels.
    const int side = 2 * scale;  // pixels per cell
    for (int z = 0; z < kLevelSide && !analysis.part.empty(); ++z) {
        for (int x = 0; x < kLevelSide; ++x) {
            const std::int16_t owner = analysis.part[static_cast<std::size_t>(x + z * kLevelSide)];
            // Tied cells carry -2, which must not become an index into the tints.
            if (owner < 0 || static_cast<std::size_t>(owner) >= tints.size()) {
                continue;
            }
            const Colour tint = tints[static_cast<std::size_t>(owner)];
            for (int py = z * side; py < (z + 1) * side && py < picture.Height(); ++py) {
                for (int px = x * side; px < (x + 1) * side && px < picture.Width(); ++px) {
                    const Colour c = At(picture, px, py);
                    picture.Put(px, py, {Half(c.r, tint.r), Half(c.g, tint.g), Half(c.b, tint.b), 0});
                }
            }
        }
    }
    const Colour white{255, 255, 255, 0};
    for (const OwnerPath& path : analysis.paths) {
        for (const PathPoint& point : path.points) {
            for (int i = 0; i < scale; ++i) {
                for (int j = 0; j < scale; ++j) {
                    picture.Put(scale * point.x + j, scale * point.y + i, white);
                }
            }
        }
    }
}

std::vector<Colour> BalanceTints(const BalanceAnalysis& analysis, bool coloured) {
    std::vector<Colour> tints;
    for (std::size_t i = 0; i < analysis.owners.size(); ++i) {
        // The plain tints repeat after eight: the owner at index 8 gets the first again.
        tints.push_back(coloured ? OwnerColour(analysis.owners[i].owner)
                                 : kPlainTints[i % (sizeof kPlainTints / sizeof kPlainTints[0])]);
    }
    return tints;
}

}  // namespace brevane
