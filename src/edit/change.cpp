/*
 * Turns one editing step into a compact difference and plays it backwards or forwards.
 * StepRecorder copies all heights at the start, lets the step write straight into the document,
 * and saves a record's bytes before its first change. Finish then compares old with new, keeping
 * runs of changed cells and single changed record bytes. Undo and Redo share the same two writers
 * and differ only in which side they put back.
 */
#include "edit/change.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace brevane {

std::size_t Change::Cost() const {
    // Capacity, not size: records grows by push_back and may hold spare room. The 2 is the bytes
    // of one height.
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
    // Only the inner loop advances i. It relies on the entries of one record being adjacent, as
    // Finish leaves them, so each record is reread once, after its last byte is in place.
    for (std::size_t i = 0; i < change.records.size();) {
        const std::uint16_t k = change.records[i].record;
        for (; i < change.records.size() && change.records[i].record == k; ++i) {
            const Change::RecordByte& byte = change.records[i];
            document.SetRecordByte(k, byte.at, after ? byte.after : byte.before);
        }
        document.RereadRecord(k);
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
    // Writes through the returned pointer go unseen, so the range is widened to every cell for
    // Finish to compare.
    first_ = 0;
    last_ = kLevelCells - 1;
    return heights_;
}

void StepRecorder::SetRecord(std::size_t k, const RecordBytes& bytes) {
    // Only the first write saves the old bytes; a later one would save a value from the middle of
    // the step.
    if (!records_seen_.test(k)) {
        records_seen_.set(k);
        records_before_.emplace_back(static_cast<std::uint16_t>(k), document_.RawRecord(k));
    }
    document_.SetRecord(k, bytes);
}

Change StepRecorder::Finish() {
    static_assert(kLevelCells <= 0xFFFF, "a run's first cell and count are 16-bit");
    static_assert(std::endian::native == std::endian::little, "edges are read eight at a time, the first lowest");
    Change change;
    const std::uint16_t* before = start_->data();
    // With no height written, first_ is still kLevelCells and last_ 0, so the comparison is
    // skipped.
    if (first_ <= last_) {
        // The runs of cells that differ from where their edges are: loops
        // without branches mark each edge, and the marks are read eight at
        // a time, so that the time goes with the number of runs rather than
        // the cells.
        const std::size_t first = first_;
        const std::size_t count = last_ + 1 - first_;
        std::vector<std::uint8_t> differs(count + 2, 0);  // differs[i + 1]: cell first + i; 0 at both ends
        for (std::size_t i = 0; i < count; ++i) {
            differs[i + 1] = before[first + i] != heights_[first + i];
        }
        // The 8 spare zero bytes keep the last eight-byte read, which may start at count, inside
        // the vector.
        std::vector<std::uint8_t> edges(count + 1 + 8, 0);  // edges[i]: a run begins or ends at first + i
        for (std::size_t i = 0; i <= count; ++i) {
            edges[i] = differs[i + 1] ^ differs[i];
        }
        std::size_t run_start = 0;
        bool in_run = false;
        for (std::size_t i = 0; i <= count; i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, edges.data() + i, sizeof word);
            while (word != 0) {
                // Each mark is a byte of 0 or 1. With first 100 and i 8, marks in bytes 2 and 5
                // set bits 16 and 40, giving cells 110 and 113: the run {110, 3}.
                const std::size_t at = first + i + static_cast<std::size_t>(std::countr_zero(word)) / 8;
                word &= word - 1;
                if (in_run) {
                    change.runs.push_back(
                        {static_cast<std::uint16_t>(run_start), static_cast<std::uint16_t>(at - run_start)});
                } else {
                    run_start = at;
                }
                // Kept across words, so a run may span several. The zeros at both ends of differs
                // make the edges even in number, so the last run is closed.
                in_run = !in_run;
            }
        }
    }
    std::size_t cells = 0;
    for (const Change::Run& run : change.runs) {
        cells += run.count;
    }
    change.runs.shrink_to_fit();
    change.before.resize(cells);
    change.after.resize(cells);
    std::size_t at = 0;
    for (const Change::Run& run : change.runs) {
        std::memcpy(change.before.data() + at, before + run.first, run.count * sizeof(std::uint16_t));
        std::memcpy(change.after.data() + at, heights_ + run.first, run.count * sizeof(std::uint16_t));
        at += run.count;
    }
    // Saved in order of first write; sorting gives the order by record that Change promises.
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
    return change;
}

}  // namespace brevane
