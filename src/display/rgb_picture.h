#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "data/colour.h"

namespace brevane {

// A picture of its own to draw a map into instead of the viewer's window:
// r, g, b bytes row by row, the three bytes a pixel of the 32-bit window
// gives back. Drawing into it reads no global but the owner colours, so
// several maps can be drawn at once, each into a picture of its own.
class RgbPicture {
public:
    // Every pixel black. Throws std::bad_alloc.
    RgbPicture(int columns, int rows);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Writes one pixel. Pixels outside the picture are dropped, as PutPixel
    // drops those outside the window.
    void Put(int x, int y, Colour colour) {
        if (static_cast<unsigned>(x) >= static_cast<unsigned>(width_) ||
            static_cast<unsigned>(y) >= static_cast<unsigned>(height_)) {
            return;
        }
        std::uint8_t* pixel =
            bytes_.data() +
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3;
        pixel[0] = colour.r;
        pixel[1] = colour.g;
        pixel[2] = colour.b;
    }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    // Hands the bytes over; the picture is then 0 x 0.
    std::vector<std::uint8_t> Take() {
        width_ = 0;
        height_ = 0;
        return std::move(bytes_);
    }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace brevane
