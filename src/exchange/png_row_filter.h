#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brevane {

// The rows of a picture filtered as libpng filters them when every filter is
// allowed: each row with the filter of the five (none, sub, up, average,
// Paeth) whose bytes, each taken as a signed number, have the smallest sum
// of magnitudes, the first of them on a tie; a picture one row high uses
// none or sub alone, one byte wide none or up alone. rows is as the image
// data holds them unfiltered, height rows of a filter type byte (0) and
// row_bytes bytes; pixel_bytes is the distance sub and the others look back
// (a pixel's bytes, 1 for fewer than 8 bits a pixel). The same size out.
// libpng filters rows only inside a write of a whole file; the search needs
// the filtered rows themselves, for several zlib trials, so they are made
// here by libpng's rule, which the tests hold against libpng's own output.
std::vector<std::uint8_t> AdaptivelyFiltered(const std::vector<std::uint8_t>& rows, std::size_t row_bytes,
                                             std::size_t pixel_bytes, bool one_pixel_wide);

}  // namespace brevane
