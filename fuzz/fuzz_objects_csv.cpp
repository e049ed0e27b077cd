// The objects.csv reader on hostile text: a FormatError or the 2000 records,
// never a crash, and memory in proportion to the table, whatever the text.
#include <memory>
#include <string>

#include "exchange/format_error.h"
#include "exchange/level_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevane;
    auto level = std::make_unique<LevelImage>();
    level->records[7].owner = 9;
    const LevelImage before = *level;
    try {
        ReadObjectsCsv("objects.csv", std::string(reinterpret_cast<const char*>(data), size), *level);
    } catch (const FormatError&) {
        if (!(*level == before)) {
            __builtin_trap();  // a refused table changes nothing
        }
        return 0;
    }
    // Taken: written out again, it reads the same.
    auto again = std::make_unique<LevelImage>();
    ReadObjectsCsv("objects.csv", ObjectsCsv(*level), *again);
    if (!(again->records == level->records)) {
        __builtin_trap();
    }
    return 0;
}
