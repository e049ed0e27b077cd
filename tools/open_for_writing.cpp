/*
 * Creates output files that must not exist yet and forces their content to disk, with one branch
 * for Windows and one for POSIX.
 */
#include "open_for_writing.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace brevane::tool {

std::FILE* OpenNewForWriting(const std::filesystem::path& path) {
#ifdef _WIN32
    // The C library of Windows knows no "x" in fopen's mode.
    const int fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr) {
        // Only a successful _fdopen takes over the descriptor, so after a failure it must be
        // closed here.
        _close(fd);
    }
    return file;
#else
    return std::fopen(path.c_str(), "wbx");
#endif
}

bool FlushToDisk(std::FILE* file) {
    // The stdio buffer has to reach the system first, since the sync below covers only what the
    // system already holds.
    if (std::fflush(file) != 0) {
        return false;
    }
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

}  // namespace brevane::tool
