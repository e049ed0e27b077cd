#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "data/colour.h"

namespace brevane {
// Lets gtest print a Colour in failure messages.
inline void PrintTo(const Colour& c, std::ostream* out) {
    *out << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
}
}  // namespace brevane

namespace brevane::test {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder that is the current one for the test's lifetime: the engine
// reads its data files from fixed paths below the current folder.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// Writes bytes to path (relative to the current folder), making folders.
void WriteFile(const std::filesystem::path& path, const Bytes& bytes);

void Put16(Bytes& bytes, std::size_t at, unsigned value);
void Put32(Bytes& bytes, std::size_t at, std::uint32_t value);
Bytes Utf16(std::initializer_list<std::uint16_t> units);

// A 1024-byte palette file whose every entry is zero but for those given.
struct Entry {
    int index;
    Colour colour;
};
Bytes PaletteFile(std::initializer_list<Entry> entries = {});

// A 191987-byte level file, all zero: water, no objects.
Bytes EmptyLevelFile();
void SetLevelHeight(Bytes& level, int x, int y, unsigned height);
// Record k: model, kind, owner, x, z (the bytes the viewer reads).
void SetLevelRecord(Bytes& level, int k, int model, int kind, int owner, int x, int z);

// Points screen at a 768 x 768 software surface for the test's lifetime,
// every pixel set to the sentinel colour, and puts screen back afterwards.
class ScreenFixture {
public:
    explicit ScreenFixture(Colour sentinel = {1, 2, 3, 0});
    ~ScreenFixture();
    Colour At(int x, int y) const;
    // The pixels that differ from the sentinel.
    int Changed() const;
    SDL_Surface* surface() const { return surface_; }

private:
    SDL_Surface* surface_;
    SDL_Surface* previous_;
    Colour sentinel_;
};

}  // namespace brevane::test
