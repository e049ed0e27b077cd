/*
 * Shared scaffolding for tests that need files on disk or a screen to draw on. Byte helpers build
 * little-endian data and whole palette or level files in memory, and WriteFile puts them below the
 * current folder. The two fixtures each redirect one piece of process-wide state, the current
 * folder or the global screen pointer, and put the old value back on destruction, so nested
 * fixtures must end in reverse order.
 */
#include "test_util.h"

#include <fstream>
#include <random>

#include "data/level_file.h"
#include "data/palette.h"
#include "display/software_screen.h"
#include "display/video.h"

namespace brevane::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() : previous_(fs::current_path()) {
    std::random_device seed;
    // create_directories accepts a folder that already exists, so two random numbers in the name
    // are what keeps runs apart.
    path_ = fs::temp_directory_path() / ("brevane-test-" + std::to_string(seed()) + std::to_string(seed()));
    fs::create_directories(path_);
    fs::current_path(path_);
}

TempFolder::~TempFolder() {
    // Leave the folder before deleting it, since some platforms refuse to remove the current one.
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::current_path(previous_);
    std::error_code error;
    fs::remove_all(path_, error);
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
    // A bare file name has an empty parent path, which names no folder to create.
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path());
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed ASSERT_TRUE returns from this function alone; the calling test carries on.
    ASSERT_TRUE(out.good()) << path;
}

void Put16(Bytes& bytes, std::size_t at, unsigned value) {
    // Low byte first: 0x1234 is stored as 34 12, and bits above the sixteenth are dropped. The
    // bytes must already exist, as at() throws past the end instead of growing the vector.
    bytes.at(at) = static_cast<std::uint8_t>(value);
    bytes.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

Bytes Utf16(std::initializer_list<std::uint16_t> units) {
    Bytes bytes;
    for (std::uint16_t unit : units) {
        bytes.push_back(static_cast<std::uint8_t>(unit));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

Bytes PaletteFile(std::initializer_list<Entry> entries) {
    Palette colours{};
    for (const Entry& entry : entries) {
        // An index given twice keeps its last colour.
        colours.entries[entry.index] = entry.colour;
    }
    return EncodePalette(colours);
}

Bytes EmptyLevelFile() { return EncodeLevel(LevelImage{}); }

void SetLevelHeight(Bytes& level, int x, int y, unsigned height) {
    // Cells are numbered row by row, so x = 3, y = 2 is cell 3 + 2 * kLevelSide.
    WriteLevelHeight(static_cast<std::size_t>(x + y * kLevelSide), static_cast<std::uint16_t>(height), level);
}

void SetLevelRecord(Bytes& level, int k, int model, int kind, int owner, int x, int z) {
    WriteLevelRecord(static_cast<std::size_t>(k),
                     {static_cast<std::int8_t>(model), static_cast<std::uint8_t>(kind),
                      static_cast<std::uint8_t>(owner), static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(z)},
                     level);
}

ScreenFixture::ScreenFixture(Colour sentinel)
    : surface_(CreateSoftwareScreen()), previous_(screen), sentinel_(sentinel) {
    // Without a surface the global screen stays as it was, and the destructor still works, because
    // SDL_FreeSurface ignores null.
    if (surface_ == nullptr) {
        ADD_FAILURE() << "no software surface: " << SDL_GetError();
        return;
    }
    SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, sentinel.r, sentinel.g, sentinel.b));
    screen = surface_;
}

ScreenFixture::~ScreenFixture() {
    // Restored first, so that screen does not point at a freed surface.
    screen = previous_;
    SDL_FreeSurface(surface_);
}

Colour ScreenFixture::At(int x, int y) const {
    // The pitch counts bytes and may include padding, so the row is found in bytes before it is
    // read as 32-bit pixels.
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
    Colour colour;
    SDL_GetRGB(row[x], surface_->format, &colour.r, &colour.g, &colour.b);
    return colour;
}

int ScreenFixture::Changed() const {
    int changed = 0;
    for (int y = 0; y < surface_->h; ++y) {
        for (int x = 0; x < surface_->w; ++x) {
            changed += At(x, y) != sentinel_ ? 1 : 0;
        }
    }
    return changed;
}

}  // namespace brevane::test
