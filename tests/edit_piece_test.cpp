// The piece file against bytes written by the test from its layout
// (edit/piece_file.h, HACKING.md "The piece file").
#include <gtest/gtest.h>

#include "edit/piece_file.h"
#include "edit_fixture.h"

namespace brevane {
namespace {

using test::Bytes;

// A piece file, byte by byte: the header's numbers as given, then the
// heights and the objects' five bytes each.
Bytes PieceFile(unsigned version, unsigned width, unsigned height, unsigned count, const std::vector<unsigned>& heights,
                const Bytes& objects) {
    Bytes file = {'B', 'V', 'P', 'C'};
    // Each number takes two bytes, low byte first: 128 gives 0x80, 0x00. Nothing is checked
    // against the heights or objects passed, so headers that disagree with the contents can be
    // built.
    for (const unsigned value : {version, width, height, count}) {
        file.push_back(static_cast<std::uint8_t>(value & 0xFF));
        file.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    for (const unsigned h : heights) {
        file.push_back(static_cast<std::uint8_t>(h & 0xFF));
        file.push_back(static_cast<std::uint8_t>(h >> 8));
    }
    file.insert(file.end(), objects.begin(), objects.end());
    return file;
}

// 2 x 1 cells of 0x1234 and 65535; a unit of model -2, owner 3 at 3,1, a
// building of model 5, owner 0 at 0,0.
Piece Sample() {
    Piece piece;
    piece.width = 2;
    piece.height = 1;
    piece.heights = {0x1234, 65535};
    // The fields are kind, model, owner, x and z. Places are two to a cell each way, so a 2 x 1
    // piece spans 0..3 by 0..1 and the unit stands in its last corner.
    piece.objects = {{1, -2, 3, 3, 1}, {2, 5, 0, 0, 0}};
    return piece;
}

// The same five fields as bytes; 0xFE is model -2 in two's complement.
const Bytes kSampleObjects = {1, 0xFE, 3, 3, 1, 2, 5, 0, 0, 0};

TEST(PieceFile, IsWrittenAsItsLayoutSaysAndReadsBack) {
    const Bytes expected = PieceFile(1, 2, 1, 2, {0x1234, 65535}, kSampleObjects);
    // Header, two heights of two bytes, two objects of five: 26 bytes. Checked first so that a
    // mistake in the helper isn't taken for one in EncodePiece.
    ASSERT_EQ(expected.size(), 12u + 4 + 10);
    EXPECT_EQ(EncodePiece(Sample()), expected);
    const Expected<Piece, std::string> sample = DecodePiece(expected.data(), expected.size());
    ASSERT_TRUE(sample.has_value()) << sample.error();
    EXPECT_EQ(*sample, Sample());
    // The largest: 128 x 128 cells and 2000 objects.
    Piece large;
    large.width = large.height = 128;
    for (unsigned i = 0; i < 128 * 128; ++i) {
        // The multiplier is odd, so the low 16 bits differ for each of the 16384 cells and a
        // swapped height shows; cell 2 gets 81006 - 65536 = 15470.
        large.heights.push_back(static_cast<std::uint16_t>(i * 40503u));
    }
    for (int i = 0; i < 2000; ++i) {
        // x and z cover the full 0..255 of a piece 128 cells a side, and the model covers
        // -128..127. Object 300 has kind 1, model -84 and owner 6 and stands at 44,211.
        large.objects.push_back({static_cast<std::uint8_t>(1 + i % 2), static_cast<std::int8_t>(i % 256 - 128),
                                 static_cast<std::uint8_t>(i % 7), static_cast<std::uint8_t>(i % 256),
                                 static_cast<std::uint8_t>(255 - i % 256)});
    }
    const Bytes bytes = EncodePiece(large);
    EXPECT_EQ(bytes.size(), 12u + 2 * 16384 + 5 * 2000);
    const Expected<Piece, std::string> read = DecodePiece(bytes.data(), bytes.size());
    ASSERT_TRUE(read.has_value()) << read.error();
    EXPECT_EQ(*read, large);
}

TEST(PieceFile, DamagedFilesAreRefusedWithTheReason) {
    const Bytes good = PieceFile(1, 2, 1, 2, {0x1234, 65535}, kSampleObjects);
    Bytes bad_magic = good;
    bad_magic[3] = '\n';
    Bytes bad_kind = good;
    // Offset 16 is the start of the first object: 12 bytes of header and 4 of heights come before
    // it. Its kind, model, owner, x and z lie at 16 to 20.
    bad_kind[16] = 3;
    Bytes outside = good;
    outside[19] = 4;  // the unit's x: 0..3 in a piece 2 wide
    Bytes below = good;
    below[20] = 2;  // the unit's z: 0..1 in a piece 1 high
    struct Case {
        const char* name;
        Bytes bytes;
        const char* problem;
    };
    // The messages fix the order of the checks: a count of 65535 in a short file is reported as
    // too many objects, not as a wrong size, so the count is held to its limit before the size is
    // compared. 128 x 128 cells need 12 + 32768 = 32780 bytes.
    const Case cases[] = {
        {"empty", {}, "0 bytes, a piece file has at least 12"},
        {"a header cut short", Bytes(good.begin(), good.begin() + 11), "11 bytes, a piece file has at least 12"},
        {"magic", bad_magic, "magic \"BVP\\x0a\", must be \"BVPC\""},
        {"version", PieceFile(2, 2, 1, 2, {1, 2}, kSampleObjects), "version 2, only 1 is read"},
        {"width 0", PieceFile(1, 0, 1, 0, {}, {}), "width 0 is outside 1..128"},
        {"width 129", PieceFile(1, 129, 1, 0, std::vector<unsigned>(129, 0), {}), "width 129 is outside 1..128"},
        {"height 65535", PieceFile(1, 1, 65535, 0, {}, {}), "height 65535 is outside 1..128"},
        {"2001 objects", PieceFile(1, 1, 1, 2001, {0}, {}), "2001 objects, more than the 2000 a level holds"},
        {"a byte short", Bytes(good.begin(), good.end() - 1), "25 bytes, a piece of 2 x 1 cells and 2 objects has 26"},
        {"a byte more",
         [&good] {
             Bytes b = good;
             b.push_back(0);
             return b;
         }(),
         "27 bytes, a piece of 2 x 1 cells and 2 objects has 26"},
        {"a count of 65535 in a short file", PieceFile(1, 128, 128, 65535, {}, {}),
         "65535 objects, more than the 2000 a level holds"},
        {"every cell but no room for them", PieceFile(1, 128, 128, 0, {}, {}),
         "12 bytes, a piece of 128 x 128 cells and 0 objects has 32780"},
        {"kind", bad_kind, "object 0 has kind 3, not 1 (a unit) or 2 (a building)"},
        {"outside", outside, "object 0 stands at 4,1, outside the piece's 0..3,0..1"},
        {"below", below, "object 0 stands at 3,2, outside the piece's 0..3,0..1"},
    };
    for (const Case& c : cases) {
        // For the empty case data() may be null, so the size has to be looked at before any byte.
        const Expected<Piece, std::string> piece = DecodePiece(c.bytes.data(), c.bytes.size());
        ASSERT_FALSE(piece.has_value()) << c.name;
        EXPECT_EQ(piece.error(), c.problem) << c.name;
    }
    // The edges that are taken: a side of 1 and of 128, 2000 objects, no object.
    for (const Bytes& bytes :
         {PieceFile(1, 1, 128, 0, std::vector<unsigned>(128, 7), {}), PieceFile(1, 1, 1, 2000, {0}, [] {
              Bytes objects;
              for (int i = 0; i < 2000; ++i) {
                  // A building at 1,1, the last place of a single cell; objects may share a place.
                  objects.insert(objects.end(), {2, 0, 0, 1, 1});
              }
              return objects;
          }())}) {
        const Expected<Piece, std::string> piece = DecodePiece(bytes.data(), bytes.size());
        ASSERT_TRUE(piece.has_value()) << piece.error();
        // A piece with cells isn't empty even when, like the first here, it has no objects.
        EXPECT_FALSE(piece->Empty());
    }
}

}  // namespace
}  // namespace brevane
