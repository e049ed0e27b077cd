#pragma once

#include <climits>

namespace brevane {

// Truncates toward zero into result; false when value is no number or lies
// outside the int range, where a plain conversion would be undefined.
inline bool TruncateToInt(double value, int& result) {
    if (!(value > static_cast<double>(INT_MIN) - 1.0 && value < static_cast<double>(INT_MAX) + 1.0)) {
        return false;
    }
    result = static_cast<int>(value);
    return true;
}

}  // namespace brevane
