#pragma once

namespace brevane {

struct Vector3f {
    float x = 0;
    float y = 0;
    float z = 0;
};

Vector3f MakeVector3f(float x, float y, float z);
// Adds the offset in place, each component as a 32-bit float addition.
void AddVector3f(Vector3f& v, float x, float y, float z);

}  // namespace brevane
