#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "data/expected.h"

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

// The value of result, or a ToolError of its reason: for the calls whose
// reason names what it is about (the exchange's, which name the file).
template <class T>
T Require(Expected<T, std::string> result) {
    if (!result) {
        throw ToolError(result.error());
    }
    return *std::move(result);
}

inline void Require(const Expected<void, std::string>& result) {
    if (!result) {
        throw ToolError(result.error());
    }
}

}  // namespace brevane::tool
