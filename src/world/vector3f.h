#pragma once

#include <climits>

namespace brevane {

struct Vector3f {
    float x = 0;
    float y = 0;
    float z = 0;
};

Vector3f MakeVector3f(float x, float y, float z);
// Adds the offset in place, each component as a 32-bit float addition.
void AddVector3f(Vector3f& v, float x, float y, float z);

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
