#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "edit/document.h"
#include "edit/symmetry.h"

namespace brevane {

// How two levels A and B differ, in what the viewer reads (heights, records)
// and in the bytes it does not read.
struct LevelDiff {
    struct Record {
        enum class Kind { added, removed, moved, changed };
        Kind kind = Kind::changed;
        std::uint16_t record = 0;
        LevelRecord before, after;
    };
    std::size_t cells = 0;              // cells whose heights differ
    int most = 0;                       // the largest difference of a height
    MapPoint first, last;               // the rectangle of cells that holds them all
    std::vector<std::uint8_t> changed;  // per cell: 1 when its height differs
    std::vector<Record> records;        // by record
    std::size_t other_bytes = 0;        // bytes not read that differ, with those that only the longer file has
    std::size_t length_a = 0, length_b = 0;

    // Heights and records alike: what the viewer shows is the same.
    bool Same() const { return cells == 0 && records.empty(); }
};

// A record is added when it makes an object in B and none in A, removed the
// other way round, moved when it makes one in both at other coordinates, and
// changed when its fields differ otherwise.
LevelDiff DiffLevels(const LevelDocument& a, const LevelDocument& b);

// The diff in words, one line each: the heights, each record, then the bytes
// not read. None when the levels are the same byte for byte. Records that
// are no object on either side are summed in one line unless every_record,
// as a level holds up to 2000 of them and their fields show nowhere.
std::vector<std::string> DiffLines(const LevelDiff& diff, bool every_record = false);

}  // namespace brevane
