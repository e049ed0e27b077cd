/*
 * Writes a palette as plain lines of five numbers and reads such text back. Reading splits the
 * text into rows, then walks the 256 entries in order and stops at the first fault. The palette is
 * built locally and returned only when complete, so the caller gets a whole one or a message.
 */
#include "exchange/palette_text.h"

#include <vector>

#include "exchange/text_table.h"

namespace brevane {

std::string PaletteText(const Palette& colours) {
    std::string text;
    for (int n = 0; n < 256; ++n) {
        const Colour c = colours.entries[n];
        text += std::to_string(n) + " " + std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) +
                " " + std::to_string(c.a) + "\n";
    }
    return text;
}

Expected<Palette, std::string> ReadPaletteText(const std::string& file, const std::string& text) {
    // The limits leave room for one row and one field beyond the 256 and five expected, so that
    // the checks below can report them.
    const Expected<std::vector<TextRow>, std::string> rows = SplitTable(file, text, ' ', 257, 6);
    if (!rows) {
        return Unexpected(rows.error());
    }
    Palette colours{};
    for (int n = 0; n < 256; ++n) {
        if (n >= static_cast<int>(rows->size())) {
            const int line = rows->empty() ? 1 : rows->back().line + 1;
            return Unexpected(TextFault(file, line, 1, "entry " + std::to_string(n) + " is missing (the file ends)"));
        }
        const TextRow& row = (*rows)[static_cast<std::size_t>(n)];
        if (const Expected<void, std::string> fields = ExpectFields(file, row, 5, "index r g b a"); !fields) {
            return Unexpected(fields.error());
        }
        // The index, then r, g, b and a, each 0..255.
        int values[5] = {};
        static constexpr const char* kNames[5] = {"index", "r", "g", "b", "a"};
        for (std::size_t i = 0; i < 5; ++i) {
            const Expected<int, std::string> value = FieldNumber(file, row.fields[i], kNames[i], 0, 255);
            if (!value) {
                return Unexpected(value.error());
            }
            values[i] = *value;
            // The index is checked before the colours are read, so a lost line is reported as such
            // and not as a bad colour in the row that took its place. Without the line for entry
            // 3, the row read for it begins with 4, and entry 3 is named as missing.
            if (i == 0 && values[0] != n) {
                return Unexpected(TextFault(file, row.line, row.fields[0].column,
                                            "entry " + std::to_string(n) +
                                                " is missing: entries go in order, this is " +
                                                std::to_string(values[0])));
            }
        }
        // values[0] is the index, so the colour starts at values[1]. Each value was held to 0..255
        // above and fits its byte.
        colours.entries[n] = {static_cast<std::uint8_t>(values[1]), static_cast<std::uint8_t>(values[2]),
                              static_cast<std::uint8_t>(values[3]), static_cast<std::uint8_t>(values[4])};
    }
    if (rows->size() > 256) {
        return Unexpected(
            TextFault(file, (*rows)[256].line, 1, "a palette holds 256 entries, 0 to 255; this is one more"));
    }
    return colours;
}

}  // namespace brevane
