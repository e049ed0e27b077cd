#pragma once

#include <cstdint>
#include <vector>

namespace brevane {

class Object;

// The ground of a level and everything placed on it: a square grid of 16-bit
// heights and the list of objects. The list holds plain pointers; it owns none.
class Landscape {
public:
    // Gives the landscape its grid of side x side heights, all 0. Throws
    // std::bad_alloc when it cannot be allocated, std::invalid_argument for a
    // negative side.
    void Create(int side);

    // x + y * size. The height operations expect 0 <= x, y < size; debug
    // builds assert it.
    int Index(int x, int y) const;
    std::uint16_t GetHeight(int x, int y) const;
    void SetHeight(int x, int y, std::uint16_t height);

    void AddObject(Object* object);
    int ObjectCount() const;
    // Throws std::out_of_range outside 0 .. ObjectCount() - 1.
    Object* GetObject(int i) const;
    // Update on every object in list order; the count is taken afresh before
    // each step, so an object added during the walk is visited too.
    void UpdateObjects();

    std::uint16_t size = 0;  // side length in cells
    std::vector<std::uint16_t> heights;
    std::vector<Object*> objects;
};

}  // namespace brevane
