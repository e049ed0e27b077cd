#include "display/rgb_picture.h"

namespace brevane {

RgbPicture::RgbPicture(int columns, int rows)
    : width(columns > 0 ? columns : 0),
      height(rows > 0 ? rows : 0),
      bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {}

}  // namespace brevane
