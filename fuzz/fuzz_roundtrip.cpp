// Random valid levels, sprite banks and language files, made from the input,
// taken apart into the files the tool's export writes and put back by its
// import: the level must come back byte for byte, the bank pixel for pixel,
// the language file byte for byte.
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/level_file.h"
#include "data/palette.h"
#include "data/sprite_bank.h"
#include "data/sprite_rows.h"
#include "exchange/level_text.h"
#include "exchange/png_file.h"
#include "exchange/sprite_picture.h"
#include "exchange/strings_text.h"
#include "fuzz_file.h"

namespace {

using namespace brevane;
using Bytes = std::vector<std::uint8_t>;

// The value of what a round trip must take: a fault there is a finding.
template <class T>
T Must(Expected<T, std::string> result) {
    if (!result) {
        __builtin_trap();
    }
    return *std::move(result);
}

void Must(const Expected<void, std::string>& result) {
    if (!result) {
        __builtin_trap();
    }
}

// The input's bytes, then an endless stream of bytes that depends on them.
class Source {
public:
    Source(const std::uint8_t* data, std::size_t size) : data_(data), size_(size), state_(size) {
        for (std::size_t i = 0; i < size; ++i) {
            state_ = state_ * 31 + data[i];
        }
    }
    std::uint8_t Byte() {
        if (position_ < size_) {
            return data_[position_++];
        }
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint8_t>(z ^ (z >> 31));
    }
    unsigned Below(unsigned n) { return (Byte() | unsigned{Byte()} << 8) % n; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    std::uint64_t state_;
};

void RoundTripLevel(Source& source) {
    Bytes base(kLevelMinimumBytes + source.Below(64));
    for (std::uint8_t& byte : base) {
        byte = source.Byte();
    }
    auto level = std::make_unique<LevelImage>();
    ReadLevelImage(base.data(), base.size(), *level);
    auto back = std::make_unique<LevelImage>();  // all zero: everything must come from the two files
    Must(ReadHeightsPng("heights.png", Must(HeightsPng(*level)), *back));
    Must(ReadObjectsCsv("objects.csv", ObjectsCsv(*level), *back));
    if (!(*back == *level)) {
        __builtin_trap();
    }
    Bytes imported = base;
    WriteLevelImage(*back, imported);
    if (imported != base) {
        __builtin_trap();  // import of an unchanged export onto its base gives the base back
    }
}

void RoundTripBank(Source& source) {
    Palette colours{};
    for (int n = 0; n < 256; ++n) {
        colours.entries[n] = {source.Byte(), source.Byte(), source.Byte(), source.Byte()};
    }
    std::vector<SpritePicture> pictures(source.Below(6));
    for (SpritePicture& picture : pictures) {
        picture.width = static_cast<int>(source.Below(300));
        picture.height = static_cast<int>(source.Below(12));
        picture.cells.resize(static_cast<std::size_t>(picture.width) * picture.height);
        const unsigned gaps = source.Below(4);  // none, few, half, most
        for (int& cell : picture.cells) {
            cell = source.Below(4) < gaps ? kGapCell : source.Byte();
        }
    }
    const Bytes file = EncodeSpriteBank(pictures);
    SpriteBank bank;
    if (!LoadSpriteBank(fuzz::WriteInput(file.data(), file.size()).c_str(), &bank) || bank.count != pictures.size()) {
        __builtin_trap();
    }
    std::vector<SpritePicture> packed;
    for (std::uint32_t i = 0; i < bank.count; ++i) {
        const SpritePicture decoded = Must(SpritePictureOf(bank, i));  // a written bank is never damaged
        if (decoded.width == 0 || decoded.height == 0) {
            // No pixels: sprites writes no file, and pack-sprites makes the
            // missing number an empty sprite.
            packed.push_back({});
            continue;
        }
        // What sprites writes and pack-sprites reads: the PNG file.
        const PngPicture png = Must(DecodePng(Must(EncodePng(RgbaOf(decoded, colours))), PngRead::rgba8));
        std::uint64_t nearest = 0;
        const SpritePicture back = Must(SpriteFromRgba("sprite.png", png, colours, false, nearest));
        // Pixel for pixel: each drawn cell's colour, and every gap, as the original has them.
        const SpritePicture& original = pictures[i];
        if (back.width != original.width || back.height != original.height || nearest != 0) {
            __builtin_trap();
        }
        for (std::size_t c = 0; c < back.cells.size(); ++c) {
            const bool gap = original.cells[c] == kGapCell;
            if ((back.cells[c] == kGapCell) != gap ||
                (!gap && !(colours.entries[back.cells[c]].r == colours.entries[original.cells[c]].r &&
                           colours.entries[back.cells[c]].g == colours.entries[original.cells[c]].g &&
                           colours.entries[back.cells[c]].b == colours.entries[original.cells[c]].b))) {
                __builtin_trap();
            }
        }
        packed.push_back(back);
    }
    FreeSpriteBank(&bank);
    (void)EncodeSpriteBank(packed);
}

// Any bytes at all are a language file the viewer takes: strings prints a
// text for them, and pack-strings makes that text back into the same bytes.
void RoundTripLanguage(Source& source) {
    Bytes file(source.Below(600));
    for (std::uint8_t& byte : file) {
        // Mostly zero bytes, surrogate halves and the escaped characters, the
        // places where the text form has work to do.
        const unsigned pick = source.Below(8);
        byte = pick < 2   ? 0
               : pick < 3 ? static_cast<std::uint8_t>(0xD8 + source.Below(8))
               : pick < 4 ? "\\\t\n\r"[source.Below(4)]
                          : source.Byte();
    }
    std::ostringstream text;
    WriteStringsText(file, text);
    if (Must(ReadStringsText("strings.txt", text.str())) != file) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    Source source(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            RoundTripLevel(source);
            break;
        case 1:
            RoundTripBank(source);
            break;
        default:
            RoundTripLanguage(source);
            break;
    }
    return 0;
}
