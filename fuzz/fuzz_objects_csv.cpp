// The objects.csv reader on hostile text: a fault or the 2000 records,
// never a crash, and memory in proportion to the table, whatever the text.
#include <memory>
#include <optional>
#include <string>

#include "exchange/level_text.h"
#include "fuzz_text.h"

namespace {

using namespace brevane;

// The records the table gives, or its fault's message.
std::string ReadAs(const std::string& text, LevelImage& level) {
    const Expected<void, std::string> read = ReadObjectsCsv("objects.csv", text, level);
    return read ? "read" : read.error();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto level = std::make_unique<LevelImage>();
    level->records[7].owner = 9;
    const LevelImage before = *level;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string as = ReadAs(text, *level);
    // The same table in UTF-16 reads alike, fault for fault; with other line
    // ends, to the same records (a quoted field holds the line end it has).
    // One form an input, picked by its size: a whole table is read in a
    // millisecond, and each form again costs as much.
    const std::size_t pick = size % 4;
    const std::optional<std::string> form =
        pick < 2 ? fuzz::AsUtf16(text, pick == 0) : fuzz::WithLineEnds(text, pick == 2 ? "\r" : "\r\n");
    if (form) {
        auto again = std::make_unique<LevelImage>(before);
        const std::string form_as = ReadAs(*form, *again);
        if ((pick < 2 ? form_as != as : (form_as == "read") != (as == "read")) || !(again->records == level->records)) {
            __builtin_trap();
        }
    }
    if (as != "read") {
        if (!(*level == before)) {
            __builtin_trap();  // a refused table changes nothing
        }
        return 0;
    }
    // Taken: written out again, it reads the same.
    auto again = std::make_unique<LevelImage>();
    if (!ReadObjectsCsv("objects.csv", ObjectsCsv(*level), *again) || !(again->records == level->records)) {
        __builtin_trap();
    }
    // Every field quoted, as Python's QUOTE_ALL writes it, reads the same.
    std::string quoted;
    for (const char c : ObjectsCsv(*level)) {
        quoted += c == ',' ? "\",\"" : c == '\n' ? "\"\r\n\"" : std::string(1, c);
    }
    quoted = "\"" + quoted.substr(0, quoted.size() - 1);
    auto from_quoted = std::make_unique<LevelImage>();
    if (!ReadObjectsCsv("objects.csv", quoted, *from_quoted) || !(from_quoted->records == level->records)) {
        __builtin_trap();
    }
    return 0;
}
