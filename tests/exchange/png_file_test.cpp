// PNG pictures: files written byte by byte from the format, decoded; and the
// writer's files taken apart chunk by chunk.
#include <gtest/gtest.h>

#include "exchange/png_file.h"
#include "exchange_test_util.h"

namespace brevane {
namespace {

using test::Bytes;
using test::Ihdr;
using test::PngFile;
using test::SimplePng;
using test::StoredZlib;
using Samples = std::vector<std::uint16_t>;

using test::kGrey;
using test::kGreyAlpha;
using test::kIndexed;
using test::kRgb;
using test::kRgba;

// A picture that decodes gives the word "decoded", which matches no expected refusal, so a wrongly
// accepted file fails the comparison with a readable value.
std::string Refusal(const Bytes& file, PngRead kind) {
    const Expected<PngPicture, std::string> picture = DecodePng(file, kind);
    return picture ? "decoded" : picture.error();
}

TEST(DecodePng, ReadsEveryKindOfPictureAsAsked) {
    // The row is filter type 0, then the indices 2 and 0. Entry 2 lies past the one-byte tRNS and
    // so is opaque, giving 70, 80, 90, 255; entry 0 gives 10, 20, 30, 0.
    const Bytes indexed = PngFile({{"IHDR", Ihdr(2, 1, 8, kIndexed)},
                                   {"PLTE", {10, 20, 30, 40, 50, 60, 70, 80, 90}},
                                   {"tRNS", {0}},  // entry 0 fully transparent, the others opaque
                                   {"IDAT", StoredZlib({0, 2, 0})},
                                   {"IEND", {}}});
    // At 2 bits a pixel, 0b10010000 holds the indices 2, 1, 0 and two bits of padding, so the
    // greys come out as 200, 9, 0.
    const Bytes grey_entries = PngFile({{"IHDR", Ihdr(3, 1, 2, kIndexed)},
                                        {"PLTE", {0, 0, 0, 9, 9, 9, 200, 200, 200}},
                                        {"tRNS", {255, 255}},  // entries 0 and 1 opaque: tRNS that no pixel uses
                                        {"IDAT", StoredZlib({0, 0b10010000})},
                                        {"IEND", {}}});
    // The first pixel, 0x1235, shares its high byte with the transparent grey 0x1234. A comparison
    // made after cutting samples to 8 bits would take it for transparent and refuse the picture.
    const Bytes grey_trns = PngFile({{"IHDR", Ihdr(2, 1, 16, kGrey)},
                                     {"tRNS", {0x12, 0x34}},  // the grey 0x1234 is transparent, and no pixel has it
                                     {"IDAT", StoredZlib({0, 0x12, 0x35, 0, 1})},
                                     {"IEND", {}}});
    // Each row in the data starts with its filter type byte. Filter 1 adds the pixel to the left
    // modulo 256: 10, 5, 250 become 10, 15 and 265 - 256 = 9. Filter 2 adds the pixel above: 100,
    // then 100 + 50 = 150. Narrow greys are stretched to the full 8-bit range, so the 2-bit values
    // 0, 1, 2, 3 are multiplied by 85 and give 0, 85, 170, 255.
    const struct {
        const char* name;
        Bytes file;
        PngRead kind;
        // The depth is that of the decoded samples, not of the file: 1-bit and 2-bit pictures are
        // expected as 8.
        int width, height, depth;
        Samples samples;
    } cases[] = {
        {"16-bit grey, big-endian samples",
         SimplePng(2, 1, 16, kGrey, {0, 0x12, 0x34, 0xFF, 0xFF}),
         PngRead::grey,
         2,
         1,
         16,
         {0x1234, 0xFFFF}},
        {"16-bit grey, two rows",
         SimplePng(1, 2, 16, kGrey, {0, 0, 7, 0, 0x01, 0x00}),
         PngRead::grey,
         1,
         2,
         16,
         {7, 256}},
        {"8-bit grey as grey", SimplePng(2, 1, 8, kGrey, {0, 7, 255}), PngRead::grey, 2, 1, 8, {7, 255}},
        {"2-bit grey, widened as PNG has it",
         SimplePng(4, 1, 2, kGrey, {0, 0b00011011}),
         PngRead::grey,
         4,
         1,
         8,
         {0, 85, 170, 255}},
        {"a palette of greys: each pixel its entry's grey", grey_entries, PngRead::grey, 3, 1, 8, {200, 9, 0}},
        {"16-bit RGB of greys",
         SimplePng(2, 1, 16, kRgb, {0, 1, 2, 1, 2, 1, 2, 0xFF, 0, 0xFF, 0, 0xFF, 0}),
         PngRead::grey,
         2,
         1,
         16,
         {0x0102, 0xFF00}},
        {"8-bit RGBA of opaque greys", SimplePng(1, 1, 8, kRgba, {0, 40, 40, 40, 255}), PngRead::grey, 1, 1, 8, {40}},
        {"16-bit grey with an opaque alpha channel",
         SimplePng(1, 1, 16, kGreyAlpha, {0, 0xAB, 0xCD, 0xFF, 0xFF}),
         PngRead::grey,
         1,
         1,
         16,
         {0xABCD}},
        {"16-bit grey with a transparent grey no pixel has", grey_trns, PngRead::grey, 2, 1, 16, {0x1235, 1}},
        {"8-bit grey as RGBA",
         SimplePng(1, 2, 8, kGrey, {0, 7, 0, 200}),
         PngRead::rgba8,
         1,
         2,
         8,
         {7, 7, 7, 255, 200, 200, 200, 255}},
        {"1-bit grey as RGBA",
         SimplePng(3, 1, 1, kGrey, {0, 0b10100000}),
         PngRead::rgba8,
         3,
         1,
         8,
         {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        {"RGB as RGBA, opaque",
         SimplePng(2, 1, 8, kRgb, {0, 1, 2, 3, 4, 5, 6}),
         PngRead::rgba8,
         2,
         1,
         8,
         {1, 2, 3, 255, 4, 5, 6, 255}},
        {"RGBA with its alpha",
         SimplePng(2, 1, 8, kRgba, {0, 1, 2, 3, 0, 4, 5, 6, 128}),
         PngRead::rgba8,
         2,
         1,
         8,
         {1, 2, 3, 0, 4, 5, 6, 128}},
        {"indexed, with a transparent entry", indexed, PngRead::rgba8, 2, 1, 8, {70, 80, 90, 255, 10, 20, 30, 0}},
        {"the Sub filter, wrapping",
         SimplePng(3, 1, 8, kGrey, {1, 10, 5, 250}),
         PngRead::rgba8,
         3,
         1,
         8,
         {10, 10, 10, 255, 15, 15, 15, 255, 9, 9, 9, 255}},
        {"the Up filter",
         SimplePng(1, 2, 8, kGrey, {0, 100, 2, 50}),
         PngRead::rgba8,
         1,
         2,
         8,
         {100, 100, 100, 255, 150, 150, 150, 255}},
        {"no pixels but one", SimplePng(1, 1, 16, kGrey, {0, 0, 0}), PngRead::grey, 1, 1, 16, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PngPicture picture = test::Must(DecodePng(c.file, c.kind));
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        // The channel count follows the kind asked for, whatever colour type the file has: RGB of
        // equal values read as grey has one channel, and grey read as rgba8 has four.
        EXPECT_EQ(picture.channels, c.kind == PngRead::grey ? 1 : 4);
        EXPECT_EQ(picture.depth, c.depth);
        // Comparing whole vectors also checks their length, so a missing or surplus sample fails
        // as well as a wrong one.
        EXPECT_EQ(picture.samples, c.samples);
    }
}

TEST(DecodePng, RefusesWhatIsNoPictureOfTheKindAsked) {
    Bytes bad_crc = SimplePng(1, 1, 16, kGrey, {0, 0, 0});
    // The offset skips the 8-byte signature, then IHDR's 4-byte length, 4-byte type and 13 bytes
    // of data. That reaches byte 29, the first of the CRC, and flipping one bit there leaves the
    // header's own fields intact.
    bad_crc[8 + 4 + 4 + 13] ^= 1;                                    // IHDR's CRC
    // A row takes 1 + 2 * 2 = 5 bytes, and the header promises two rows. The zlib stream itself is
    // complete, so only the count of rows can give the damage away.
    Bytes short_data = SimplePng(2, 2, 16, kGrey, {0, 0, 0, 0, 0});  // one row of two
    const Bytes whole = SimplePng(1, 1, 16, kGrey, {0, 0, 0});
    // IHDR takes 4 + 4 + 13 + 4 = 25 bytes, so the cut falls exactly between two chunks. No chunk
    // is broken; the file simply stops before any image data.
    const Bytes cut(whole.begin(), whole.begin() + 8 + 25);  // the signature and IHDR only
    // The one pixel has index 1, so the refusal must show the colour of that entry, (40, 50, 60),
    // and not the index.
    const Bytes indexed_colours = PngFile({{"IHDR", Ihdr(1, 1, 8, kIndexed)},
                                           {"PLTE", {10, 10, 10, 40, 50, 60}},
                                           {"IDAT", StoredZlib({0, 1})},
                                           {"IEND", {}}});
    // Both entries are grey, so transparency is the only ground for refusal. The tRNS makes entry
    // 1 clear, and the first pixel to use it is in column 1, hence pixel (1, 0).
    const Bytes indexed_clear = PngFile({{"IHDR", Ihdr(2, 1, 8, kIndexed)},
                                         {"PLTE", {10, 10, 10, 20, 20, 20}},
                                         {"tRNS", {255, 0}},
                                         {"IDAT", StoredZlib({0, 0, 1})},
                                         {"IEND", {}}});
    // For grey pictures tRNS holds a 2-byte value even at 8 bits, so {0, 6} means grey 6, which is
    // the value of the only pixel.
    const Bytes grey_clear =
        PngFile({{"IHDR", Ihdr(1, 1, 8, kGrey)}, {"tRNS", {0, 6}}, {"IDAT", StoredZlib({0, 6})}, {"IEND", {}}});
    // Pixels are named as (column, row) from 0, and the refusal names the first one that offends.
    // In the 16-bit RGB case pixel (0, 0) is 5, 5, 5 and passes, so (1, 0) is reported with its
    // values 1, 2, 3.
    const struct {
        const char* name;
        Bytes file;
        PngRead kind;
        std::string refusal;  // the message, or its start when it ends in ": "
    } cases[] = {
        {"nothing", {}, PngRead::rgba8, "is not a PNG file"},
        {"half a signature", {0x89, 'P', 'N', 'G'}, PngRead::rgba8, "is not a PNG file"},
        {"another format", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, PngRead::rgba8, "is not a PNG file"},
        {"16-bit RGB that is not grey", SimplePng(2, 1, 16, kRgb, {0, 0, 5, 0, 5, 0, 5, 0, 1, 0, 2, 0, 3}),
         PngRead::grey, "16-bit RGB whose pixels are not all grey: make it greyscale (pixel (1, 0) is (1, 2, 3))"},
        {"8-bit RGB with an alpha channel, on row 1", SimplePng(1, 2, 8, kRgba, {0, 9, 9, 9, 255, 0, 9, 9, 8, 255}),
         PngRead::grey,
         "8-bit RGB with an alpha channel whose pixels are not all grey: make it greyscale (pixel (0, 1) is (9, 9, "
         "8))"},
        {"16-bit grey, partly transparent", SimplePng(2, 1, 16, kGreyAlpha, {0, 0, 1, 0xFF, 0xFF, 0, 2, 0, 0}),
         PngRead::grey,
         "16-bit grey with an alpha channel that is not opaque: remove the alpha channel (pixel (1, 0) has alpha 0)"},
        {"8-bit RGBA, partly transparent", SimplePng(1, 1, 8, kRgba, {0, 7, 7, 7, 128}), PngRead::grey,
         "8-bit RGB with an alpha channel that is not opaque: remove the alpha channel (pixel (0, 0) has alpha 128)"},
        {"a palette of colours", indexed_colours, PngRead::grey,
         "8-bit palette picture whose colours are not all grey: make it greyscale (pixel (0, 0) is (40, 50, 60))"},
        {"a palette with a transparent entry a pixel has", indexed_clear, PngRead::grey,
         "8-bit palette picture with a transparent palette entry (tRNS): remove the transparency (pixel (1, 0) has "
         "alpha 0)"},
        {"grey with a transparent grey a pixel has", grey_clear, PngRead::grey,
         "8-bit grey with a transparent colour (tRNS): remove the transparency (pixel (0, 0) has alpha 0)"},
        {"a chunk's CRC wrong", bad_crc, PngRead::grey, "is damaged: "},
        {"rows missing", short_data, PngRead::grey, "is damaged: "},
        {"the file cut after its header", cut, PngRead::grey, "is damaged: the file ends before the picture does"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string refusal = Refusal(c.file, c.kind);
        // The size is tested first because size() - 2 would wrap round for a shorter text and
        // substr would throw. Only the prefix is compared for these cases, and the check on length
        // below makes sure that a reason follows it.
        if (c.refusal.size() >= 2 && c.refusal.substr(c.refusal.size() - 2) == ": ") {
            EXPECT_EQ(refusal.substr(0, c.refusal.size()), c.refusal) << refusal;
            EXPECT_GT(refusal.size(), c.refusal.size()) << "says what is damaged";
        } else {
            EXPECT_EQ(refusal, c.refusal);
        }
    }
}

// What EncodePng must write for picture: exactly this IHDR, then image data
// only, then IEND, the samples stored as raw.
void ExpectWritten(const char* name, const PngPicture& picture, const Bytes& ihdr, const Bytes& raw) {
    SCOPED_TRACE(name);
    const Bytes file = test::Must(EncodePng(picture));
    const std::vector<test::PngChunk> chunks = test::PngChunks(file);
    // This has to be an ASSERT, since front() and back() below are undefined on an empty list. It
    // leaves only this helper, so the caller's later pictures are still checked.
    ASSERT_GE(chunks.size(), 3u) << "the signature, IHDR, IDAT and IEND, each with its CRC";
    EXPECT_EQ(chunks.front().type, "IHDR");
    EXPECT_EQ(chunks.front().data, ihdr);
    EXPECT_EQ(chunks.back().type, "IEND");
    EXPECT_TRUE(chunks.back().data.empty());
    // The loop runs over what lies between the first and the last chunk. Any number of IDAT chunks
    // passes, because PNG lets image data be split.
    for (std::size_t i = 1; i + 1 < chunks.size(); ++i) {
        EXPECT_EQ(chunks[i].type, "IDAT") << "no gamma, colour or text chunk";
    }
    // The expected bytes hold samples alone, without the filter type byte that starts each row: a
    // 2 x 2 picture of 16-bit grey is 2 * 2 * 2 = 8 bytes.
    EXPECT_EQ(test::PngRawRows(file), raw);
}

TEST(EncodePng, WritesTheHeaderTheRowsAndNothingElse) {
    // PNG stores 16-bit samples high byte first, so 0x8000 must become 0x80, 0. The sample 1
    // becomes 0, 1, which would show swapped bytes.
    ExpectWritten("16-bit grey", {2, 2, 1, 16, {0, 1, 0x8000, 0xFFFF}}, Ihdr(2, 2, 16, kGrey),
                  {0, 0, 0, 1, 0x80, 0, 0xFF, 0xFF});
    ExpectWritten("8-bit RGB", {1, 2, 3, 8, {1, 2, 3, 250, 251, 252}}, Ihdr(1, 2, 8, kRgb), {1, 2, 3, 250, 251, 252});
    // The middle pixel is wholly transparent and the first nearly so; their bytes must be stored
    // as given, not multiplied by alpha.
    ExpectWritten("8-bit RGBA", {3, 1, 4, 8, {1, 2, 3, 4, 0, 0, 0, 0, 9, 8, 7, 255}}, Ihdr(3, 1, 8, kRgba),
                  {1, 2, 3, 4, 0, 0, 0, 0, 9, 8, 7, 255});
    ExpectWritten("8-bit grey", {2, 1, 1, 8, {0, 255}}, Ihdr(2, 1, 8, kGrey), {0, 255});
}

// An error made alike in writing and reading would cancel out here. The tests that compare bytes
// written by hand are what fix the layout itself.
TEST(EncodePng, WhatItWritesDecodesToTheSameSamples) {
    PngPicture heights{128, 128, 1, 16, {}};
    for (int i = 0; i < 128 * 128; ++i) {
        // i >> 7 is the row number in a picture 128 wide. Neighbours differ by 37, and the cast
        // keeps the low 16 bits: the last sum, 606298, is stored as 16474. Both bytes of the
        // samples thus vary across the picture.
        heights.samples.push_back(static_cast<std::uint16_t>(i * 37 + (i >> 7)));
    }
    EXPECT_EQ(test::Must(DecodePng(test::Must(EncodePng(heights)), PngRead::grey)).samples, heights.samples);
    // The first pixel has alpha 0 but a colour of 1, 2, 3, which has to survive the round trip.
    const PngPicture rgba{2, 1, 4, 8, {1, 2, 3, 0, 200, 100, 50, 255}};
    EXPECT_EQ(test::Must(DecodePng(test::Must(EncodePng(rgba)), PngRead::rgba8)).samples, rgba.samples);
}

// A picture libpng refuses comes back as its reason, not as a jump or a throw
// out of the writer.
TEST(EncodePng, APictureLibpngRefusesIsItsReason) {
    const std::string prefix = "the picture cannot be made: ";
    // The first picture has no width, and the second has a depth of 7, where PNG knows only 1, 2,
    // 4, 8 and 16.
    for (const PngPicture& picture : {PngPicture{0, 1, 1, 8, {}}, PngPicture{1, 1, 1, 7, {0}}}) {
        SCOPED_TRACE(std::to_string(picture.width) + " wide, depth " + std::to_string(picture.depth));
        const Expected<Bytes, std::string> file = EncodePng(picture);
        // error() may be read only when there is no value, so the test must stop here if a file
        // was made after all.
        ASSERT_FALSE(file.has_value());
        EXPECT_EQ(file.error().substr(0, prefix.size()), prefix);
        EXPECT_GT(file.error().size(), prefix.size()) << "libpng's words follow";
    }
}

}  // namespace
}  // namespace brevane
