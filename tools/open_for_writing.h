#pragma once

#include <cstdio>
#include <filesystem>

namespace brevane::tool {

// Makes the file path and opens it for writing in binary mode, failing when
// anything of that name is there already (as std::fopen(path, "wbx") does),
// with the platform's own form of the name: wide on Windows, so that any
// folder name works. Returns null with errno set when it cannot.
std::FILE* OpenNewForWriting(const std::filesystem::path& path);

}  // namespace brevane::tool
