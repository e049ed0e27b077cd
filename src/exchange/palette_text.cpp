#include "exchange/palette_text.h"

#include <vector>

#include "exchange/format_error.h"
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

Palette ReadPaletteText(const std::string& file, const std::string& text) {
    const std::vector<TextRow> rows = SplitTable(file, text, ' ', 257, 6);
    Palette colours{};
    for (int n = 0; n < 256; ++n) {
        if (n >= static_cast<int>(rows.size())) {
            const int line = rows.empty() ? 1 : rows.back().line + 1;
            throw FormatError(TextFault(file, line, 1, "entry " + std::to_string(n) + " is missing (the file ends)"));
        }
        const TextRow& row = rows[static_cast<std::size_t>(n)];
        ExpectFields(file, row, 5, "index r g b a");
        const int index = FieldNumber(file, row.fields[0], "index", 0, 255);
        if (index != n) {
            throw FormatError(TextFault(
                file, row.line, row.fields[0].column,
                "entry " + std::to_string(n) + " is missing: entries go in order, this is " + std::to_string(index)));
        }
        Colour& c = colours.entries[n];
        c.r = static_cast<std::uint8_t>(FieldNumber(file, row.fields[1], "r", 0, 255));
        c.g = static_cast<std::uint8_t>(FieldNumber(file, row.fields[2], "g", 0, 255));
        c.b = static_cast<std::uint8_t>(FieldNumber(file, row.fields[3], "b", 0, 255));
        c.a = static_cast<std::uint8_t>(FieldNumber(file, row.fields[4], "a", 0, 255));
    }
    if (rows.size() > 256) {
        throw FormatError(
            TextFault(file, rows[256].line, 1, "a palette holds 256 entries, 0 to 255; this is one more"));
    }
    return colours;
}

}  // namespace brevane
