/*
 * Words a failed palette load as a message that also tells its effect on the picture.
 */
#include "helpers/palette_failure.h"

namespace brevane::tool {

std::string PaletteFailure(const LoadVerdict& palette) {
    if (palette.Loaded()) {
        return "";
    }
    return palette.Line() + "; every unit is drawn black, as the viewer draws it without a palette";
}

}  // namespace brevane::tool
