/*
 * Stores a viewpoint's three vectors just as given, without normalising them, and shifts it in
 * place.
 */
#include "world/camera.h"

namespace brevane {

void Camera::Set(float position_x, float position_y, float position_z, float view_x, float view_y, float view_z,
                 float up_x, float up_y, float up_z) {
    position = MakeVector3f(position_x, position_y, position_z);
    view = MakeVector3f(view_x, view_y, view_z);
    up = MakeVector3f(up_x, up_y, up_z);
}

void Camera::Translate(float x, float y, float z) {
    AddVector3f(position, x, y, z);
    // The same offset as position, so the direction of sight stays, up to rounding.
    AddVector3f(view, x, y, z);
}

}  // namespace brevane
