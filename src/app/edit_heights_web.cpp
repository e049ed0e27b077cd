// The editor's heights view in a browser: the level as edited drawn by
// DrawHeights into a picture of its own, and the heights themselves for the
// page's contour lines. The map (brevane_edit_draw) is never drawn so: the
// page shows this picture on a canvas of its own above the map's.
#include <emscripten.h>

#include <cstdint>
#include <new>
#include <vector>

#include "app/edit_session.h"
#include "display/rgb_picture.h"
#include "edit/diff_marks.h"
#include "edit/document.h"
#include "edit/editor.h"
#include "render/height_view.h"
#include "world/level.h"

extern "C" {

// The heights view of the level as it would be saved, as r, g, b, 255
// bytes, row by row, MapPictureSide() pixels a side (valid until the next
// call); null when no level is open or no memory is left.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* brevane_edit_draw_heights() {
    static std::vector<std::uint8_t> pixels;
    if (brevane::EditSession() == nullptr) {
        return nullptr;
    }
    try {
        const std::vector<std::uint8_t> bytes = brevane::EditSession()->Document().Bytes();
        brevane::Level shown("");  // the empty path names no file: the level comes from the bytes alone
        shown.Parse(bytes.data(), bytes.size());
        const int side = brevane::MapPictureSide();
        brevane::RgbPicture picture(side, side);
        brevane::DrawHeights(shown.landscape.get(), picture);
        const std::vector<std::uint8_t>& rgb = picture.Bytes();
        pixels.resize(rgb.size() / 3 * 4);
        for (std::size_t from = 0, to = 0; from < rgb.size(); from += 3, to += 4) {
            pixels[to] = rgb[from];
            pixels[to + 1] = rgb[from + 1];
            pixels[to + 2] = rgb[from + 2];
            pixels[to + 3] = 255;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return pixels.data();
}

// The 128 x 128 heights of the level as edited, cell x + 128 z (valid until
// the next edit); null when no level is open.
EMSCRIPTEN_KEEPALIVE const std::uint16_t* brevane_edit_heights() {
    return brevane::EditSession() != nullptr ? brevane::EditSession()->Document().Heights().data() : nullptr;
}

}  // extern "C"
