#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/expected.h"
#include "data/level_file.h"

namespace brevane {

// One record's bytes as they stand in the file.
using RecordBytes = std::array<std::uint8_t, kLevelRecordBytes>;

// A level being edited: the bytes of its file, every one kept as it was read,
// with the heights and the records' fields at hand. Only the operations
// change it, each through a StepRecorder, so that every change is recorded.
class LevelDocument {
public:
    // The document of a level file image, or why the image is no level (in
    // the words of LevelProblem).
    static Expected<LevelDocument, std::string> FromBytes(const std::uint8_t* image, std::size_t length);

    // The level file: the bytes read, with the heights and records as edited.
    std::vector<std::uint8_t> Bytes() const;

    bool Empty() const { return file_.empty(); }
    std::size_t Length() const { return file_.size(); }

    // Cell (x, z) at x + z * kLevelSide.
    std::uint16_t Height(std::size_t cell) const { return heights_[cell]; }
    std::uint16_t HeightAt(int x, int z) const { return heights_[static_cast<std::size_t>(x + z * kLevelSide)]; }
    const std::array<std::uint16_t, kLevelCells>& Heights() const { return heights_; }

    const LevelRecord& Record(std::size_t k) const { return records_[k]; }
    // Everything of it that the viewer reads.
    LevelImage Image() const;
    RecordBytes RawRecord(std::size_t k) const;

    // For StepRecorder and undo alone.
    std::uint16_t* MutableHeights() { return heights_.data(); }
    void SetRecord(std::size_t k, const RecordBytes& bytes);
    // One byte of a record; RereadRecord then brings its fields up to date.
    void SetRecordByte(std::size_t k, std::size_t at, std::uint8_t value) {
        file_[kLevelRecordsOffset + kLevelRecordBytes * k + at] = value;
    }
    void RereadRecord(std::size_t k) {
        records_[k] = DecodeLevelRecord(file_.data() + kLevelRecordsOffset + kLevelRecordBytes * k);
    }

private:
    std::vector<std::uint8_t> file_;  // the heights in it are stale; heights_ holds them
    std::array<std::uint16_t, kLevelCells> heights_{};
    std::array<LevelRecord, kLevelRecordCount> records_{};  // the fields of the records in file_
};

// Whether the record makes an object (a unit or a building) on the map.
inline bool IsObject(const LevelRecord& record) { return record.kind == kKindUnit || record.kind == kKindBuilding; }

}  // namespace brevane
