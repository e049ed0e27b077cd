#include "sample/sample_data.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "data/language.h"
#include "data/level_file.h"
#include "data/palette.h"
#include "data/sprite_bank.h"
#include "data/sprite_rows.h"

namespace brevane {

namespace {

// splitmix64: small, and the same numbers on every platform and compiler,
// which the standard distributions do not promise.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Next()); }

private:
    std::uint64_t state_;
};

std::vector<std::uint8_t> MakePalette() {
    Palette colours{};
    for (int n = 0; n < 256; ++n) {
        // Sixteen ramps of sixteen shades, so that sprites have colours to use.
        const int ramp = n / 16;
        const int shade = n % 16;
        const auto channel = [&](int step) {
            return static_cast<std::uint8_t>(std::min(255, (ramp * step % 256) * shade / 15 + shade * 4));
        };
        colours.entries[n] = {channel(53), channel(97), channel(151), 0};
    }
    // The owner colours: red, blue, green, yellow, and magenta for everyone else.
    const struct {
        int entry;
        Colour colour;
    } owners[] = {{220, {230, 30, 30, 0}},
                  {244, {40, 90, 240, 0}},
                  {236, {30, 200, 60, 0}},
                  {228, {250, 220, 20, 0}},
                  {180, {210, 40, 220, 0}}};
    for (const auto& owner : owners) {
        colours.entries[owner.entry] = owner.colour;
    }
    return EncodePalette(colours);
}

// A picture of side x side gaps, to be drawn into.
SpritePicture Blank(int width, int height) {
    return {width, height, std::vector<int>(static_cast<std::size_t>(width * height), kGapCell)};
}

int& Cell(SpritePicture& picture, int x, int y) {
    return picture.cells[static_cast<std::size_t>(y * picture.width + x)];
}

SpritePicture Disc(int radius, int ramp) {
    const int side = 2 * radius + 1;
    SpritePicture rows = Blank(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x - radius, y - radius);
            if (d <= radius) {
                Cell(rows, x, y) = ramp * 16 + 15 - static_cast<int>(d * 15 / std::max(radius, 1));
            }
        }
    }
    return rows;
}

SpritePicture Diamond(int half, int ramp) {
    const int side = 2 * half + 1;
    SpritePicture rows = Blank(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int d = std::abs(x - half) + std::abs(y - half);
            if (d <= half) {
                Cell(rows, x, y) = ramp * 16 + (d == half ? 0 : 8 + d % 8);
            }
        }
    }
    return rows;
}

SpritePicture Frame(int width, int height, int ramp) {
    SpritePicture rows = Blank(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (y == 0 || x == 0 || y == height - 1 || x == width - 1) {
                Cell(rows, x, y) = ramp * 16 + 12;
            }
        }
    }
    return rows;
}

std::vector<std::uint8_t> MakeLanguage() {
    return EncodeLanguage({
        u"Brevane sample data set",
        u"Water",
        u"Land",
        u"Red player",
        u"Blue player",
        u"Green player",
        u"Yellow player",
        u"Neutral",
        u"",
        u"Caf\u00e9 na\u00efve \u00fcber",
        u"Surf \U0001F30A",
        u"Tab\there, back\\slash",
    });
}

struct Island {
    double x, y, radius, peak;
};

std::vector<std::uint8_t> MakeLevel(Random& random) {
    std::vector<std::uint8_t> bytes(kLevelMinimumBytes + 13);
    for (auto& byte : bytes) {
        byte = random.Byte();  // what the viewer does not read is noise, the models too
    }
    auto level = std::make_unique<LevelImage>();
    ReadLevelImage(bytes.data(), bytes.size(), *level);

    std::vector<Island> islands;
    // One island in each square of a 3 x 3 grid, pushed about a little, so
    // that water runs between them; the three highest reach the darkest shade.
    for (int i = 0; i < 9; ++i) {
        islands.push_back({21.0 + 43 * (i % 3) + random.Below(21) - 10, 21.0 + 43 * (i / 3) + random.Below(21) - 10,
                           12.0 + random.Below(14),
                           i % 3 == i / 3 ? 1300.0 + random.Below(1500) : 300.0 + random.Below(900)});
    }
    std::vector<int> heights(kLevelSide * kLevelSide, 0);
    for (int y = 0; y < kLevelSide; ++y) {
        for (int x = 0; x < kLevelSide; ++x) {
            double height = 0;
            for (const Island& island : islands) {
                const double t = 1.0 - std::hypot(x - island.x, y - island.y) / island.radius;
                // t squared flattens the shore, so the lowest shades show too.
                height = std::max(height, t > 0 ? island.peak * t * t : 0.0);
            }
            if (height > 0) {
                height += random.Below(3);
            }
            heights[static_cast<std::size_t>(x + y * kLevelSide)] = static_cast<int>(height);
            level->heights[static_cast<std::size_t>(x + y * kLevelSide)] = static_cast<std::uint16_t>(height);
        }
    }

    // Every object on land and on a place of its own, so that the sample
    // passes its own level check: a random place, or after many tries the
    // first free one on land from there.
    std::vector<bool> taken(256 * 256, false);
    const auto free_land = [&](int x, int z) {
        return heights[static_cast<std::size_t>(x / 2 + z / 2 * kLevelSide)] > 0 &&
               !taken[static_cast<std::size_t>(x + 256 * z)];
    };
    const auto on_land = [&](int& x, int& z, bool object) {
        int tries = 0;
        do {
            x = random.Below(256);
            z = random.Below(256);
        } while (!free_land(x, z) && ++tries < 200);
        for (int step = 0; step < 256 * 256 && !free_land(x, z); ++step) {
            x = (x + 1) % 256;
            z = x == 0 ? (z + 1) % 256 : z;
        }
        if (object) {
            taken[static_cast<std::size_t>(x + 256 * z)] = true;
        }
    };
    const int other_owners[] = {4, 7, 200, 255};
    for (std::size_t k = 0; k < kLevelRecordCount; ++k) {
        std::uint8_t kind = 0;
        int owner = 0;
        if (k < 400) {
            kind = kKindUnit;
            owner = k % 10 < 8 ? static_cast<int>(k % 4) : other_owners[k / 10 % 4];
        } else if (k < 460) {
            kind = kKindBuilding;
            owner = static_cast<int>(k % 5);
        } else if (k % 97 == 0) {
            kind = 9;  // a kind the viewer does not know: no object
        }
        int x = 0;
        int z = 0;
        on_land(x, z, kind == kKindUnit || kind == kKindBuilding);
        LevelRecord& record = level->records[k];
        record.kind = kind;
        record.owner = static_cast<std::uint8_t>(owner);
        record.x = static_cast<std::uint8_t>(x);
        record.z = static_cast<std::uint8_t>(z);
    }
    WriteLevelImage(*level, bytes);
    return bytes;
}

}  // namespace

std::vector<SampleFile> MakeSampleDataSet(std::uint64_t seed) {
    Random random(seed);
    std::vector<SampleFile> files;
    files.push_back({"language/lang00.dat", MakeLanguage()});
    files.push_back({"data/pal0-c.dat", MakePalette()});
    files.push_back({"data/hfx0-0.dat", EncodeSpriteBank({Disc(3, 1), Disc(6, 2), Disc(10, 3), Diamond(5, 4)})});
    files.push_back({"data/hspr0-0.dat", EncodeSpriteBank({Diamond(4, 5), Diamond(8, 6), Frame(16, 12, 7),
                                                           Frame(3, 20, 8), Disc(7, 9), Frame(200, 2, 10)})});
    files.push_back({"levels/levl2131.dat", MakeLevel(random)});
    return files;
}

SampleFile MakeExtraSampleLevel(std::uint64_t seed, int k) {
    // Mixed once, so that nearby seeds and numbers give unrelated levels.
    Random random(Random(seed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(k))).Next());
    return {"levels/levl" + std::to_string(2131 + k) + ".dat", MakeLevel(random)};
}

}  // namespace brevane
