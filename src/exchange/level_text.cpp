#include "exchange/level_text.h"

#include <algorithm>
#include <string_view>

#include "data/quoted.h"
#include "exchange/format_error.h"
#include "exchange/png_file.h"
#include "exchange/text_table.h"

namespace brevane {

namespace {

// Field by field, so that one quoted field that holds commas is no header.
bool IsObjectsHeader(const std::vector<TextField>& fields) {
    std::string_view rest = kObjectsHeader;
    for (const TextField& field : fields) {
        const std::size_t comma = rest.find(',');
        if (rest.empty() || field.text != rest.substr(0, comma)) {
            return false;
        }
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return rest.empty();
}

}  // namespace

std::vector<std::uint8_t> HeightsPng(const LevelImage& level) {
    PngPicture picture{kLevelSide, kLevelSide, 1, 16, {level.heights.begin(), level.heights.end()}};
    return EncodePng(picture);
}

int ReadHeightsPng(const std::string& file, const std::vector<std::uint8_t>& image, LevelImage& level, int scale) {
    // The size is checked in the header, before any row is decoded.
    PngLimits limits;
    limits.exact_width = limits.exact_height = kLevelSide;
    PngPicture picture;
    try {
        picture = DecodePng(image, PngRead::grey, limits);
    } catch (const FormatError& error) {
        throw FormatError(file + ": " + error.what());
    }
    const unsigned times = picture.depth == 16 ? 1 : static_cast<unsigned>(std::clamp(scale, 1, kMostHeightScale));
    std::transform(picture.samples.begin(), picture.samples.end(), level.heights.begin(),
                   [times](std::uint16_t value) { return static_cast<std::uint16_t>(value * times); });
    return picture.depth;
}

std::string ObjectsCsv(const LevelImage& level) {
    std::string text = std::string(kObjectsHeader) + "\n";
    for (std::size_t k = 0; k < kLevelRecordCount; ++k) {
        const LevelRecord& r = level.records[k];
        text += std::to_string(k) + "," + std::to_string(r.kind) + "," + std::to_string(r.model) + "," +
                std::to_string(r.owner) + "," + std::to_string(r.x) + "," + std::to_string(r.z) + "\n";
    }
    return text;
}

void ReadObjectsCsv(const std::string& file, const std::string& text, LevelImage& level) {
    const std::vector<TextRow> rows = SplitTable(file, text, ',', kLevelRecordCount + 2, 7);
    if (rows.empty()) {
        throw FormatError(TextFault(file, 1, 1, std::string("is empty, must begin with the line ") + kObjectsHeader));
    }
    std::string header;
    for (const TextField& field : rows[0].fields) {
        header += (header.empty() ? "" : ",") + field.text;
    }
    if (!IsObjectsHeader(rows[0].fields)) {
        throw FormatError(
            TextFault(file, rows[0].line, 1,
                      std::string("the first line must be ") + kObjectsHeader + ", not " + Quoted(header, 60)));
    }
    LevelImage read = level;
    for (std::size_t k = 0; k < kLevelRecordCount; ++k) {
        if (k + 1 >= rows.size()) {
            const int line = rows.back().line + 1;
            throw FormatError(TextFault(file, line, 1, "record " + std::to_string(k) + " is missing (the file ends)"));
        }
        const TextRow& row = rows[k + 1];
        ExpectFields(file, row, 6, kObjectsHeader);
        const int record = FieldNumber(file, row.fields[0], "record", 0, static_cast<int>(kLevelRecordCount) - 1);
        if (record != static_cast<int>(k)) {
            throw FormatError(TextFault(
                file, row.line, row.fields[0].column,
                "record " + std::to_string(k) + " is missing: records go in order, this is " + std::to_string(record)));
        }
        LevelRecord& r = read.records[k];
        r.kind = static_cast<std::uint8_t>(FieldNumber(file, row.fields[1], "kind", 0, 255));
        r.model = static_cast<std::int8_t>(FieldNumber(file, row.fields[2], "model", -128, 127));
        r.owner = static_cast<std::uint8_t>(FieldNumber(file, row.fields[3], "owner", 0, 255));
        r.x = static_cast<std::uint8_t>(FieldNumber(file, row.fields[4], "x", 0, 255));
        r.z = static_cast<std::uint8_t>(FieldNumber(file, row.fields[5], "z", 0, 255));
    }
    if (rows.size() > kLevelRecordCount + 1) {
        const TextRow& extra = rows[kLevelRecordCount + 1];
        throw FormatError(TextFault(file, extra.line, 1,
                                    "a level holds " + std::to_string(kLevelRecordCount) + " records, 0 to " +
                                        std::to_string(kLevelRecordCount - 1) + "; this row is one too many"));
    }
    level.records = read.records;
}

}  // namespace brevane
