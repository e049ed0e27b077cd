#pragma once

#include "world/object.h"

namespace brevane {

// A viewpoint. Nothing in the viewer makes one; it draws and updates as a
// plain Object. The vectors are zero until Set.
class Camera : public Object {
public:
    void Set(float position_x, float position_y, float position_z, float view_x, float view_y, float view_z, float up_x,
             float up_y, float up_z);
    // Moves position and view (a point) by the offset; up (a direction) stays.
    void Translate(float x, float y, float z);

    Vector3f position;
    Vector3f view;
    Vector3f up;
};

}  // namespace brevane
