#pragma once

#include <cstdint>

#include "world/vector3f.h"

namespace brevane {

class RgbPicture;

// Everything that can be placed in a level. A new object holds owner 0 and
// location (0, 0, 0) until its creator sets them.
class Object {
public:
    Object() = default;
    virtual ~Object() = default;
    virtual void Draw() {}
    // Draws the same pixels as Draw into picture instead of the window.
    virtual void DrawInto(RgbPicture& picture) { (void)picture; }
    virtual void Update() {}

    std::int32_t model = 0;  // from the level record; nothing reads it
    Vector3f location;       // x and z span the map plane; nothing sets y
    std::int32_t owner = 0;  // 0 to 3 have their own colour, the rest share one
};

// Draws itself as a (scale + 1) x (scale + 1) square in its owner's colour.
class Unit : public Object {
public:
    explicit Unit(int model_number);
    void Draw() override;
    void DrawInto(RgbPicture& picture) override;
    void Update() override {}
};

// Shows nothing on the map.
class Building : public Object {
public:
    explicit Building(int model_number);
    void Draw() override {}
    void DrawInto(RgbPicture&) override {}
    void Update() override {}
};

}  // namespace brevane
