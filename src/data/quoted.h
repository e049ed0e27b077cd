#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brevane {

// text in double quotes for a message, as a reader can see it: backslash and
// quote escaped, control bytes as \t, \r, \n or \xNN (so that a zero byte
// cannot end the message), bytes that are no UTF-8 as \xNN, and characters
// that show as nothing (a byte-order mark, a zero-width or no-break space) as
// \u{XXXX}. A text longer than most characters is cut there, with "..." and
// (unless tell_length is false) its length in bytes after the quote, so that
// a huge field never makes a huge line. Every text the tool reads is shown
// in messages this way.
std::string Quoted(std::string_view text, std::size_t most = 40, bool tell_length = true);

}  // namespace brevane
