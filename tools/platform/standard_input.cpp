/*
 * Gathers standard input piece by piece through the platform's ReadSomeStandardInput until it
 * ends, fails or passes the limit.
 */
#include "platform/standard_input.h"

#include <new>

namespace brevane::tool {

StandardInputRead ReadStandardInput(std::uint64_t most) {
    constexpr std::size_t kPiece = std::size_t{1} << 16;
    StandardInputRead read;
    try {
        for (;;) {
            const std::size_t had = read.bytes.size();
            // The buffer grows by a full piece, then is cut back to what arrived, so bytes never
            // keeps unread filler.
            read.bytes.resize(had + kPiece);
            const std::int64_t got = ReadSomeStandardInput(read.bytes.data() + had, kPiece, read.error);
            read.bytes.resize(had + static_cast<std::size_t>(got > 0 ? got : 0));
            if (got < 0) {
                read.status = StandardInputRead::Status::failed;
                return read;
            }
            // Exactly most bytes are still accepted; the read that passes the limit ends the loop.
            if (read.bytes.size() > most) {
                read.status = StandardInputRead::Status::too_long;
                read.bytes.clear();
                return read;
            }
            if (got == 0) {
                return read;
            }
        }
    } catch (const std::bad_alloc&) {
        read.bytes.clear();
        read.status = StandardInputRead::Status::no_memory;
    }
    return read;
}

}  // namespace brevane::tool
