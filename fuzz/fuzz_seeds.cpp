// Writes a seed corpus for each fuzz target below the folder given: the files
// of the sample data set, and some damaged ones.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/language.h"
#include "data/level_file.h"
#include "data/sprite_bank.h"
#include "sample/sample_data.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Write(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const auto& file : brevane::MakeSampleDataSet(1)) {
        const std::string target = file.path.find("lev") != std::string::npos    ? "level"
                                   : file.path.find("pal") != std::string::npos  ? "palette"
                                   : file.path.find("lang") != std::string::npos ? "language"
                                                                                 : "sprite_bank";
        const std::string name = std::filesystem::path(file.path).filename().string();
        Write(root / target / name, file.bytes);
        if (target == "level") {
            Bytes short_level(file.bytes.begin(), file.bytes.begin() + brevane::kLevelMinimumBytes - 1);
            Write(root / target / "short", short_level);
            Write(root / target / "exact", Bytes(file.bytes.begin(), file.bytes.begin() + brevane::kLevelMinimumBytes));
        }
        if (target == "palette") {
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
    Write(root / "language" / "odd", Bytes{0x41, 0, 0, 0, 0x42});
    Write(root / "language" / "empties", brevane::EncodeLanguage(std::vector<std::u16string>(6000)));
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
    };
    for (std::size_t i = 0; i < sizeof scripts / sizeof scripts[0]; ++i) {
        const std::string text = scripts[i];
        Write(root / "script" / ("seed" + std::to_string(i)), Bytes(text.begin(), text.end()));
    }
    // The round trip makes its files from the input; the first byte picks
    // level, bank or language.
    for (std::uint8_t pick = 0; pick < 3; ++pick) {
        Bytes seed{pick};
        for (int i = 0; i < 64; ++i) {
            seed.push_back(static_cast<std::uint8_t>(i * 37 + pick));
        }
        Write(root / "roundtrip" / ("seed" + std::to_string(pick)), seed);
    }
    return 0;
}
