#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace brevane {

// What a libpng writer makes: the file's bytes, or the words of its error.
struct PngWritten {
    std::vector<std::uint8_t> file;
    std::string message;
};

// The set-up every PNG this room writes through libpng shares: a write
// struct and its info, whose bytes go to written.file and whose errors, in
// PngErrorWords, to written.message before libpng jumps back to the caller's
// setjmp. False, with both null, when there is no memory for them. The
// caller sets its jump at once, then writes, and ends with
// png_destroy_write_struct.
bool CreatePngWriter(PngWritten& written, png_structp& png, png_infop& info);

}  // namespace brevane
