#pragma once

#include <cstdint>

namespace brevane {

// Four bytes r, g, b, a in this order, the layout of a palette entry on disk.
// Only r, g and b ever reach a pixel; nothing reads a.
struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(const Colour&, const Colour&) = default;
};
static_assert(sizeof(Colour) == 4, "a Colour is one 32-bit word");

}  // namespace brevane
