#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/load_verdict.h"

namespace brevane {

constexpr const char* kEffectSpritesPath = "data\\hfx0-0.dat";
constexpr const char* kSpritesPath = "data\\hspr0-0.dat";
constexpr std::uint32_t kSpriteBankMagic = 0x42465350;  // "PSFB" read as a little-endian word
constexpr std::size_t kSpriteBankHeaderBytes = 8;
constexpr std::size_t kSpriteDirectoryEntryBytes = 8;

// One loaded sprite bank. All members zero is an empty bank. A loaded bank
// owns its image (the whole file, header and directory included) and the three
// arrays, which repeat the directory.
struct SpriteBank {
    std::uint32_t count = 0;
    std::uint32_t* offsets = nullptr;  // of each sprite's pixel data, from the start of image
    std::uint16_t* widths = nullptr;
    std::uint16_t* heights = nullptr;  // rows of each sprite
    std::int32_t fileSize = 0;         // the length of image
    std::uint8_t* image = nullptr;
};

extern SpriteBank* effectSprites;  // data\hfx0-0.dat
extern SpriteBank* sprites;        // data\hspr0-0.dat

// What the three reads of LoadGraphics found.
struct GraphicsVerdicts {
    LoadVerdict palette;
    LoadVerdict effectSprites;
    LoadVerdict sprites;
};

// Makes the zero-filled palette and the two empty banks, then loads the palette
// and both banks, as LoadPalette and LoadSpriteBank do. No failure stops a
// later step and none is reported; the verdicts are returned for whoever
// tells the user (Init ignores them).
GraphicsVerdicts LoadGraphics();

// A bank file as its one read found it. The bank is loaded when the verdict
// is, and empty otherwise; it is released with the read unless Release hands
// it on.
class SpriteBankRead {
public:
    SpriteBankRead() = default;
    SpriteBankRead(SpriteBankRead&& other) noexcept;
    SpriteBankRead& operator=(SpriteBankRead&&) = delete;
    SpriteBankRead(const SpriteBankRead&) = delete;
    ~SpriteBankRead();
    // The bank, now the caller's to free; the read keeps an empty one.
    SpriteBank Release();

    LoadVerdict verdict;
    SpriteBank bank;
};

// Reads a bank file whole, once. Refused: a wrong magic, a file too short for
// its header or for its directory, arrays that cannot be allocated. Offsets
// are not checked here; the sprite decoder guards its reads.
SpriteBankRead ReadSpriteBank(std::string_view path);

// ReadSpriteBank into bank, which must be empty and which a refused or missing
// file leaves untouched; true when it loaded.
bool LoadSpriteBank(const char* path, SpriteBank* bank);

// Releases what bank holds and empties it; an empty bank passes unchanged.
void FreeSpriteBank(SpriteBank* bank);

// FreeSpriteBank on effectSprites, then on sprites.
void FreeGraphics();

// A sprite as a picture: width x height cells, row by row, each a palette
// index 0..255 or kGapCell for a pixel that is left as it is.
constexpr int kGapCell = -1;
struct SpritePicture {
    int width = 0;
    int height = 0;
    std::vector<int> cells;
};

// A bank file of these pictures in this order: the header, the directory
// (each picture's width, height and the offset of its rows), then every
// picture's rows one after the other. Widths and heights must fit in 16 bits.
std::vector<std::uint8_t> EncodeSpriteBank(const std::vector<SpritePicture>& pictures);

// Why this image is no sprite bank, in plain words; empty when it is one.
std::string SpriteBankProblem(const std::uint8_t* image, std::size_t length);

}  // namespace brevane
