// The strings text reader on hostile text: a FormatError or a language file,
// and that file's own text reads back to the same bytes.
#include <sstream>
#include <string>

#include "exchange/format_error.h"
#include "exchange/strings_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevane;
    std::vector<std::uint8_t> file;
    try {
        file = ReadStringsText("strings.txt", std::string(reinterpret_cast<const char*>(data), size));
    } catch (const FormatError&) {
        return 0;
    }
    std::ostringstream text;
    WriteStringsText(file, text);
    if (ReadStringsText("strings.txt", text.str()) != file) {
        __builtin_trap();
    }
    return 0;
}
