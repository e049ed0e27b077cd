#pragma once

#include <cstdio>
#include <filesystem>

namespace brevane::tool {

// Makes the file path and opens it for writing in binary mode, failing when
// anything of that name is there already (as std::fopen(path, "wbx") does),
// with the platform's own form of the name: wide on Windows, so that any
// folder name works. Returns null with errno set when it cannot.
std::FILE* OpenNewForWriting(const std::filesystem::path& path);

// Flushes file and has the system put its bytes on the disk, so that a rename
// over the old file after it never leaves an empty or partial one behind a
// crash. False with errno set when it cannot.
bool FlushToDisk(std::FILE* file);

}  // namespace brevane::tool
