/*
 * Keeps a level's heights row by row in one vector and its objects as borrowed pointers, which
 * must stay valid while listed. Create has to run before a height is read or set, since the grid
 * starts empty; it leaves the object list alone.
 */
#include "world/landscape.h"

#include <cassert>
#include <stdexcept>

#include "world/object.h"

namespace brevane {

void Landscape::Create(int side) {
    if (side < 0) {
        throw std::invalid_argument("Landscape::Create: negative side length");
    }
    size = static_cast<std::uint16_t>(side);
    // Multiplied as std::size_t, since squaring a side of 46341 would already overflow a 32-bit
    // int.
    heights.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
}

int Landscape::Index(int x, int y) const { return x + y * static_cast<int>(size); }

std::uint16_t Landscape::GetHeight(int x, int y) const {
    assert(x >= 0 && x < size && y >= 0 && y < size);
    return heights[static_cast<std::size_t>(Index(x, y))];
}

void Landscape::SetHeight(int x, int y, std::uint16_t height) {
    assert(x >= 0 && x < size && y >= 0 && y < size);
    heights[static_cast<std::size_t>(Index(x, y))] = height;
}

void Landscape::AddObject(Object* object) { objects.push_back(object); }

int Landscape::ObjectCount() const { return static_cast<int>(objects.size()); }

Object* Landscape::GetObject(int i) const {
    // A negative index converts to a huge one and is refused with the rest.
    return objects.at(static_cast<std::size_t>(static_cast<unsigned>(i)));
}

void Landscape::UpdateObjects() {
    // By index, since an Update that adds an object may reallocate the vector and invalidate
    // iterators.
    for (int i = 0; i < ObjectCount(); ++i) {
        GetObject(i)->Update();
    }
}

}  // namespace brevane
