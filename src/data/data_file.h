#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace brevane {

// The game names its files with backslashes ("data\pal0-c.dat"). On this
// system '\' becomes '/', and where the exact path is not there each component
// is matched without regard to case: data sets copied from other systems often
// come as DATA/PAL0-C.DAT. An exact match wins over a case-folded one; among
// several case-folded ones the smallest name (byte order) wins. Returns the
// path as found on disk, or the translated path when nothing matches.
std::filesystem::path ResolveDataPath(std::string_view game_path);

struct DataFile {
    enum class Status { ok, missing, unreadable };
    Status status = Status::missing;
    std::filesystem::path found;      // the path that was opened, as found on disk
    std::vector<std::uint8_t> bytes;  // the whole file, when status is ok
    std::string problem;              // what went wrong, when status is unreadable
};

// Every loader reads its file the same way: whole, mode "rb", the length taken
// by seeking to the end, then one read. A read that delivers fewer bytes than
// the length is a failure. Files longer than a signed 32-bit length are refused:
// the formats keep their sizes in one.
DataFile ReadDataFile(std::string_view game_path);

}  // namespace brevane
