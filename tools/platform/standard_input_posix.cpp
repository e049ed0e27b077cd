/*
 * Wraps POSIX read for the shared loop, which treats a short count as normal and 0 as the end.
 */
#include <unistd.h>

#include <cerrno>

#include "platform/standard_input.h"

namespace brevane::tool {

std::int64_t ReadSomeStandardInput(std::uint8_t* buffer, std::size_t size, int& error) {
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, buffer, size);
        if (got >= 0) {
            return got;
        }
        // A signal that interrupts the read is no failure, so it is tried again.
        if (errno != EINTR) {
            error = errno;
            return -1;
        }
    }
}

}  // namespace brevane::tool
