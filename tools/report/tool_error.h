#pragma once

#include <stdexcept>

namespace brevane::tool {

// A failure that ends the tool with one line on stderr and exit status 2. The
// message names the file or argument at fault.
struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A wrong argument found by a subcommand itself (a number out of range, say):
// the same, and the line points at that subcommand's --help.
struct UsageError : ToolError {
    using ToolError::ToolError;
};

}  // namespace brevane::tool
