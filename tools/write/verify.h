#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "write/kind_guard.h"

namespace brevane::tool {

// Why bytes of this length are never written as kind: a data file larger
// than a data file may be; empty when they may.
std::string SizeRefusal(OutputKind kind, std::size_t length);

// Reads the file just written back the way the engine reads a data file (the
// one file read, with its size limit) and holds it against what was meant:
// the same bytes, and for a data file one its loader takes. Why not, or empty.
// Nothing the viewer would refuse is ever renamed over a file of the user's.
std::string VerifyWritten(OutputKind kind, const std::filesystem::path& written, const std::uint8_t* bytes,
                          std::size_t length);

}  // namespace brevane::tool
