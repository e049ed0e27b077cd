#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/load_verdict.h"

namespace brevane {

// The level file. Bytes 0..32767: 128 x 128 heights, unsigned 16-bit
// little-endian, row by row (cell (x, y) at 2 * (y * 128 + x)). Bytes
// 81987..191986: 2000 object records of 55 bytes. Everything else, in the
// records too, is not read; the file may go on past 191986.
constexpr const char* kLevelPath = "levels\\levl2131.dat";
constexpr int kLevelSide = 128;
constexpr std::size_t kLevelCells = kLevelSide * kLevelSide;
constexpr std::size_t kLevelRecordsOffset = 81987;
constexpr std::size_t kLevelRecordBytes = 55;
constexpr std::size_t kLevelRecordCount = 2000;
constexpr std::size_t kLevelMinimumBytes = kLevelRecordsOffset + kLevelRecordBytes * kLevelRecordCount;  // 191987

// Record byte 1: what the record makes. Any other value makes nothing.
enum : std::uint8_t { kKindUnit = 1, kKindBuilding = 2 };

// The bytes of one record that are read: byte 0 model (signed), 1 kind,
// 2 owner, 4 x, 6 z.
struct LevelRecord {
    std::int8_t model = 0;
    std::uint8_t kind = 0;
    std::uint8_t owner = 0;
    std::uint8_t x = 0;
    std::uint8_t z = 0;

    friend bool operator==(const LevelRecord&, const LevelRecord&) = default;
};

// Everything of a level file that is read.
struct LevelImage {
    std::array<std::uint16_t, kLevelCells> heights{};  // cell (x, y) at x + y * kLevelSide
    std::array<LevelRecord, kLevelRecordCount> records{};

    friend bool operator==(const LevelImage&, const LevelImage&) = default;
};

// The fields that are read, out of and into the kLevelRecordBytes bytes of
// one record; Encode leaves the record's other bytes as they are.
LevelRecord DecodeLevelRecord(const std::uint8_t* record);
void EncodeLevelRecord(const LevelRecord& fields, std::uint8_t* record);

// Why an image of this length is no level, in plain words; empty when it is one.
std::string LevelProblem(std::size_t length);

// A level file as its one read found it: the whole file when the verdict is
// loaded (so at least kLevelMinimumBytes), nothing otherwise.
struct LevelFileRead {
    LoadVerdict verdict;
    std::vector<std::uint8_t> bytes;
};

// Reads a level file whole, once. A file shorter than kLevelMinimumBytes (an
// empty one included) is refused.
LevelFileRead ReadLevelFile(std::string_view path);
// The same at an exact path, one a listing gave: no lookup by name again.
LevelFileRead ReadLevelFileAt(const std::filesystem::path& path);

// Reads heights and records out of a file image; false, with out untouched,
// for an image shorter than kLevelMinimumBytes.
bool ReadLevelImage(const std::uint8_t* image, std::size_t length, LevelImage& out);

// Writes heights and records into file, the bytes that are read and no
// others; a file shorter than kLevelMinimumBytes is first lengthened with
// zeros. So ReadLevelImage of the result gives level back, and every byte
// that is not read keeps its value.
void WriteLevelImage(const LevelImage& level, std::vector<std::uint8_t>& file);

// The same for one cell (x + y * kLevelSide) or one record alone, in a file
// of at least kLevelMinimumBytes.
void WriteLevelHeight(std::size_t cell, std::uint16_t height, std::vector<std::uint8_t>& file);
void WriteLevelRecord(std::size_t k, const LevelRecord& record, std::vector<std::uint8_t>& file);

// A level file of kLevelMinimumBytes holding level, zeros everywhere else.
std::vector<std::uint8_t> EncodeLevel(const LevelImage& level);

}  // namespace brevane
