/*
 * Writes each input over the last in one file, so its contents hold only until the next call.
 */
#include "fuzz_file.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace brevane::fuzz {

const std::string& WriteInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = [] {
        const std::filesystem::path folder = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        return (folder / ("brevane-fuzz-" + std::to_string(getpid()) + ".dat")).string();
    }();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // fwrite returns 0 for size 0, so an empty input must skip it.
    if (file == nullptr || (size > 0 && std::fwrite(data, size, 1, file) != 1)) {
        std::abort();
    }
    std::fclose(file);
    return path;
}

}  // namespace brevane::fuzz
