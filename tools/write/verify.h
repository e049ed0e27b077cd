#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "data/expected.h"
#include "write/kind_guard.h"

namespace brevane::tool {

// Done when bytes of this length may be written as kind; else why they are
// never: a data file larger than a data file may be.
Expected<void, std::string> CheckSize(OutputKind kind, std::size_t length);

// Reads the file just written back the way the engine reads a data file (the
// one file read, with its size limit) and holds it against what was meant:
// the same bytes, and for a data file one its loader takes. Done, or why not.
// Nothing the viewer would refuse is ever renamed over a file of the user's.
Expected<void, std::string> VerifyWritten(OutputKind kind, const std::filesystem::path& written,
                                          const std::uint8_t* bytes, std::size_t length);

}  // namespace brevane::tool
