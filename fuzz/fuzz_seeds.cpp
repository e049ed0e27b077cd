// Writes a seed corpus for each fuzz target below the folder given: the files
// of the sample data set, and some damaged ones.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sstream>

#include "data/language.h"
#include "data/level_file.h"
#include "data/palette.h"
#include "data/sprite_bank.h"
#include "edit/editor.h"
#include "edit/piece_file.h"
#include "exchange/level_text.h"
#include "exchange/palette_text.h"
#include "exchange/png_file.h"
#include "exchange/sprite_picture.h"
#include "exchange/strings_text.h"
#include "fixtures/png_chunks.h"
#include "sample/sample_data.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Opens the file in binary, so a 0x0A byte is stored as it is on Windows too. A file of the same
// name is replaced, so where two calls name the same path, the later one's bytes stay.
void Write(const std::filesystem::path& path, const Bytes& bytes) {
    // An output stream makes no folders of its own, so the target's folder has to be there before
    // the file is opened.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A picture the exchange made: its writers fail only for want of memory.
void Write(const std::filesystem::path& path, const brevane::Expected<Bytes, std::string>& made) {
    // The message goes to stderr and the run ends with status 1. Seeds written before this one
    // stay in the folder.
    if (!made) {
        std::fprintf(stderr, "%s: %s\n", path.string().c_str(), made.error().c_str());
        std::exit(1);
    }
    // What is unpacked here is a plain Bytes, so this calls the overload above and not this
    // function again.
    Write(path, *made);
}

// Takes size() characters and no terminating zero, so the seed holds exactly the text given.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// text as UTF-16 LE after its byte-order mark, each byte one code unit.
Bytes Utf16(const std::string& text) {
    // The mark FF FE is the little-endian one, so the loop must put the low byte of each unit
    // first.
    Bytes bytes{0xFF, 0xFE};
    for (const char c : text) {
        // The high byte is zero, so a byte is read as the code point of the same number: '\xE9'
        // becomes E9 00, which is U+00E9. Text that is already UTF-8 would come out as one unit
        // per byte, not per character. The cast is needed because braces refuse to narrow a signed
        // char.
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c), 0});
    }
    return bytes;
}

// The texts and pictures the tool's export writes, for the readers that put them back.
void WriteExchangeSeeds(const std::filesystem::path& root, const std::vector<brevane::SampleFile>& set) {
    using namespace brevane;
    // A file's kind is told by the first match in its path, and a file that matches none is passed
    // over. The output names are fixed, so of several files of one kind the last one is kept.
    for (const SampleFile& file : set) {
        if (file.path.find("lev") != std::string::npos) {
            auto level = std::make_unique<LevelImage>();
            ReadLevelImage(file.bytes.data(), file.bytes.size(), *level);
            Write(root / "objects_csv" / "objects.csv", Text(ObjectsCsv(*level)));
            Write(root / "png" / "heights.png", HeightsPng(*level));
        } else if (file.path.find("pal") != std::string::npos) {
            Palette colours{};
            // Copies as many bytes as a Palette has, whatever the file's length, so the file must
            // hold at least that many.
            std::memcpy(&colours, file.bytes.data(), sizeof colours);
            Write(root / "palette_text" / "palette.txt", Text(PaletteText(colours)));
        } else if (file.path.find("lang") != std::string::npos) {
            std::ostringstream text;
            WriteStringsText(file.bytes, text);
            Write(root / "strings_text" / "strings.txt", Text(text.str()));
        }
    }
    // The doubled backslashes put the escapes into the file spelt out, as a backslash and letters.
    // The first line ends in CR LF and the others in LF.
    Write(root / "strings_text" / "odd.txt",
          Text("0\t\\uD800x\\t\r\n1\tend\nno zero unit after the last string\none more byte: 0x41\n"));
    Write(root / "objects_csv" / "bom.csv", Text("\xEF\xBB\xBFrecord,kind,model,owner,x,z\r\n0,1,2,3,4,5\r\n"));
    // As Python's QUOTE_ALL and Excel's "Unicode" text write a table.
    Write(root / "objects_csv" / "quoted.csv",
          Text("\"record\",\"kind\",\"model\",\"owner\",\"x\",\"z\"\r\n\"0\",\"1\",\"a\"\"b\",\"3\",\"4\",\"5\"\r\n"));
    Write(root / "objects_csv" / "utf16.csv", Utf16("record,kind,model,owner,x,z\r\n0,1,2,3,4,5\r\n"));
    // Here a lone CR ends the lines, and one number of the second row is quoted.
    Write(root / "palette_text" / "utf16.txt", Utf16("0 1 2 3 4\r1 \"5\" 6 7 8\r"));
    Write(root / "strings_text" / "utf16.txt", Utf16("0\tcaf\xE9\r\n1\t\\uD800\r\n"));
    Write(root / "png" / "text-2GiB.png", test::HostilePng(128, 128, 16, 0, true));
    Write(root / "png" / "8192x8192.png", test::HostilePng(8192, 8192, 16, 0, false));
    Write(root / "png" / "sprite-65535.png", test::HostilePng(65535, 65535, 8, 6, false));
    Write(root / "png" / "sprite-text.png", test::HostilePng(16, 16, 8, 6, true));
    // Three pixels by two with four samples each make the 24 values listed. The second and the
    // last pixel have a fourth sample of 0, the others 255.
    PngPicture sprite{3, 2, 4, 8, {1, 2, 3, 255, 0, 0, 0, 0, 9, 9, 9, 255, 4, 5, 6, 255, 7, 8, 9, 255, 0, 0, 0, 0}};
    Write(root / "png" / "sprite.png", EncodePng(sprite));
    // heights.png as paint programs save it: 8-bit grey, and RGB whose pixels are grey.
    PngPicture grey{128, 128, 1, 8, std::vector<std::uint16_t>(128 * 128)};
    PngPicture rgb{128, 128, 3, 8, std::vector<std::uint16_t>(128 * 128 * 3)};
    for (std::size_t i = 0; i < grey.samples.size(); ++i) {
        // The remainder keeps each sample within 0 to 250, which fits 8 bits. As 251 does not
        // divide the row length, the rows differ: row 0 starts at 0, row 1 at 128 and row 2 at 5
        // (256 % 251).
        grey.samples[i] = static_cast<std::uint16_t>(i % 251);
        // Pixel i owns samples 3i to 3i + 2: pixel 300 has grey 49, so samples 900 to 902 are all
        // 49.
        rgb.samples[3 * i] = rgb.samples[3 * i + 1] = rgb.samples[3 * i + 2] = grey.samples[i];
    }
    Write(root / "png" / "grey8.png", EncodePng(grey));
    Write(root / "png" / "rgb-grey.png", EncodePng(rgb));
}

}  // namespace

// Writes whole sample files first, then hand-made banks and language files, exchange texts,
// scripts, pieces and round-trip inputs, each kind in a folder named for its target. Returns 2
// when the argument count is wrong.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const auto& file : brevane::MakeSampleDataSet(1)) {
        // The tests run in this order and the first match wins. Whatever is no level, palette or
        // language file is filed as a sprite bank, so a new kind of sample file needs a test of
        // its own here.
        const std::string target = file.path.find("lev") != std::string::npos    ? "level"
                                   : file.path.find("pal") != std::string::npos  ? "palette"
                                   : file.path.find("lang") != std::string::npos ? "language"
                                                                                 : "sprite_bank";
        const std::string name = std::filesystem::path(file.path).filename().string();
        Write(root / target / name, file.bytes);
        if (target == "level") {
            // One byte under the minimum, and below it exactly the minimum: the two sides of the
            // size limit. Both ranges count from the start of the file, so the sample level must
            // be at least that long.
            Bytes short_level(file.bytes.begin(), file.bytes.begin() + brevane::kLevelMinimumBytes - 1);
            Write(root / target / "short", short_level);
            Write(root / target / "exact", Bytes(file.bytes.begin(), file.bytes.begin() + brevane::kLevelMinimumBytes));
        }
        if (target == "palette") {
            // Round brackets make 1025 bytes of value 7; braces would list two elements.
            Write(root / target / "long", Bytes(1025, 7));
        }
    }
    Write(root / "sprite_bank" / "empty", brevane::EncodeSpriteBank({}));
    // Damaged on purpose, so byte by byte: a count far past the directory,
    // and an offset far past the end.
    Write(root / "sprite_bank" / "huge_count",
          Bytes{'P', 'S', 'F', 'B', 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 1, 0, 8, 0, 0, 0});
    Write(root / "sprite_bank" / "wild_offset",
          Bytes{'P', 'S', 'F', 'B', 1, 0, 0, 0, 2, 0, 2, 0, 0xF0, 0xFF, 0xFF, 0x7F});
    // Five bytes cannot be whole 16-bit units: the last one is half a unit.
    Write(root / "language" / "odd", Bytes{0x41, 0, 0, 0, 0x42});
    Write(root / "language" / "empties", brevane::EncodeLanguage(std::vector<std::u16string>(6000)));
    WriteExchangeSeeds(root, brevane::MakeSampleDataSet(1));
    // Edit scripts: every operation, and lines a person may get wrong.
    const char* scripts[] = {
        "raise 40 52 radius 6 strength 300 falloff smooth\nlower 1 1 then 2 2 radius 3 strength 9 falloff linear\n",
        "symmetry four\nflatten 10 10 radius 4 strength 100\nsmooth 64 64 radius 8 strength 50\n",
        "noise 5 5 radius 2 strength 700 seed 9\nset 3 3 radius 1 height 0\nnoise all strength 20 seed 1\n",
        ("add unit model 3 owner 1 at 100 60\nselect owner 1\nset owner 3\nmove by -5 7\nselect box 0 0 90 90\n"
         "delete\n# a comment\n\nsymmetry half-turn\nadd building model -1 owner 2 at 0 255\n"),
        "select records 1 2 3\nset kind 7\nset model -128\nmove to 255 255\nselect kind 0\nselect none\n",
        "raise all strength 65535\nflatten all strength 1 height 9\nsmooth all strength 100\nset all height 3\n",
        "raise 40 52 radius 70 strength 3\n",
        "select\trecords 4 # x\r\nrase 1 2\n",
        "\xEF\xBB\xBFraise 1 2 radius 0 strength 3\rdelete\r\nraise\xC2\xA0 1 1\n",
        ("copy box 10 10 30 25\nsymmetry left-right\npaste at 50 60 turn 90 mirror top-bottom heights add\n"
         "limit box 0 0 63 127\ncut box 0 0 20 20\npaste at 120 120 objects none\nfill 5 5 height 300 tolerance 40\n"),
        "clipboard 2 1 heights 5 65535 objects 1 -3 2 3 0\npaste at -1 0 heights max\nlimit none\n",
        "paste at 0 0\ncopy box 1 2 3\npaste piece.bvp at 1 1\nfill 1 1 tolerance 2\n",
    };
    // The count comes from the array, so a script added to the list is written too. Names follow
    // the position, seed0 to seed11 now, and a script put in the middle renames those after it.
    for (std::size_t i = 0; i < sizeof scripts / sizeof scripts[0]; ++i) {
        // Made from a C string, so a script ends at its first zero byte.
        const std::string text = scripts[i];
        Write(root / "script" / ("seed" + std::to_string(i)), Bytes(text.begin(), text.end()));
    }
    Write(root / "script" / "utf16", Utf16("symmetry four\r\nraise 3 4 radius 2 strength 9\r\n"));
    // Pieces copied from a sample level, the whole map among them, and damaged ones.
    for (const brevane::SampleFile& file : brevane::MakeSampleDataSet(2)) {
        // The path must begin with "levels/", a stricter test than the search for "lev" anywhere
        // in it used above.
        if (file.path.find("levels/") != 0) {
            continue;
        }
        const brevane::LevelDocument level =
            brevane::LevelDocument::FromBytes(file.bytes.data(), file.bytes.size()).value();
        // Both corners belong to the box: the first is all 128 by 128 cells, the second 31 by 16,
        // the third a single cell.
        const brevane::CellBox boxes[] = {{{0, 0}, {127, 127}}, {{10, 20}, {40, 35}}, {{5, 5}, {5, 5}}};
        for (std::size_t i = 0; i < sizeof boxes / sizeof boxes[0]; ++i) {
            const Bytes piece = brevane::EncodePiece(brevane::CopyPiece(level, boxes[i]));
            Write(root / "piece" / ("seed" + std::to_string(i)), piece);
            if (i == 1) {
                Write(root / "piece" / "short", Bytes(piece.begin(), piece.end() - 3));
                // A copy, so the piece written as seed1 stays whole.
                Bytes count = piece;
                // Two bytes of 0xFF read as 65535 in either byte order.
                count[10] = count[11] = 0xFF;
                Write(root / "piece" / "huge_count", count);
            }
        }
        // One level is enough: the names do not depend on the level, so a second would replace the
        // first one's pieces.
        break;
    }
    Write(root / "piece" / "empty", Bytes{'B', 'V', 'P', 'C'});

    // The round trip makes its files from the input; the first byte picks
    // level, bank or language.
    for (std::uint8_t pick = 0; pick < 3; ++pick) {
        // Braces make one byte holding pick; round brackets would make pick zero bytes.
        Bytes seed{pick};
        for (int i = 0; i < 64; ++i) {
            // The cast keeps the low 8 bits: with pick 0, i = 7 gives 259, stored as 3. As 37 is
            // odd, the 64 values of one seed all differ.
            seed.push_back(static_cast<std::uint8_t>(i * 37 + pick));
        }
        Write(root / "roundtrip" / ("seed" + std::to_string(pick)), seed);
    }
    return 0;
}
