#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brevane {

// The name of the file a write goes to before it is renamed over its target,
// in the target's own folder: ".brevane-HHHHHHHH-PPPPPPPP-NNNN", H a hash of
// the target's name (without regard to case), P the writing process, N a
// count within it. 31 bytes whatever the target's name, so that it fits
// wherever a name fits (no system allows names shorter than 255 bytes), and of
// a shape no data file has: every listing passes over it, and a later write
// of the same target knows what a killed run left of it.
std::string TemporaryName(std::string_view target_name, std::uint32_t process, unsigned count);

// True for a name of that shape.
bool IsTemporaryName(std::string_view name);

// True when name is a temporary of a write of target_name; process gets the
// process that made it.
bool IsTemporaryOf(std::string_view name, std::string_view target_name, std::uint32_t& process);

}  // namespace brevane
