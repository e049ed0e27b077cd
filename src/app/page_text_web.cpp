// The page's text answers (app/page_text.h): each a block of its own, freed
// by the page through brevane_text_free.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "app/page_text.h"

namespace {

// "out of memory", 13 bytes, as a block that is never freed.
alignas(4) constexpr char kNoMemory[] = "\x0d\x00\x00\x00out of memory";

}  // namespace

namespace brevane {

const char* PageText(std::string_view text) noexcept {
    if (text.size() > std::numeric_limits<std::uint32_t>::max() - 4) {
        return kNoMemory;
    }
    auto* block = static_cast<char*>(std::malloc(4 + text.size()));
    if (block == nullptr) {
        return kNoMemory;
    }
    const auto length = static_cast<std::uint32_t>(text.size());
    std::memcpy(block, &length, sizeof length);
    if (!text.empty()) {
        std::memcpy(block + 4, text.data(), text.size());
    }
    return block;
}

}  // namespace brevane

// Gives back a block a text answer came in; null and the "out of memory"
// block are left alone.
extern "C" EMSCRIPTEN_KEEPALIVE void brevane_text_free(const char* text) {
    if (text != kNoMemory) {
        std::free(const_cast<char*>(text));
    }
}
