/*
 * Words the reason the palette file does not load as one line for the user; the data folder must
 * be the current one beforehand.
 */
#include "palette_failure.h"

#include "data/load_problem.h"
#include "data/palette.h"
#include "known_file.h"

namespace brevane::tool {

std::string PaletteFailure() {
    const DataFile file = ReadDataFile(kPalettePath);
    const std::string problem = LoadProblem(file, FileKind::palette);
    if (problem.empty()) {
        return "";
    }
    return ShownName(file) + ": " + problem + "; every unit is drawn black, as the viewer draws it without a palette";
}

}  // namespace brevane::tool
