#include "edit/change.h"

#include <algorithm>
#include <cstring>

namespace brevane {

std::size_t Change::Cost() const {
    return sizeof(Change) + runs.capacity() * sizeof(Run) + (before.capacity() + after.capacity()) * 2 +
           records.capacity() * sizeof(RecordByte);
}

namespace {

void PutHeights(const Change& change, const std::vector<std::uint16_t>& heights, LevelDocument& document) {
    std::uint16_t* to = document.MutableHeights();
    std::size_t at = 0;
    for (const Change::Run& run : change.runs) {
        std::memcpy(to + run.first, heights.data() + at, run.count * sizeof(std::uint16_t));
        at += run.count;
    }
}

void PutRecords(const Change& change, bool after, LevelDocument& document) {
    for (std::size_t i = 0; i < change.records.size();) {
        const std::uint16_t k = change.records[i].record;
        RecordBytes bytes = document.RawRecord(k);
        for (; i < change.records.size() && change.records[i].record == k; ++i) {
            bytes[change.records[i].at] = after ? change.records[i].after : change.records[i].before;
        }
        document.SetRecord(k, bytes);
    }
}

}  // namespace

void Undo(const Change& change, LevelDocument& document) {
    PutHeights(change, change.before, document);
    PutRecords(change, false, document);
}

void Redo(const Change& change, LevelDocument& document) {
    PutHeights(change, change.after, document);
    PutRecords(change, true, document);
}

StepRecorder::StepRecorder(LevelDocument& document)
    : document_(document),
      heights_(document.MutableHeights()),
      start_(std::make_unique<std::array<std::uint16_t, kLevelCells>>(document.Heights())) {}

std::uint16_t* StepRecorder::AllHeights() {
    first_ = 0;
    last_ = kLevelCells - 1;
    return heights_;
}

void StepRecorder::SetRecord(std::size_t k, const RecordBytes& bytes) {
    if (!records_seen_.test(k)) {
        records_seen_.set(k);
        records_before_.emplace_back(static_cast<std::uint16_t>(k), document_.RawRecord(k));
    }
    document_.SetRecord(k, bytes);
}

Change StepRecorder::Finish() {
    static_assert(kLevelCells <= 0xFFFF, "a run's first cell and count are 16-bit");
    Change change;
    const std::uint16_t* before = start_->data();
    // Two passes over the written cells: the first counts, so that each
    // vector is allocated once at its final size.
    std::size_t runs = 0;
    std::size_t cells = 0;
    for (std::size_t cell = first_; cell <= last_ && cell < kLevelCells;) {
        if (before[cell] == heights_[cell]) {
            ++cell;
            continue;
        }
        std::size_t end = cell;
        while (end <= last_ && before[end] != heights_[end]) {
            ++end;
        }
        ++runs;
        cells += end - cell;
        cell = end;
    }
    change.runs.reserve(runs);
    change.before.resize(cells);
    change.after.resize(cells);
    std::size_t at = 0;
    for (std::size_t cell = first_; cell <= last_ && cell < kLevelCells;) {
        if (before[cell] == heights_[cell]) {
            ++cell;
            continue;
        }
        std::size_t end = cell;
        while (end <= last_ && before[end] != heights_[end]) {
            ++end;
        }
        const std::size_t count = end - cell;
        change.runs.push_back({static_cast<std::uint16_t>(cell), static_cast<std::uint16_t>(count)});
        std::memcpy(change.before.data() + at, before + cell, count * sizeof(std::uint16_t));
        std::memcpy(change.after.data() + at, heights_ + cell, count * sizeof(std::uint16_t));
        at += count;
        cell = end;
    }
    std::sort(records_before_.begin(), records_before_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [k, old] : records_before_) {
        const RecordBytes now = document_.RawRecord(k);
        for (std::size_t i = 0; i < kLevelRecordBytes; ++i) {
            if (old[i] != now[i]) {
                change.records.push_back({k, static_cast<std::uint8_t>(i), old[i], now[i]});
            }
        }
    }
    records_before_.clear();
    records_seen_.reset();
    first_ = kLevelCells;
    last_ = 0;
    *start_ = document_.Heights();
    return change;
}

}  // namespace brevane
