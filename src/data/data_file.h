#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace brevane {

// The game names its files with backslashes ("data\pal0-c.dat"); here '\'
// becomes '/'. Data sets copied from other systems often come as
// DATA/PAL0-C.DAT, so each part of the path is matched without regard to case
// (ASCII letters), and every spelling on disk is tried: a folder part matches
// only folders, the last part only regular files (after following links).
// Where several spellings fit, the choice is fixed: part by part from the
// left, the exact spelling first, then the byte-wise smallest name.
// Returns every path that fits, in that order of preference; empty when none does.
std::vector<std::filesystem::path> FindDataPaths(std::string_view game_path);

// What an entry must be to fit: a folder, a regular file (links followed), or
// anything that is there, a dead link included.
enum class EntryKind { folder, regular_file, anything };

// The names of the entries in folder ("." when empty) that spell name without
// regard to ASCII case and are of kind: the exact spelling first, then the
// others in byte order. The one rule every lookup of a name on disk follows.
std::vector<std::string> SpellingsIn(const std::filesystem::path& folder, std::string_view name, EntryKind kind);

// The path the loaders open: the first of FindDataPaths. Where no regular file
// fits, the first entry of any kind that does (a folder, a pipe, a dead link),
// so that reading it names what it is; failing that the translated path.
std::filesystem::path ResolveDataPath(std::string_view game_path);

// Where a data file stands: the path the loaders open (as ResolveDataPath
// gives it) and the other spellings that fit, which they do not read.
struct DataFileLocation {
    std::filesystem::path found;
    std::vector<std::filesystem::path> others;
};
DataFileLocation LocateDataFile(std::string_view game_path);

struct DataFile {
    enum class Status { ok, missing, unreadable };
    Status status = Status::missing;
    std::filesystem::path found;                // the path that was opened, as found on disk
    std::vector<std::filesystem::path> others;  // other spellings that fit, not read
    std::vector<std::uint8_t> bytes;            // the whole file, when status is ok
    std::string problem;                        // what went wrong, when status is unreadable
};

// Every loader reads its file the same way: located as above, then read whole
// by ReadRegularFile (data/file_read.h), which refuses anything but a regular
// file of at most kDataFileMostBytes without blocking.
DataFile ReadDataFile(std::string_view game_path);

}  // namespace brevane
