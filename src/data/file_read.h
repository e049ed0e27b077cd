#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace brevane {

// The most bytes a data file may hold, on every platform alike. The largest
// file of a data set is a sprite bank of a few megabytes; a level uses
// 191,987 bytes. Reading is whole, so a larger file is refused before any of
// it is read rather than costing its size in memory.
constexpr std::uint64_t kDataFileMostBytes = 64ull * 1024 * 1024;

// What reading one file whole gave.
struct FileRead {
    enum class Status {
        ok,          // bytes hold the whole file
        missing,     // nothing of that name (a dangling link included)
        unreadable,  // there, but not read: problem says why
    };
    Status status = Status::missing;
    std::string problem;  // "is a folder", "permission denied", ...
    std::vector<std::uint8_t> bytes;
};

// Opens path without blocking (a named pipe or a device never holds us up),
// decides on the opened handle that it is a regular file after following
// links, takes its length and reads it in one piece. Anything but a regular
// file is refused and named for what it is; an open that fails gives the
// system's reason. The platform's own file API lives behind this one call.
FileRead ReadRegularFile(const std::filesystem::path& path);

// What both platform sides of ReadRegularFile share (data/file_read.cpp).
FileRead Unreadable(std::string problem);
// Makes room in result.bytes for a file of length bytes; false, with result
// unreadable and its reason given, when the length lies past the limit (or
// is none) or there is no memory for it.
bool MakeRoom(std::int64_t length, FileRead& result);
// The reason for a read that ended after done of length bytes.
std::string EndedEarly(std::size_t done, std::size_t length);

}  // namespace brevane
