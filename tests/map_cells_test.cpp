// Drawing only the cells that changed: after any change of heights and
// records, the picture of the last map with the changed cells drawn again
// is DrawMap's picture of the new map, pixel for pixel.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "data/level_file.h"
#include "data/palette.h"
#include "display/rgb_picture.h"
#include "render/frame.h"
#include "render/map_cells.h"
#include "test_util.h"
#include "world/level.h"

namespace brevane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Record k's x and z: bytes 4 and 6 of its 55.
int RecordX(const Bytes& image, int k) {
    return image[kLevelRecordsOffset + kLevelRecordBytes * static_cast<std::size_t>(k) + 4];
}
int RecordZ(const Bytes& image, int k) {
    return image[kLevelRecordsOffset + kLevelRecordBytes * static_cast<std::size_t>(k) + 6];
}

std::unique_ptr<Level> LevelOf(const Bytes& image) {
    auto level = std::make_unique<Level>("");
    level->Parse(image.data(), image.size());
    return level;
}

Bytes Drawn(const Bytes& image) {
    RgbPicture picture(768, 768);
    DrawMap(LevelOf(image)->landscape.get(), picture);
    return picture.Take();
}

// Units crowded over a few cells, overlapping each other, some at the map's
// far edge, in every owner's colour.
Bytes CrowdedLevel(std::mt19937& random) {
    Bytes image = test::EmptyLevelFile();
    for (int z = 0; z < 128; ++z) {
        for (int x = 0; x < 128; ++x) {
            test::SetLevelHeight(image, x, z, static_cast<unsigned>((x * 7 + z * 13) % 1100));
        }
    }
    for (int k = 0; k < 1500; ++k) {
        const int x = k % 10 == 0 ? 255 : 20 + static_cast<int>(random() % 24);
        const int z = k % 15 == 0 ? 255 : 30 + static_cast<int>(random() % 24);
        test::SetLevelRecord(image, k, 0, k % 7 == 0 ? 2 : 1, static_cast<int>(random() % 6), x, z);
    }
    return image;
}

struct ChangeCase {
    const char* what;
    int cells;    // heights changed, in a disc around a random cell
    int records;  // records moved, added, removed or recoloured
};

TEST(DrawMapCells, TheChangedCellsDrawnAgainMakeTheNewMap) {
    Palette colours{};
    colours.entries[220] = {200, 16, 16, 0};
    colours.entries[244] = {16, 200, 16, 0};
    colours.entries[236] = {16, 16, 200, 0};
    colours.entries[228] = {200, 200, 16, 0};
    colours.entries[180] = {200, 16, 200, 0};
    Palette* saved = palette;
    palette = &colours;
    const ChangeCase cases[] = {
        {"heights under the crowd", 6, 0},
        {"records alone", 0, 40},
        {"heights and records", 9, 25},
        {"nothing", 0, 0},
    };
    std::mt19937 random(3);
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (int round = 0; round < 8; ++round) {
            const Bytes before = CrowdedLevel(random);
            Bytes after = before;
            CellMarks marks(128);
            const int cx = 10 + static_cast<int>(random() % 20);
            const int cz = 15 + static_cast<int>(random() % 20);
            for (int dz = -c.cells; dz <= c.cells; ++dz) {
                for (int dx = -c.cells; dx <= c.cells; ++dx) {
                    if (dx * dx + dz * dz <= c.cells * c.cells && c.cells > 0) {
                        test::SetLevelHeight(after, cx + dx, cz + dz, static_cast<unsigned>(random() % 1100));
                        marks.Mark(cx + dx, cz + dz);
                    }
                }
            }
            for (int n = 0; n < c.records; ++n) {
                const int k = static_cast<int>(random() % 1600);  // past 1500: a free record filled
                marks.MarkObjectAt(RecordX(after, k), RecordZ(after, k));
                const int x = n % 4 == 0 ? 255 : 15 + static_cast<int>(random() % 40);
                const int z = 25 + static_cast<int>(random() % 40);
                test::SetLevelRecord(after, k, 0, n % 5 == 0 ? 0 : 1, static_cast<int>(random() % 6), x, z);
                marks.MarkObjectAt(x, z);
            }
            RgbPicture picture(768, 768);
            DrawMap(LevelOf(before)->landscape.get(), picture);
            DrawMapCells(LevelOf(after)->landscape.get(), marks, picture);
            const Bytes expected = Drawn(after);
            ASSERT_EQ(picture.Bytes().size(), expected.size());
            std::size_t first = 0;
            while (first < expected.size() && picture.Bytes()[first] == expected[first]) {
                ++first;
            }
            ASSERT_EQ(first, expected.size())
                << "round " << round << ": first differing pixel " << first / 3 % 768 << ", " << first / 3 / 768;
        }
    }
    palette = saved;
    InitOwnerColours();
}

}  // namespace
}  // namespace brevane
