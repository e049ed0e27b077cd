/*
 * Holds the size limit, the allocation and the failure texts that the platform readers have in
 * common.
 */
#include "data/file_read.h"

#include <new>

namespace brevane {

FileRead Unreadable(std::string problem) {
    FileRead result;
    result.status = FileRead::Status::unreadable;
    result.problem = std::move(problem);
    return result;
}

// A length of exactly 67,108,864 bytes still passes. On success the status is left as it was,
// since the bytes are only zeros until the caller has filled them and sets ok itself.
bool MakeRoom(std::int64_t length, FileRead& result) {
    if (length < 0 || static_cast<std::uint64_t>(length) > kDataFileMostBytes) {
        result = Unreadable(std::to_string(length) + " bytes, more than the " + std::to_string(kDataFileMostBytes) +
                            " a data file may hold");
        return false;
    }
    try {
        result.bytes.resize(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        result = Unreadable("no memory for its " + std::to_string(length) + " bytes");
        return false;
    }
    return true;
}

std::string EndedEarly(std::size_t done, std::size_t length) {
    return "the read ended after " + std::to_string(done) + " of its " + std::to_string(length) + " bytes";
}

}  // namespace brevane
