/*
 * Turns a level's heights into a greyscale picture and its object records into a comma-separated
 * table, and reads both back. Pictures pass through the PNG encoder and decoder as 16-bit samples,
 * whatever depth the file has. Tables are split into rows first; then the header is matched and
 * each row is checked and turned into a record in order. Both readers write to the caller's level
 * only once the whole input has passed, so a fault leaves it unchanged.
 */
#include "exchange/level_text.h"

#include <algorithm>
#include <string_view>

#include "data/quoted.h"
#include "exchange/png_file.h"
#include "exchange/text_table.h"

namespace brevane {

namespace {

// Field by field, so that one quoted field that holds commas is no header.
bool IsObjectsHeader(const std::vector<TextField>& fields) {
    std::string_view rest = kObjectsHeader;
    // Each turn compares one field with the name before the next comma and cuts that name off.
    // With "kind,model" left, the field must be "kind" and "model" remains. A seventh field finds
    // nothing left and fails.
    for (const TextField& field : fields) {
        const std::size_t comma = rest.find(',');
        if (rest.empty() || field.text != rest.substr(0, comma)) {
            return false;
        }
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    // Names still left mean that the row had too few fields.
    return rest.empty();
}

}  // namespace

Expected<std::vector<std::uint8_t>, std::string> HeightsPng(const LevelImage& level) {
    PngPicture picture{kLevelSide, kLevelSide, 1, 16, {level.heights.begin(), level.heights.end()}};
    return EncodePng(picture);
}

Expected<int, std::string> ReadHeightsPng(const std::string& file, const std::vector<std::uint8_t>& image,
                                          LevelImage& level, int scale) {
    // The size is checked in the header, before any row is decoded.
    PngLimits limits;
    // With both exact sizes set, a decoded picture has 128 x 128 = 16384 samples. The copy into
    // the heights below relies on this, as it has no bounds check of its own.
    limits.exact_width = limits.exact_height = kLevelSide;
    const Expected<PngPicture, std::string> picture = DecodePng(image, PngRead::grey, limits);
    if (!picture) {
        return Unexpected(file + ": " + picture.error());
    }
    // The clamp keeps the product within 16 bits: at most 255 * 257 = 65535. A scale of 0 counts
    // as 1, and one of 300 as 257. A 16-bit picture ignores the scale.
    const unsigned times = picture->depth == 16 ? 1 : static_cast<unsigned>(std::clamp(scale, 1, kMostHeightScale));
    std::transform(picture->samples.begin(), picture->samples.end(), level.heights.begin(),
                   [times](std::uint16_t value) { return static_cast<std::uint16_t>(value * times); });
    return picture->depth;
}

std::string ObjectsCsv(const LevelImage& level) {
    std::string text = std::string(kObjectsHeader) + "\n";
    for (std::size_t k = 0; k < kLevelRecordCount; ++k) {
        const LevelRecord& r = level.records[k];
        // std::to_string takes the byte-sized fields as int, so they are written as numbers and
        // not as characters: a model byte of 0xFF gives -1.
        text += std::to_string(k) + "," + std::to_string(r.kind) + "," + std::to_string(r.model) + "," +
                std::to_string(r.owner) + "," + std::to_string(r.x) + "," + std::to_string(r.z) + "\n";
    }
    return text;
}

namespace {

// A record's fields after its number, each with its range, in the order of the header.
struct RecordField {
    const char* name;
    int lowest;
    int highest;
};
// ReadRecord uses entry i for column i + 1 and stores the results by position, so a change of
// order here must be made there and in the header too. The ranges are what make its narrowing
// casts lossless.
constexpr RecordField kRecordFields[] = {
    {"kind", 0, 255}, {"model", -128, 127}, {"owner", 0, 255}, {"x", 0, 255}, {"z", 0, 255}};

// Record k from its row: "k,kind,model,owner,x,z".
Expected<LevelRecord, std::string> ReadRecord(const std::string& file, const TextRow& row, std::size_t k) {
    if (const Expected<void, std::string> fields = ExpectFields(file, row, 6, kObjectsHeader); !fields) {
        return Unexpected(fields.error());
    }
    const Expected<int, std::string> record =
        FieldNumber(file, row.fields[0], "record", 0, static_cast<int>(kLevelRecordCount) - 1);
    if (!record) {
        return Unexpected(record.error());
    }
    // The number must match the row's place, which catches gaps, repeats and swapped rows alike.
    // If row 5 says 7, the fault is that record 5 is missing.
    if (*record != static_cast<int>(k)) {
        return Unexpected(TextFault(
            file, row.line, row.fields[0].column,
            "record " + std::to_string(k) + " is missing: records go in order, this is " + std::to_string(*record)));
    }
    int values[5] = {};
    for (std::size_t i = 0; i < 5; ++i) {
        const RecordField& field = kRecordFields[i];
        const Expected<int, std::string> value =
            FieldNumber(file, row.fields[i + 1], field.name, field.lowest, field.highest);
        if (!value) {
            return Unexpected(value.error());
        }
        values[i] = *value;
    }
    LevelRecord r;
    r.kind = static_cast<std::uint8_t>(values[0]);
    r.model = static_cast<std::int8_t>(values[1]);
    r.owner = static_cast<std::uint8_t>(values[2]);
    r.x = static_cast<std::uint8_t>(values[3]);
    r.z = static_cast<std::uint8_t>(values[4]);
    return r;
}

}  // namespace

Expected<void, std::string> ReadObjectsCsv(const std::string& file, const std::string& text, LevelImage& level) {
    // Both counts are one more than a good file needs, 2001 rows and six fields, so that a surplus
    // row can reach the check at the end and be named by its line.
    const Expected<std::vector<TextRow>, std::string> table = SplitTable(file, text, ',', kLevelRecordCount + 2, 7);
    if (!table) {
        return Unexpected(table.error());
    }
    const std::vector<TextRow>& rows = *table;
    if (rows.empty()) {
        return Unexpected(TextFault(file, 1, 1, std::string("is empty, must begin with the line ") + kObjectsHeader));
    }
    std::string header;
    for (const TextField& field : rows[0].fields) {
        header += (header.empty() ? "" : ",") + field.text;
    }
    if (!IsObjectsHeader(rows[0].fields)) {
        return Unexpected(
            TextFault(file, rows[0].line, 1,
                      std::string("the first line must be ") + kObjectsHeader + ", not " + Quoted(header, 60)));
    }
    // Records are gathered in a copy, since a fault may turn up after many good rows.
    LevelImage read = level;
    for (std::size_t k = 0; k < kLevelRecordCount; ++k) {
        // Row 0 is the header, so record k is in row k + 1. A file with 2000 rows ends after
        // record 1998, and the fault for 1999 names the line after the last row.
        if (k + 1 >= rows.size()) {
            const int line = rows.back().line + 1;
            return Unexpected(TextFault(file, line, 1, "record " + std::to_string(k) + " is missing (the file ends)"));
        }
        Expected<LevelRecord, std::string> record = ReadRecord(file, rows[k + 1], k);
        if (!record) {
            return Unexpected(std::move(record).error());
        }
        read.records[k] = *record;
    }
    // Checked last, so a fault in one of the expected rows is reported before a surplus row.
    if (rows.size() > kLevelRecordCount + 1) {
        const TextRow& extra = rows[kLevelRecordCount + 1];
        return Unexpected(TextFault(file, extra.line, 1,
                                    "a level holds " + std::to_string(kLevelRecordCount) + " records, 0 to " +
                                        std::to_string(kLevelRecordCount - 1) + "; this row is one too many"));
    }
    level.records = read.records;
    return {};
}

}  // namespace brevane
