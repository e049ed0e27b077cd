#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/expected.h"

namespace brevane {

// How an encoder's trials are run: run(count, trial) calls trial(i) once for
// each i in 0..count - 1, in any order and on any threads (trial throws
// nothing and touches nothing another trial touches). Empty: one after
// another on the calling thread.
using PngTrialRunner = std::function<void(std::size_t count, const std::function<void(std::size_t)>& trial)>;

// A palette picture: up to 256 colours, r, g, b each, with their alphas (as
// many as tRNS needs: none when every colour is opaque), and one index a
// pixel, row by row, each below colours.size() / 3. Or, with channels 3 or
// 4, a picture of 8-bit RGB or RGBA pixels in indices, row by row, and no
// colours.
struct PalettePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> colours;
    std::vector<std::uint8_t> alphas;
    std::vector<std::uint8_t> indices;
    int channels = 1;
};

// The smallest of the PNG files that the usual optimisers try for such a
// picture: rows unfiltered, and filtered row by row as libpng chooses, each
// compressed by zlib at level 9 (memory level 8, a 32 KiB window) with the
// default, filtered, Huffman-only and run-length strategies; the image data
// in one IDAT chunk. The filtered rows at level 9 with the default and the
// filtered strategy cost ten times the rest on a map, and the filtered
// strategy on the rows unfiltered seldom wins: those three are tried only
// where looks at level 6 (and, for the filtered rows, a sample of them at
// both levels) give them a chance. Of files
// of the same size, the first of that order, so the bytes are the same
// however the trials are run. Rows hold 1, 2 or 4 bits a pixel where the
// colours are that few; RGB and RGBA pictures are tried the same way.
// Or, where it cannot be made, why: "the picture cannot be made: " and what
// failed (too large, out of memory, libpng's words), or "no memory for the
// picture"; a trial that fails hands its reason back to the caller's thread.
Expected<std::vector<std::uint8_t>, std::string> EncodePalettePng(const PalettePicture& picture,
                                                                  const PngTrialRunner& run = {});

}  // namespace brevane
