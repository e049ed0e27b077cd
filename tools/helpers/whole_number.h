#pragma once

#include <CLI/CLI.hpp>

namespace brevane::tool {

// An option's value as a whole number from least to most, refused in the
// words of the tool's other numbers; the help shows no notation of its own.
CLI::Validator WholeNumberFrom(long least, long most);

}  // namespace brevane::tool
