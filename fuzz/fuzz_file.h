#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace brevane::fuzz {

// The loaders read files, so each input is written to a file of this process's
// own (in memory where /dev/shm exists) and the path handed back.
const std::string& WriteInput(const std::uint8_t* data, std::size_t size);

}  // namespace brevane::fuzz
