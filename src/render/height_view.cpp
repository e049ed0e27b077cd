/*
 * Draws a landscape with its land coloured by height relative to the level's own range.
 * DrawHeights first finds that range over all cells, then takes each land cell through
 * HeightsRampColour for its base colour and ShadedHeightsColour for the light on its slope.
 * Objects follow once every cell is filled, as the squares would otherwise cover them.
 */
#include "render/height_view.h"

#include <algorithm>
#include <array>

#include "display/rgb_picture.h"
#include "render/terrain_colour.h"
#include "world/landscape.h"
#include "world/object.h"
#include "world/scale.h"

namespace brevane {

namespace {

constexpr int kRampEnd = 1024;
constexpr int kStopApart = 256;

// Low ground green, then tan, brown and near white at the top: apart from
// one another and from the water's blue.
constexpr std::array<Colour, 5> kRampStops{{
    {40, 95, 60, 0},
    {120, 160, 70, 0},
    {215, 200, 110, 0},
    {165, 105, 60, 0},
    {250, 250, 245, 0},
}};

// A slope as large as the level's range across the two neighbours of a cell,
// on both axes, would lighten it by kRelief / 256; the light is held within
// half a step either way.
constexpr int kRelief = 1024;
constexpr int kMostLight = 128;

// part runs from 0 (all a) to 256 (all b), so the result stays between the two. Blending 40 and
// 120 at 128 gives 80.
std::uint8_t Blend(std::uint8_t a, std::uint8_t b, int part) {
    return static_cast<std::uint8_t>((a * (kStopApart - part) + b * part) / kStopApart);
}

// light lies in -128..128, which scales a channel from half to one and a half times. Only the
// upper end can leave the byte: 200 at 128 gives 300, held at 255.
std::uint8_t Lit(std::uint8_t channel, int light) {
    return static_cast<std::uint8_t>(std::min(255, channel * (256 + light) / 256));
}

}  // namespace

LandRange LandRangeOf(const Landscape& ground) {
    LandRange range;
    // lowest starts at 0, which would win every min, so the first land height has to set both
    // ends.
    bool any = false;
    for (const std::uint16_t h : ground.heights) {
        if (h == 0) {
            continue;
        }
        range.lowest = any ? std::min(range.lowest, h) : h;
        range.highest = any ? std::max(range.highest, h) : h;
        any = true;
    }
    return range;
}

Colour HeightsRampColour(std::uint16_t height, LandRange range) {
    const int span = range.highest - range.lowest;
    // In a range of 100..500, height 200 gives 100 * 1024 / 400 = 256: stop 1, part 0, the second
    // colour. A zero span skips the division.
    const int at = span <= 0 ? 0 : std::clamp(height - range.lowest, 0, span) * kRampEnd / span;
    // The highest land, at 1024, would be stop 4 with no stop after it; held at 3 it gets part
    // 256, which is exactly the last colour.
    const int stop = std::min(at / kStopApart, static_cast<int>(kRampStops.size()) - 2);
    const int part = at - stop * kStopApart;
    const Colour& a = kRampStops[static_cast<std::size_t>(stop)];
    const Colour& b = kRampStops[static_cast<std::size_t>(stop) + 1];
    return {Blend(a.r, b.r, part), Blend(a.g, b.g, part), Blend(a.b, b.b, part), 0};
}

Colour ShadedHeightsColour(Colour ramp, int slope, LandRange range) {
    // At least 1, as land all of one height would divide by zero. A slope of 10 over a span of 400
    // gives light 25, about a tenth brighter.
    const int span = std::max(1, range.highest - range.lowest);
    const long long scaled = static_cast<long long>(slope) * kRelief / span;
    const int light = static_cast<int>(std::clamp<long long>(scaled, -kMostLight, kMostLight));
    return {Lit(ramp.r, light), Lit(ramp.g, light), Lit(ramp.b, light), 0};
}

void DrawHeights(const Landscape* ground, RgbPicture& picture) {
    if (ground == nullptr) {
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                picture.Put(x, y, Colour{});
            }
        }
        return;
    }
    const LandRange range = LandRangeOf(*ground);
    const int side = ground->size;
    const auto at = [&](int x, int z) {
        return static_cast<int>(ground->GetHeight(std::clamp(x, 0, side - 1), std::clamp(z, 0, side - 1)));
    };
    const int cell = 2 * scale;
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            const std::uint16_t h = ground->GetHeight(x, z);
            Colour colour = waterColour;
            if (h != 0) {
                // Water neighbours count with height 0, so a shore can be a steep slope: water on
                // the left lightens the cell, water on the right darkens it.
                const int slope = (at(x + 1, z) - at(x - 1, z)) + (at(x, z + 1) - at(x, z - 1));
                colour = ShadedHeightsColour(HeightsRampColour(h, range), slope, range);
            }
            for (int k = 0; k < cell; ++k) {
                for (int l = 0; l < cell; ++l) {
                    picture.Put(cell * x + l, cell * z + k, colour);
                }
            }
        }
    }
    for (int m = 0; m < ground->ObjectCount(); ++m) {
        ground->GetObject(m)->DrawInto(picture);
    }
}

}  // namespace brevane
