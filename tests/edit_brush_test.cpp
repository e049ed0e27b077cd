// The height brushes against values worked out by hand from their
// definitions (HACKING.md, "Editing a level's operations").
#include <gtest/gtest.h>

#include <cmath>

#include "edit/falloff.h"
#include "edit/noise.h"
#include "edit_fixture.h"

namespace brevane {
namespace {

using test::CellChanges;
using test::ChangedCells;
using test::Dab;
using test::Document;
using test::FlatLevel;
using test::MustRun;
using test::WholeMap;

// The level after command.
LevelDocument After(const test::Bytes& file, const Command& command, Symmetry symmetry = Symmetry::none) {
    Editor editor(Document(file));
    MustRun(editor, SymmetryChoice{symmetry});
    MustRun(editor, command);
    return editor.Document();
}

// The cells command changes in a level.
CellChanges Changes(const test::Bytes& file, const Command& command, Symmetry symmetry = Symmetry::none) {
    return ChangedCells(Document(file), After(file, command, symmetry));
}

TEST(Brush, RaiseWithRadiusZeroChangesExactlyOneCellByTheStrength) {
    EXPECT_EQ(Changes(FlatLevel(1000), Dab(BrushTool::raise, 40, 52, 0, 300)), (CellChanges{{{40, 52}, {1000, 1300}}}));
    EXPECT_EQ(Changes(FlatLevel(1000), Dab(BrushTool::lower, 40, 52, 0, 300)), (CellChanges{{{40, 52}, {1000, 700}}}));
}

TEST(Brush, HeightsAreHeldTo0To65535) {
    test::Bytes file = FlatLevel(0);
    test::SetLevelHeight(file, 3, 4, 65500);
    test::SetLevelHeight(file, 5, 6, 50);
    EXPECT_EQ(Changes(file, Dab(BrushTool::raise, 3, 4, 0, 100)), (CellChanges{{{3, 4}, {65500, 65535}}}));
    EXPECT_EQ(Changes(file, Dab(BrushTool::lower, 5, 6, 0, 100)), (CellChanges{{{5, 6}, {50, 0}}}));
}

TEST(Brush, TouchesTheCellsWithinTheRadiusAndNoneOffTheMap) {
    // Radius 2: dx * dx + dz * dz <= 4, so (2, 0) and (1, 1) but not (2, 1).
    CellChanges inside;
    for (int dz = -2; dz <= 2; ++dz) {
        for (int dx = -2; dx <= 2; ++dx) {
            if (dx * dx + dz * dz <= 4) {
                inside[{60 + dx, 70 + dz}] = {0, 10};
            }
        }
    }
    ASSERT_EQ(inside.size(), 13u);
    EXPECT_EQ(Changes(FlatLevel(0), Dab(BrushTool::raise, 60, 70, 2, 10)), inside);
    const CellChanges corner{{{0, 0}, {0, 10}}, {{1, 0}, {0, 10}}, {{2, 0}, {0, 10}},
                             {{0, 1}, {0, 10}}, {{1, 1}, {0, 10}}, {{0, 2}, {0, 10}}};
    EXPECT_EQ(Changes(FlatLevel(0), Dab(BrushTool::raise, 0, 0, 2, 10)), corner);
}

TEST(Brush, FalloffsScaleTheAmountDownTowardsTheEdge) {
    // Radius 3, strength 1000, t = d / 4. Linear: 1000 (1 - t); smooth:
    // 1000 (1 - t^2 (3 - 2t)); each rounded to the nearest whole number.
    struct Case {
        Falloff falloff;
        int dx, dz;
        int raised;
    };
    const Case cases[] = {
        {Falloff::constant, 0, 0, 1000}, {Falloff::constant, 3, 0, 1000}, {Falloff::constant, 2, 2, 1000},
        {Falloff::linear, 0, 0, 1000},   {Falloff::linear, 1, 0, 750},    {Falloff::linear, 0, 2, 500},
        {Falloff::linear, 3, 0, 250},    {Falloff::linear, 1, 1, 646},    {Falloff::linear, 2, 2, 293},
        {Falloff::smooth, 0, 0, 1000},   {Falloff::smooth, 1, 0, 844},    {Falloff::smooth, 2, 0, 500},
        {Falloff::smooth, 0, 3, 156},    {Falloff::smooth, 1, 1, 713},    {Falloff::smooth, 2, 2, 207},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.falloff) << " at " << c.dx << "," << c.dz);
        const CellChanges changes = Changes(FlatLevel(0), Dab(BrushTool::raise, 50, 50, 3, 1000, c.falloff));
        EXPECT_EQ(changes.at({50 + c.dx, 50 + c.dz}).second, c.raised);
        EXPECT_EQ(changes.size(), 29u);  // every cell within the radius gets some of it
    }
}

TEST(Brush, FlattenMovesTowardsTheCentreCellsHeightBySPerDabAndNoFurther) {
    test::Bytes file = FlatLevel(0);
    test::SetLevelHeight(file, 20, 20, 500);
    test::SetLevelHeight(file, 21, 20, 1000);
    test::SetLevelHeight(file, 20, 21, 560);
    BrushStroke flatten = Dab(BrushTool::flatten, 20, 20, 1, 100);
    EXPECT_EQ(
        Changes(file, flatten),
        (CellChanges{{{21, 20}, {1000, 900}}, {{20, 21}, {560, 500}}, {{19, 20}, {0, 100}}, {{20, 19}, {0, 100}}}));
    flatten.height = 40;  // a target given
    EXPECT_EQ(Changes(file, flatten), (CellChanges{{{20, 20}, {500, 400}},
                                                   {{21, 20}, {1000, 900}},
                                                   {{20, 21}, {560, 460}},
                                                   {{19, 20}, {0, 40}},
                                                   {{20, 19}, {0, 40}}}));
}

TEST(Brush, AStrokeFlattensTowardsTheHeightItsFirstDabStartedOn) {
    test::Bytes file = FlatLevel(0);
    test::SetLevelHeight(file, 10, 10, 300);
    test::SetLevelHeight(file, 30, 30, 5000);
    BrushStroke stroke = Dab(BrushTool::flatten, 10, 10, 0, 65535);
    stroke.dabs.push_back({30, 30});
    stroke.dabs.push_back({31, 30});
    EXPECT_EQ(Changes(file, stroke), (CellChanges{{{30, 30}, {5000, 300}}, {{31, 30}, {0, 300}}}));
}

TEST(Brush, SmoothPullsTowardsTheMeanOfTheNeighboursBeforeTheDab) {
    test::Bytes file = FlatLevel(0);
    test::SetLevelHeight(file, 50, 50, 900);
    // Radius 0: the spike alone; its eight neighbours' mean is 0.
    EXPECT_EQ(Changes(file, Dab(BrushTool::smooth, 50, 50, 0, 100)), (CellChanges{{{50, 50}, {900, 0}}}));
    EXPECT_EQ(Changes(file, Dab(BrushTool::smooth, 50, 50, 0, 50)), (CellChanges{{{50, 50}, {900, 450}}}));
    // Radius 1: each neighbour moves to 900 / 8 = 112.5, rounded to 113, from
    // the heights before the dab, while the spike goes to 0.
    const CellChanges all = Changes(file, Dab(BrushTool::smooth, 50, 50, 1, 100));
    EXPECT_EQ(all, (CellChanges{{{50, 50}, {900, 0}},
                                {{49, 50}, {0, 113}},
                                {{51, 50}, {0, 113}},
                                {{50, 49}, {0, 113}},
                                {{50, 51}, {0, 113}}}));
    // A corner has three neighbours: (300 + 300 + 600) / 3 = 400, half way from 100 is 250.
    test::Bytes corner = FlatLevel(0);
    test::SetLevelHeight(corner, 0, 0, 100);
    test::SetLevelHeight(corner, 1, 0, 300);
    test::SetLevelHeight(corner, 0, 1, 300);
    test::SetLevelHeight(corner, 1, 1, 600);
    EXPECT_EQ(Changes(corner, Dab(BrushTool::smooth, 0, 0, 0, 50)), (CellChanges{{{0, 0}, {100, 250}}}));
}

TEST(Brush, SetGivesEveryTouchedCellTheHeightWhateverTheFalloff) {
    BrushStroke set = Dab(BrushTool::set, 10, 10, 1, 0, Falloff::smooth);
    set.height = 777;
    EXPECT_EQ(Changes(FlatLevel(3), set), (CellChanges{{{10, 10}, {3, 777}},
                                                       {{9, 10}, {3, 777}},
                                                       {{11, 10}, {3, 777}},
                                                       {{10, 9}, {3, 777}},
                                                       {{10, 11}, {3, 777}}}));
}

TEST(Noise, SplitMix64GivesThePublishedSequence) {
    SplitMix64 random(0);
    EXPECT_EQ(random.Next(), 0xE220A8397B1DCDAFu);
    EXPECT_EQ(random.Next(), 0x6E789E6AA1B965F4u);
    EXPECT_EQ(random.Next(), 0x06C45D188009454Fu);
}

// The noise of a cell by the definition: the first SplitMix64 output of the
// state seed << 32 | dab << 14 | cell / 2, its top half r for an even cell
// and its low half for an odd one, then (r * (2s + 1)) >> 32 - s.
std::int64_t ExpectedNoise(std::uint32_t seed, std::uint32_t dab, std::uint32_t cell, std::int64_t s) {
    std::uint64_t z = (std::uint64_t{seed} << 32 | std::uint64_t{dab} << 14 | cell / 2) + 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    z ^= z >> 31;
    const std::uint64_t r = cell % 2 == 0 ? z >> 32 : z & 0xFFFFFFFFu;
    return static_cast<std::int64_t>((r * static_cast<std::uint64_t>(2 * s + 1)) >> 32) - s;
}

TEST(Noise, TheAmountOfACellComesFromItsSeedDabAndCell) {
    const auto expected = ExpectedNoise;
    BrushStroke noise = Dab(BrushTool::noise, 40, 52, 0, 300);
    noise.seed = 7;
    noise.dabs.push_back({41, 52});
    const LevelDocument after = After(FlatLevel(10000), noise);
    EXPECT_EQ(after.HeightAt(40, 52), 10000 + expected(7, 0, 40 + 52 * 128, 300));
    EXPECT_EQ(after.HeightAt(41, 52), 10000 + expected(7, 1, 41 + 52 * 128, 300));
    EXPECT_EQ(ChangedCells(after, After(FlatLevel(10000), noise)), CellChanges{}) << "the same seed, the same heights";
    noise.seed = 8;
    EXPECT_NE(ChangedCells(after, After(FlatLevel(10000), noise)), CellChanges{});
}

TEST(Noise, StaysWithinTheStrengthAndIsNothingAtStrength0) {
    BrushStroke noise = Dab(BrushTool::noise, 64, 64, 40, 250);
    noise.seed = 12345;
    const CellChanges changes = Changes(FlatLevel(1000), noise);
    EXPECT_GT(changes.size(), 4000u);
    int lowest = 0, highest = 0;
    for (const auto& [cell, heights] : changes) {
        lowest = std::min(lowest, heights.second - 1000);
        highest = std::max(highest, heights.second - 1000);
    }
    EXPECT_GE(lowest, -250);
    EXPECT_LE(highest, 250);
    EXPECT_LT(lowest, -200);
    EXPECT_GT(highest, 200);
    noise.strength = 0;
    EXPECT_TRUE(Changes(FlatLevel(1000), noise).empty());
}

TEST(Symmetry, AFourWayDabTouchesTheThreeMirrorCellsToo) {
    const CellChanges changes = Changes(FlatLevel(0), Dab(BrushTool::raise, 10, 10, 0, 5), Symmetry::four);
    EXPECT_EQ(changes,
              (CellChanges{{{10, 10}, {0, 5}}, {{117, 10}, {0, 5}}, {{10, 117}, {0, 5}}, {{117, 117}, {0, 5}}}));
    struct Case {
        Symmetry symmetry;
        CellChanges cells;
    };
    const Case cases[] = {
        {Symmetry::none, {{{10, 20}, {0, 5}}}},
        {Symmetry::left_right, {{{10, 20}, {0, 5}}, {{117, 20}, {0, 5}}}},
        {Symmetry::top_bottom, {{{10, 20}, {0, 5}}, {{10, 107}, {0, 5}}}},
        {Symmetry::half_turn, {{{10, 20}, {0, 5}}, {{117, 107}, {0, 5}}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Changes(FlatLevel(0), Dab(BrushTool::raise, 10, 20, 0, 5), c.symmetry), c.cells);
    }
}

TEST(Symmetry, ACellTouchedByTwoCopiesOfADabChangesOnce) {
    // Mirrored left to right, a dab at x 63 has its copy at 64: both touch 63 and 64.
    const CellChanges changes = Changes(FlatLevel(0), Dab(BrushTool::raise, 63, 20, 1, 100), Symmetry::left_right);
    CellChanges expected;
    for (int x = 62; x <= 65; ++x) {
        expected[{x, 20}] = {0, 100};
    }
    for (int x = 63; x <= 64; ++x) {
        expected[{x, 19}] = {0, 100};
        expected[{x, 21}] = {0, 100};
    }
    EXPECT_EQ(changes, expected);
    // With a falloff, it gets the amount of the copy whose centre is nearest:
    // t = d / 3 at radius 2, so 300, 200 and 100 at distances 0, 1 and 2.
    const CellChanges linear =
        Changes(FlatLevel(0), Dab(BrushTool::raise, 63, 20, 2, 300, Falloff::linear), Symmetry::left_right);
    EXPECT_EQ(linear.at({63, 20}).second, 300);
    EXPECT_EQ(linear.at({64, 20}).second, 300);
    EXPECT_EQ(linear.at({62, 20}).second, 200);
    EXPECT_EQ(linear.at({65, 20}).second, 200);
    EXPECT_EQ(linear.at({61, 20}).second, 100);
}

TEST(Symmetry, MirroredNoiseIsAMirrorImage) {
    BrushStroke noise = Dab(BrushTool::noise, 30, 40, 6, 500, Falloff::linear);
    noise.seed = 99;
    const CellChanges changes = Changes(FlatLevel(20000), noise, Symmetry::four);
    ASSERT_EQ(changes.size() % 4, 0u);
    for (const auto& [cell, heights] : changes) {
        const auto [x, z] = cell;
        EXPECT_EQ(changes.at({127 - x, z}).second, heights.second);
        EXPECT_EQ(changes.at({x, 127 - z}).second, heights.second);
    }
}

TEST(Symmetry, OverlappingCopiesOfNoiseLeaveAMirrorImage) {
    // A dab at the map's centre, whose copies overlap: each cell takes the
    // copy whose centre is nearest, so every cell equals its mirror under
    // every falloff.
    struct Case {
        Symmetry symmetry;
        bool across, down, turned;  // which mirrors of a cell the symmetry makes
    };
    const Case cases[] = {
        {Symmetry::left_right, true, false, false},
        {Symmetry::top_bottom, false, true, false},
        {Symmetry::half_turn, false, false, true},
        {Symmetry::four, true, true, true},
    };
    for (const Case& c : cases) {
        for (const Falloff falloff : {Falloff::constant, Falloff::linear, Falloff::smooth}) {
            SCOPED_TRACE(testing::Message()
                         << "symmetry " << static_cast<int>(c.symmetry) << " falloff " << static_cast<int>(falloff));
            BrushStroke noise = Dab(BrushTool::noise, 63, 63, 2, 5000, falloff);
            noise.seed = 7;
            const LevelDocument after = After(FlatLevel(20000), noise, c.symmetry);
            for (int z = 0; z < 128; ++z) {
                for (int x = 0; x < 128; ++x) {
                    const int h = after.HeightAt(x, z);
                    if (c.turned) {
                        EXPECT_EQ(after.HeightAt(127 - x, 127 - z), h) << x << "," << z;
                    }
                    if (c.across) {
                        EXPECT_EQ(after.HeightAt(127 - x, z), h) << x << "," << z;
                    }
                    if (c.down) {
                        EXPECT_EQ(after.HeightAt(x, 127 - z), h) << x << "," << z;
                    }
                }
            }
        }
    }
}

TEST(Symmetry, CopiesEquallyNearGiveTheNoiseOfTheSmallerOrigin) {
    // Turned half round, a dab at 63,63 has its copy at 64,64; 63,64 and
    // 64,63 lie 1 from both. Mirrored back into the dab's frame, 63,64 is
    // 63,64 (the dab) or 64,63 (the copy), and 64,63 the other way round:
    // both take origin 64,63, cell 64 + 63 * 128, the smaller.
    BrushStroke noise = Dab(BrushTool::noise, 63, 63, 2, 5000);
    noise.seed = 7;
    const LevelDocument after = After(FlatLevel(20000), noise, Symmetry::half_turn);
    const std::int64_t expected = 20000 + ExpectedNoise(7, 0, 64 + 63 * 128, 5000);
    ASSERT_NE(expected, 20000 + ExpectedNoise(7, 0, 63 + 64 * 128, 5000));
    EXPECT_EQ(after.HeightAt(63, 64), expected);
    EXPECT_EQ(after.HeightAt(64, 63), expected);
    // The cells nearer one centre keep their own noise: 63,63 is the dab's
    // centre, 64,64 its copy's, both mirrored back to 63,63.
    EXPECT_EQ(after.HeightAt(63, 63), 20000 + ExpectedNoise(7, 0, 63 + 63 * 128, 5000));
    EXPECT_EQ(after.HeightAt(64, 64), after.HeightAt(63, 63));
}

TEST(WholeMap, EveryCellAtFullStrengthHeldToTheRange) {
    test::Bytes file = FlatLevel(100);
    test::SetLevelHeight(file, 127, 127, 65500);
    const CellChanges raised = Changes(file, WholeMap(BrushTool::raise, 200));
    EXPECT_EQ(raised.size(), 16384u);
    EXPECT_EQ(raised.at({0, 0}), std::make_pair(100, 300));
    EXPECT_EQ(raised.at({127, 127}), std::make_pair(65500, 65535));
    const CellChanges lowered = Changes(file, WholeMap(BrushTool::lower, 200));
    EXPECT_EQ(lowered.at({5, 5}), std::make_pair(100, 0));
    BrushStroke set = WholeMap(BrushTool::set, 0);
    set.height = 100;
    EXPECT_EQ(Changes(file, set), (CellChanges{{{127, 127}, {65500, 100}}}));
    BrushStroke flatten = WholeMap(BrushTool::flatten, 1000);
    flatten.height = 600;
    EXPECT_EQ(Changes(file, flatten).at({127, 127}), std::make_pair(65500, 64500));
    EXPECT_EQ(Changes(file, flatten).at({0, 127}), std::make_pair(100, 600));
}

TEST(WholeMap, SmoothEveryCellFromTheHeightsBefore) {
    // Heights that differ everywhere; each cell's new height from its
    // neighbours' old ones, by the definition, edges and corners included.
    test::Bytes file = test::EmptyLevelFile();
    const auto height = [](int x, int z) { return (x * 7919 + z * 104729 + x * z * 31) % 60000; };
    for (int z = 0; z < 128; ++z) {
        for (int x = 0; x < 128; ++x) {
            test::SetLevelHeight(file, x, z, static_cast<unsigned>(height(x, z)));
        }
    }
    Editor editor(Document(file));
    MustRun(editor, WholeMap(BrushTool::smooth, 30));
    for (int z = 0; z < 128; ++z) {
        for (int x = 0; x < 128; ++x) {
            long long sum = 0, count = 0;
            for (int dz = -1; dz <= 1; ++dz) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if ((dx != 0 || dz != 0) && x + dx >= 0 && x + dx < 128 && z + dz >= 0 && z + dz < 128) {
                        sum += height(x + dx, z + dz);
                        ++count;
                    }
                }
            }
            // 30% of (mean - height), rounded to nearest, halves away from zero.
            const long long num = (sum - count * height(x, z)) * 30;
            const long long den = count * 100;
            const long long rounded = (std::llabs(num) * 2 + den) / (2 * den);
            const long long expected = height(x, z) + (num < 0 ? -rounded : rounded);
            ASSERT_EQ(editor.Document().HeightAt(x, z), expected) << x << "," << z;
        }
    }
}

TEST(WholeMap, NoiseIsTheFirstDabsNoiseOfEveryCell) {
    BrushStroke noise = WholeMap(BrushTool::noise, 1000);
    noise.seed = 4;
    EXPECT_GT(Changes(FlatLevel(30000), noise).size(), 16000u);
    BrushStroke one = Dab(BrushTool::noise, 77, 9, 0, 1000);
    one.seed = 4;
    const LevelDocument dab = After(FlatLevel(30000), one);
    EXPECT_NE(dab.HeightAt(77, 9), 30000);
    EXPECT_EQ(After(FlatLevel(30000), noise).HeightAt(77, 9), dab.HeightAt(77, 9));
}

TEST(Falloff, SquareRootsAreExactWholeNumbers) {
    const std::uint64_t values[] = {0, 1, 2, 3, 4, 15, 16, 17, 99, 100, 4096ull << 32, 8ull << 32, (1ull << 62) + 5};
    for (const std::uint64_t v : values) {
        const std::uint64_t root = SquareRootDown(v);
        EXPECT_LE(root * root, v) << v;
        EXPECT_GT((root + 1) * (root + 1), v) << v;
    }
    EXPECT_EQ(SquareRootDown(8ull << 32), 185363u);  // 65536 * sqrt(8) = 185363.8
}

// Every touched cell gets some of the amount: at the edge of every radius the
// weight stays above 0 under every falloff, and the smallest of all, smooth's
// at r = 64 (d = 64: T = 4194304 / 65 = 64527), is 65536 - 65489 = 47.
TEST(Falloff, EveryTouchedCellKeepsAWeightAndTheSmallestIs47) {
    for (const Falloff falloff : {Falloff::constant, Falloff::linear, Falloff::smooth}) {
        for (int r = 0; r <= 64; ++r) {
            EXPECT_EQ(FalloffWeight(falloff, 0, r), 65536u) << r;
            EXPECT_GT(FalloffWeight(falloff, r * r, r), 0u) << r;
        }
    }
    EXPECT_EQ(FalloffWeight(Falloff::smooth, 64 * 64, 64), 47u);
    EXPECT_EQ(FalloffWeight(Falloff::linear, 64 * 64, 64), 65536u - 64527u);
}

}  // namespace
}  // namespace brevane
