/*
 * Sizes a picture's zeroed buffer from clamped dimensions, so negative ones give no pixels.
 */
#include "display/rgb_picture.h"

namespace brevane {

RgbPicture::RgbPicture(int columns, int rows)
    : width_(columns > 0 ? columns : 0),
      height_(rows > 0 ? rows : 0),
      bytes_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3) {}

}  // namespace brevane
