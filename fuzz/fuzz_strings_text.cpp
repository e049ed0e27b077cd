// The strings text reader on hostile text: a fault or a language file,
// the same text in UTF-16 or with other line ends reading alike, and that
// file's own text reads back to the same bytes.
#include <sstream>
#include <string>

#include "exchange/strings_text.h"
#include "fuzz_text.h"

namespace {

// The language file's bytes, or the fault's message after a zero byte.
std::string ReadAs(const std::string& text) {
    const brevane::Expected<std::vector<std::uint8_t>, std::string> file =
        brevane::ReadStringsText("strings.txt", text);
    return file ? std::string(file->begin(), file->end()) : std::string(1, '\0') + file.error();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevane;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string as = ReadAs(text);
    for (const auto& form : {fuzz::AsUtf16(text, true), fuzz::AsUtf16(text, false), fuzz::WithLineEnds(text, "\r"),
                             fuzz::WithLineEnds(text, "\r\n")}) {
        if (form && ReadAs(*form) != as) {
            __builtin_trap();
        }
    }
    const Expected<std::vector<std::uint8_t>, std::string> file = ReadStringsText("strings.txt", text);
    if (!file) {
        return 0;
    }
    std::ostringstream written;
    WriteStringsText(*file, written);
    const Expected<std::vector<std::uint8_t>, std::string> again = ReadStringsText("strings.txt", written.str());
    if (!again || *again != *file) {
        __builtin_trap();
    }
    return 0;
}
