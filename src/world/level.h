#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/level_file.h"
#include "world/landscape.h"
#include "world/object.h"

namespace brevane {

// The one level shown. landscape stays null when the level file was not read.
class Level {
public:
    // Takes the owner colours from the palette, then reads levels\levl2131.dat.
    Level();
    // The same from another level file.
    explicit Level(const char* path);
    // The same from a level file already read whole (one whose exact path a
    // listing gave, say: no lookup by name again), with that read's verdict.
    explicit Level(const LevelFileRead& read);
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // Reads the file whole and parses it; a missing, unreadable or refused
    // file (an empty one included) loads nothing. What the read found stays
    // in verdict.
    void LoadFile(const char* path);
    // Builds the landscape and its objects. An image shorter than 191987 bytes
    // is refused whole: landscape stays as it was.
    void Parse(const std::uint8_t* image, std::size_t length);
    // Has every object update; nothing while there is no landscape.
    void Update();

    std::unique_ptr<Landscape> landscape;
    // What the last LoadFile made of its file; when it loaded, landscape is set.
    LoadVerdict verdict;

private:
    // The loader made these; the landscape's list only points at them.
    std::vector<std::unique_ptr<Object>> madeObjects_;
};

}  // namespace brevane
