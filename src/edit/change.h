#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "edit/document.h"

namespace brevane {

// What one step of the history changed, and nothing else: the heights of
// runs of consecutive cells, before and after, and each record byte that
// changed, before and after.
struct Change {
    struct Run {
        std::uint16_t first = 0;  // cell index
        std::uint16_t count = 0;
    };
    struct RecordByte {
        std::uint16_t record = 0;
        std::uint8_t at = 0;  // byte of the record, 0..kLevelRecordBytes - 1
        std::uint8_t before = 0;
        std::uint8_t after = 0;
    };
    std::vector<Run> runs;
    std::vector<std::uint16_t> before;  // the heights of every run in turn
    std::vector<std::uint16_t> after;
    std::vector<RecordByte> records;  // by record, then byte

    bool Empty() const { return runs.empty() && records.empty(); }
    std::size_t Cells() const { return before.size(); }
    // The memory it holds, in bytes.
    std::size_t Cost() const;
};

// Puts the document back as it was before the change, or as it was after.
void Undo(const Change& change, LevelDocument& document);
void Redo(const Change& change, LevelDocument& document);

// Watches one step being made: every operation writes the document through
// it, and Finish tells what differs from when the step began. The heights are
// compared rather than logged write by write, so a cell written by many dabs
// of a stroke is one entry, and a write of the value a cell had is none.
class StepRecorder {
public:
    explicit StepRecorder(LevelDocument& document);

    const LevelDocument& Document() const { return document_; }
    // The heights as they were when the step began.
    const std::uint16_t* HeightsBefore() const { return start_->data(); }

    std::uint16_t Height(std::size_t cell) const { return heights_[cell]; }
    void SetHeight(std::size_t cell, std::uint16_t height) {
        heights_[cell] = height;
        first_ = cell < first_ ? cell : first_;
        last_ = cell > last_ ? cell : last_;
    }
    // Every height at once, for the whole-map operations: all cells count as written.
    std::uint16_t* AllHeights();

    void SetRecord(std::size_t k, const RecordBytes& bytes);

    // Once, when the step is done.
    Change Finish();

private:
    LevelDocument& document_;
    std::uint16_t* heights_;
    std::unique_ptr<std::array<std::uint16_t, kLevelCells>> start_;
    std::size_t first_ = kLevelCells;  // the written cells lie in first_..last_
    std::size_t last_ = 0;
    std::vector<std::pair<std::uint16_t, RecordBytes>> records_before_;
    std::bitset<kLevelRecordCount> records_seen_;
};

}  // namespace brevane
