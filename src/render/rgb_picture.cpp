/*
 * Sizes a picture's buffer at three bytes a pixel, from sides held at 0 or more.
 */
#include "render/rgb_picture.h"

namespace brevane {

RgbPicture::RgbPicture(int width, int height)
    : width(width > 0 ? width : 0),
      height(height > 0 ? height : 0),
      bytes(static_cast<std::size_t>(this->width) * static_cast<std::size_t>(this->height) * 3) {}

}  // namespace brevane
