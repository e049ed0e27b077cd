// How the page's C API (src/app/*_web.cpp) answers with text: never from a
// buffer of its own that the next call overwrites, but in a block made for
// that one answer, which the page owns once the call returns. The block is
// the text's length in bytes (32 bits, little-endian as the module's memory
// is) and then its UTF-8 bytes, no terminator; the page reads it and hands
// it back to brevane_text_free (web/engine_text.js does both). A null
// pointer is no text: the calls that answer "null, or a problem" use it for
// success.
#pragma once

#include <string_view>

namespace brevane {

// text in a block of its own for the page. Where there is no memory for
// one, a block that says "out of memory", which brevane_text_free leaves
// alone, so that the page is told rather than the module ended.
const char* PageText(std::string_view text) noexcept;

}  // namespace brevane
