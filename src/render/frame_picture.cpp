#include "display/rgb_picture.h"
#include "render/frame.h"
#include "render/map_drawing.h"

namespace brevane {

// Apart from the window's frame, so that what draws only into pictures of
// its own (the tool) links no video library.
void DrawMap(const Landscape* ground, RgbPicture& picture) {
    DrawMapWith(
        ground, picture.Width(), picture.Height(),
        [&picture](int x, int y, Colour colour) { picture.Put(x, y, colour); },
        [&picture](Object* object) { object->DrawInto(picture); });
}

}  // namespace brevane
