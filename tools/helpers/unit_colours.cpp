/*
 * Fills the shared palette from a file; when an unnamed file does not load, a palette that already
 * exists keeps its colours.
 */
#include "helpers/unit_colours.h"

#include "data/palette.h"
#include "helpers/known_file.h"

namespace brevane::tool {

bool LoadUnitColours(const std::string& path, bool named) {
    const PaletteRead read = ReadPalette(path);
    // Checked before the shared palette is touched, so a refused one changes nothing.
    if (named) {
        Require(read.verdict);
    }
    if (palette == nullptr) {
        palette = new Palette{};
    }
    if (read.verdict.Loaded()) {
        *palette = read.colours;
    }
    return read.verdict.Loaded();
}

}  // namespace brevane::tool
