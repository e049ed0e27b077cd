#pragma once

#include <stdexcept>

namespace brevane {

// What a reader of an outside format (a PNG picture, a text table) found
// wrong, in words that name the place: "objects.csv:6:7: owner 300 is outside
// 0..255". The caller decides what it costs; the tool ends with it.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace brevane
