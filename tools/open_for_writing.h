#pragma once

#include <cstdio>
#include <filesystem>

namespace brevane::tool {

// Opens path for writing in binary mode, as std::fopen(path, "wb") does, with
// the platform's own form of the name (wide on Windows, so that any folder
// name works). Returns null with errno set when it cannot.
std::FILE* OpenForWriting(const std::filesystem::path& path);

}  // namespace brevane::tool
