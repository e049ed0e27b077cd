#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <climits>

#include "platform/standard_input.h"

namespace brevane::tool {

std::int64_t ReadSomeStandardInput(std::uint8_t* buffer, std::size_t size, int& error) {
    // Text mode would turn CRLF into LF and end the stream at a Ctrl-Z byte.
    _setmode(_fileno(stdin), _O_BINARY);
    const int got = _read(_fileno(stdin), buffer, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
    if (got < 0) {
        error = errno;
        return -1;
    }
    return got;
}

}  // namespace brevane::tool
