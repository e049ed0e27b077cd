#pragma once

#include <cstring>

namespace brevane {

// What libpng's error handlers keep of its message. libpng and zlib word a
// failed allocation their own ways ("Out of memory", zlib's "insufficient
// memory"); every message of the tool says "out of memory". A plain pointer,
// so that a handler can take it before its long jump, which runs no
// destructor.
inline const char* PngErrorWords(const char* message) {
    for (const char* memory : {"insufficient memory", "Insufficient memory", "Out of memory", "Out of Memory"}) {
        if (std::strcmp(message, memory) == 0) {
            return "out of memory";
        }
    }
    return message;
}

}  // namespace brevane
