/*
 * Builds a vector from three components and shifts an existing one by an offset.
 */
#include "world/vector3f.h"

namespace brevane {

Vector3f MakeVector3f(float x, float y, float z) {
    Vector3f temp;
    temp.x = x;
    temp.y = y;
    temp.z = z;
    return temp;
}

void AddVector3f(Vector3f& v, float x, float y, float z) {
    v.x += x;
    v.y += y;
    v.z += z;
}

}  // namespace brevane
