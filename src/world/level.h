#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "world/landscape.h"
#include "world/object.h"

namespace brevane {

constexpr const char* kLevelPath = "levels\\levl2131.dat";
constexpr int kLevelSide = 128;
constexpr std::size_t kLevelRecordsOffset = 81987;
constexpr std::size_t kLevelRecordBytes = 55;
constexpr std::size_t kLevelRecordCount = 2000;
constexpr std::size_t kLevelMinimumBytes = kLevelRecordsOffset + kLevelRecordBytes * kLevelRecordCount;  // 191987

// Why an image of this length is no level, in plain words; empty when it is one.
std::string LevelProblem(std::size_t length);

enum : std::uint8_t { kKindUnit = 1, kKindBuilding = 2 };

// The one level shown. landscape stays null when the level file was not read.
class Level {
public:
    // Takes the owner colours from the palette, then reads levels\levl2131.dat.
    Level();
    // The same from another level file.
    explicit Level(const char* path);
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // Reads the file whole and parses it; a missing, unreadable or empty file
    // loads nothing.
    void LoadFile(const char* path);
    // Builds the landscape and its objects. An image shorter than 191987 bytes
    // is refused whole: landscape stays as it was.
    void Parse(const std::uint8_t* image, std::size_t length);
    // Has every object update; nothing while there is no landscape.
    void Update();

    std::unique_ptr<Landscape> landscape;

private:
    // The loader made these; the landscape's list only points at them.
    std::vector<std::unique_ptr<Object>> madeObjects;
};

}  // namespace brevane
