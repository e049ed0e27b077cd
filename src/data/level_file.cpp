/*
 * Translates between the bytes of a level file and a LevelImage. The two file readers only load a
 * file and judge its length; ReadLevelImage decodes the bytes, and WriteLevelImage puts heights
 * and records back through WriteLevelHeight and WriteLevelRecord. Decoding and encoding of records
 * share the offsets in RecordByte, so a change there moves a field for both.
 */
#include "data/level_file.h"

#include "data/byte_reader.h"
#include "data/data_file.h"
#include "data/file_read.h"

namespace brevane {

namespace {

enum RecordByte : std::size_t { kModel = 0, kKind = 1, kOwner = 2, kX = 4, kZ = 6 };

}  // namespace

LevelRecord DecodeLevelRecord(const std::uint8_t* record) {
    LevelRecord r;
    // The byte is taken as signed, so 0xFF becomes -1; encoding casts it back to 0xFF.
    r.model = static_cast<std::int8_t>(record[kModel]);
    r.kind = record[kKind];
    r.owner = record[kOwner];
    r.x = record[kX];
    r.z = record[kZ];
    return r;
}

void EncodeLevelRecord(const LevelRecord& fields, std::uint8_t* record) {
    record[kModel] = static_cast<std::uint8_t>(fields.model);
    record[kKind] = fields.kind;
    record[kOwner] = fields.owner;
    record[kX] = fields.x;
    record[kZ] = fields.z;
}

std::string LevelProblem(std::size_t length) {
    if (length >= kLevelMinimumBytes) {
        return {};
    }
    return std::to_string(length) + " bytes, a level needs at least " + std::to_string(kLevelMinimumBytes);
}

LevelFileRead ReadLevelFile(std::string_view path) {
    DataFile file = ReadDataFile(path);
    LevelFileRead read;
    // The length is judged even when the read failed, but Judge drops that refusal unless the
    // file's status is ok.
    read.verdict = Judge(file, LevelProblem(file.bytes.size()));
    if (read.verdict.Loaded()) {
        read.bytes = std::move(file.bytes);
    }
    return read;
}

LevelFileRead ReadLevelFileAt(const std::filesystem::path& path) {
    FileRead file = ReadRegularFile(path);
    LevelFileRead read;
    read.verdict = Judge(file, path, LevelProblem(file.bytes.size()));
    if (read.verdict.Loaded()) {
        read.bytes = std::move(file.bytes);
    }
    return read;
}

bool ReadLevelImage(const std::uint8_t* image, std::size_t length, LevelImage& out) {
    // This one check covers all the reads below: the last record starts at 81987 + 55 * 1999 =
    // 191932 and ends at 191987, the minimum length. Returning here, before the first write, is
    // what leaves out untouched.
    if (image == nullptr || length < kLevelMinimumBytes) {
        return false;
    }
    ByteReader reader(image, length);
    for (std::uint16_t& height : out.heights) {
        height = reader.U16();
    }
    for (std::size_t k = 0; k < kLevelRecordCount; ++k) {
        out.records[k] = DecodeLevelRecord(image + kLevelRecordsOffset + kLevelRecordBytes * k);
    }
    return true;
}

void WriteLevelHeight(std::size_t cell, std::uint16_t height, std::vector<std::uint8_t>& file) {
    // Low byte first: 0x1234 for cell 3 puts 34 at byte 6 and 12 at byte 7.
    file.at(2 * cell) = static_cast<std::uint8_t>(height);
    file.at(2 * cell + 1) = static_cast<std::uint8_t>(height >> 8);
}

void WriteLevelRecord(std::size_t k, const LevelRecord& record, std::vector<std::uint8_t>& file) {
    const std::size_t at = kLevelRecordsOffset + kLevelRecordBytes * k;
    // kZ is the highest offset EncodeLevelRecord writes, so testing it covers the other fields,
    // which go through an unchecked pointer. For record 1 the start is 82042 and the byte tested
    // 82048.
    file.at(at + kZ);  // throws before anything is written when the record is not inside the file
    EncodeLevelRecord(record, file.data() + at);
}

void WriteLevelImage(const LevelImage& level, std::vector<std::uint8_t>& file) {
    if (file.size() < kLevelMinimumBytes) {
        // Lengthening comes first because the writers below throw on a short file; a longer file
        // keeps its tail.
        file.resize(kLevelMinimumBytes, 0);
    }
    for (std::size_t cell = 0; cell < kLevelCells; ++cell) {
        WriteLevelHeight(cell, level.heights[cell], file);
    }
    for (std::size_t k = 0; k < kLevelRecordCount; ++k) {
        WriteLevelRecord(k, level.records[k], file);
    }
}

std::vector<std::uint8_t> EncodeLevel(const LevelImage& level) {
    std::vector<std::uint8_t> file(kLevelMinimumBytes, 0);
    WriteLevelImage(level, file);
    return file;
}

}  // namespace brevane
