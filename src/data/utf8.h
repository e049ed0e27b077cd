#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brevane {

// The length of the well-formed UTF-8 sequence at text[at] (at < text.size())
// and its code point in code; 0 when there is none: a stray or missing
// continuation byte, an overlong form, a surrogate or more than U+10FFFF.
std::size_t Utf8Sequence(std::string_view text, std::size_t at, std::uint32_t& code);

// Appends code point code (at most U+10FFFF) to out as UTF-8.
void AppendUtf8(std::string& out, std::uint32_t code);

}  // namespace brevane
