/*
 * Compares two levels in three parts, heights, records and the remaining bytes, and puts the
 * result into words. DiffLevels collects the facts in a LevelDiff, sorting each differing record
 * into one kind; DiffLines then turns that into text without going back to the levels. RecordLine
 * relies on the way DiffLevels chose the kind to decide which fields still need to be told.
 */
#include "edit/level_diff.h"
#include "edit/place_text.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace brevane {

namespace {

const char* Noun(const LevelRecord& r) { return r.kind == kKindUnit ? "unit" : "building"; }

std::string Object(const LevelRecord& r) {
    return std::string(Noun(r)) + " model " + std::to_string(r.model) + " owner " + std::to_string(r.owner) + " at " +
           PlaceText(r.x, r.z);
}

// The fields other than the place that differ: "owner 1 to 3, model 2 to 4".
std::string Fields(const LevelRecord& a, const LevelRecord& b, bool with_place) {
    std::string text;
    const auto add = [&text](const char* what, int from, int to) {
        if (from != to) {
            text += (text.empty() ? "" : ", ") + std::string(what) + " " + std::to_string(from) + " to " +
                    std::to_string(to);
        }
    };
    add("kind", a.kind, b.kind);
    add("model", a.model, b.model);
    add("owner", a.owner, b.owner);
    if (with_place && (a.x != b.x || a.z != b.z)) {
        text += (text.empty() ? "" : ", ") + std::string("place ") + PlaceText(a.x, a.z) + " to " + PlaceText(b.x, b.z);
    }
    return text;
}

std::string RecordLine(const LevelDiff::Record& d) {
    const std::string head = "record " + std::to_string(d.record) + ": ";
    switch (d.kind) {
        case LevelDiff::Record::Kind::added:
            return head + "added " + Object(d.after);
        case LevelDiff::Record::Kind::removed:
            return head + "removed " + Object(d.before);
        case LevelDiff::Record::Kind::moved: {
            // The line already names both places, so Fields leaves them out. A move that alters
            // nothing else gives an empty text here and no semicolon.
            const std::string more = Fields(d.before, d.after, false);
            return head + "moved " + Noun(d.before) + " from " + PlaceText(d.before.x, d.before.z) + " to " +
                   PlaceText(d.after.x, d.after.z) + (more.empty() ? "" : "; " + more);
        }
        case LevelDiff::Record::Kind::changed:
            break;
    }
    // DiffLevels calls an object changed only when its place is the same on both sides, so one
    // place is enough. The noun is the one from before; if a unit became a building, Fields tells
    // it as a change of kind.
    if (IsObject(d.before)) {
        return head + "changed " + Noun(d.before) + " at " + PlaceText(d.before.x, d.before.z) + ": " +
               Fields(d.before, d.after, false);
    }
    // Without an object on either side a new place does not count as a move, so Fields has to
    // include the place here.
    return head + "changed, no object: " + Fields(d.before, d.after, true);
}

// 1989 as "1,989".
std::string Grouped(std::size_t n) {
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when a multiple of three digits is left, itself included:
        // 1234567 has 6 left at i = 1 and 3 left at i = 4, which gives 1,234,567. The test for i >
        // 0 keeps 123 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped;
}

}  // namespace

LevelDiff DiffLevels(const LevelDocument& a, const LevelDocument& b) {
    LevelDiff diff;
    diff.changed.assign(kLevelCells, 0);
    // The rectangle starts inside out, so that the first differing cell sets both corners through
    // min and max. When no height differs it stays that way, so check cells before using it, as
    // DiffLines does.
    diff.first = {kLevelSide, kLevelSide};
    diff.last = {-1, -1};
    for (std::size_t cell = 0; cell < kLevelCells; ++cell) {
        const int delta = std::abs(static_cast<int>(a.Height(cell)) - static_cast<int>(b.Height(cell)));
        if (delta == 0) {
            continue;
        }
        const int x = static_cast<int>(cell % kLevelSide);
        const int z = static_cast<int>(cell / kLevelSide);
        diff.changed[cell] = 1;
        ++diff.cells;
        diff.most = std::max(diff.most, delta);
        diff.first = {std::min(diff.first.x, x), std::min(diff.first.z, z)};
        diff.last = {std::max(diff.last.x, x), std::max(diff.last.z, z)};
    }
    for (std::size_t k = 0; k < kLevelRecordCount; ++k) {
        const LevelRecord& before = a.Record(k);
        const LevelRecord& after = b.Record(k);
        if (before == after) {
            continue;
        }
        LevelDiff::Record d{LevelDiff::Record::Kind::changed, static_cast<std::uint16_t>(k), before, after};
        // The order of the tests matters: appearing or vanishing comes before a change of place,
        // and a move before changes of other fields, which RecordLine adds to the move. Whatever
        // passes all three stays changed, as does a record that is no object on either side, even
        // if its coordinates differ.
        if (!IsObject(before) && IsObject(after)) {
            d.kind = LevelDiff::Record::Kind::added;
        } else if (IsObject(before) && !IsObject(after)) {
            d.kind = LevelDiff::Record::Kind::removed;
        } else if (IsObject(before) && (before.x != after.x || before.z != after.z)) {
            d.kind = LevelDiff::Record::Kind::moved;
        }
        diff.records.push_back(d);
    }
    // The bytes not read: B's heights and records written over A's file
    // leave A's other bytes, so what still differs from B is those alone.
    std::vector<std::uint8_t> mixed = a.Bytes();
    const std::vector<std::uint8_t> theirs = b.Bytes();
    // The copy of B's image is held on the heap and lives until the call returns.
    WriteLevelImage(*std::make_unique<LevelImage>(b.Image()), mixed);
    diff.length_a = a.Length();
    diff.length_b = b.Length();
    // Only positions that both have can be compared; the rest of the longer level is added below
    // as a plain count. With lengths 100 and 104 and 2 differing bytes among the first 100,
    // other_bytes is 6.
    const std::size_t common = std::min(mixed.size(), theirs.size());
    for (std::size_t i = 0; i < common; ++i) {
        diff.other_bytes += mixed[i] != theirs[i];
    }
    diff.other_bytes += std::max(diff.length_a, diff.length_b) - common;
    return diff;
}

std::vector<std::string> DiffLines(const LevelDiff& diff, bool every_record) {
    std::vector<std::string> lines;
    if (diff.cells > 0) {
        lines.push_back("heights: " + std::to_string(diff.cells) +
                        (diff.cells == 1 ? " cell differs" : " cells differ") + ", by at most " +
                        std::to_string(diff.most) + ", in cells " + PlaceText(diff.first.x, diff.first.z) + " to " +
                        PlaceText(diff.last.x, diff.last.z));
    }
    std::size_t no_objects = 0;
    for (const LevelDiff::Record& d : diff.records) {
        // Records keep their order, and those left out are only counted, so their summary has to
        // follow the loop. With every_record nothing is left out and no summary appears.
        if (every_record || IsObject(d.before) || IsObject(d.after)) {
            lines.push_back(RecordLine(d));
        } else {
            ++no_objects;
        }
    }
    if (no_objects > 0) {
        lines.push_back(Grouped(no_objects) +
                        (no_objects == 1 ? " record that is no object on either side differs"
                                         : " records that are no object on either side differ") +
                        " in bytes the viewer does not read");
    }
    if (diff.other_bytes > 0) {
        std::string line = "not read by the viewer: " + std::to_string(diff.other_bytes) +
                           (diff.other_bytes == 1 ? " byte differs" : " bytes differ");
        // The lengths are given only when they differ, since the count then includes bytes that
        // one level does not have.
        if (diff.length_a != diff.length_b) {
            line += " (A has " + std::to_string(diff.length_a) + " bytes, B " + std::to_string(diff.length_b) + ")";
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace brevane
