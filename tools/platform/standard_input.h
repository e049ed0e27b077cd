#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brevane::tool {

// Standard input read to its end, as the bytes written to it: on Windows in
// binary mode, so that no CRLF becomes LF and no Ctrl-Z ends it early (a
// UTF-16 text holds both). Reading stops past most bytes, so that a stream
// without end costs no more than a file of that size.
struct StandardInputRead {
    enum class Status {
        ok,        // bytes hold all of it
        too_long,  // more than most bytes came
        failed,    // a read failed: error is the errno value
        no_memory,
    };
    Status status = Status::ok;
    std::vector<std::uint8_t> bytes;
    int error = 0;
};
StandardInputRead ReadStandardInput(std::uint64_t most);

// The platform's part, one file each (standard_input_posix.cpp,
// standard_input_windows.cpp): up to size bytes into buffer; the count
// read, 0 at the end, or -1 with error set to the errno value.
std::int64_t ReadSomeStandardInput(std::uint8_t* buffer, std::size_t size, int& error);

}  // namespace brevane::tool
