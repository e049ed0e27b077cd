/*
 * Pastes a piece of heights and objects with its symmetric copies, and holds the helpers for
 * cutting a box and reporting what fell outside. Paste first decides for each map cell which cell
 * of the paste it takes, its origin. Heights and objects both follow that table, so where copies
 * overlap they come from the same copy. Everything that can fail is settled before the first write
 * to the recorder. CutBox applies no limit itself; ClipToLimit gives the part of a box that lies
 * inside one.
 */
#include "edit/paste.h"

#include <algorithm>
#include <vector>

#include "edit/objects.h"

namespace brevane {

namespace {

constexpr int kHighestCell = kLevelSide - 1;
constexpr int kHighestCoordinate = 2 * kLevelSide - 1;

std::uint16_t PastedHeight(PasteHeights how, std::uint16_t map, std::uint16_t piece) {
    switch (how) {
        case PasteHeights::replace:
            return piece;
        case PasteHeights::add:
            // The sum is an int, so 60000 + 10000 is held at 65535 instead of wrapping round.
            return static_cast<std::uint16_t>(std::min(map + piece, 65535));
        case PasteHeights::max:
            return std::max(map, piece);
        case PasteHeights::none:
            break;
    }
    return map;
}

std::string Count(std::size_t part, std::size_t whole, const char* what) {
    return std::to_string(part) + " of " + std::to_string(whole) + " " + what + (whole == 1 ? "" : "s");
}

}  // namespace

Expected<PasteOutcome, std::string> Paste(const Piece& piece, const Pasting& pasting, Symmetry symmetry,
                                          const Limiting& limit, StepRecorder& recorder) {
    // Turned first, then mirrored; from here on width, height and object places are those of the
    // shaped piece.
    const Piece shaped = MirrorPiece(TurnPiece(piece, pasting.turn), pasting.mirror);
    const int x0 = pasting.at.x;
    const int z0 = pasting.at.z;
    // The paste as given covers cells left..right, top..bottom of the map.
    const int left = std::max(x0, 0);
    const int right = std::min(x0 + shaped.width - 1, kHighestCell);
    const int top = std::max(z0, 0);
    const int bottom = std::min(z0 + shaped.height - 1, kHighestCell);
    const bool covers = left <= right && top <= bottom;
    PasteOutcome outcome;
    outcome.cells = shaped.heights.size();
    // Counts the paste as given, not its copies. A piece 4 wide at x -1 covers columns 0 to 2, so
    // one column is outside; when nothing is covered, all its cells are.
    outcome.cells_outside =
        outcome.cells - (covers ? static_cast<std::size_t>((right - left + 1) * (bottom - top + 1)) : 0);

    // For each cell a copy covers: the cell of the paste as given that it is
    // a copy of (its origin), from the copy whose centre is nearest. Distances
    // are in half cells, from the paste's centre (2 * x0 + width - 1) / 2.
    const int centre_x = 2 * x0 + shaped.width - 1;
    const int centre_z = 2 * z0 + shaped.height - 1;
    // -1 marks a cell that no copy covers. It is tested before nearest is read, so the zeros in
    // nearest never count as distances.
    std::vector<std::int32_t> origin(kLevelCells, -1);
    std::vector<std::uint32_t> nearest(kLevelCells, 0);
    const std::vector<Flip> flips = SymmetryFlips(symmetry);
    for (const Flip& flip : flips) {
        for (int oz = top; covers && oz <= bottom; ++oz) {
            for (int ox = left; ox <= right; ++ox) {
                const int x = flip.x ? kHighestCell - ox : ox;
                const int z = flip.z ? kHighestCell - oz : oz;
                const auto cell = static_cast<std::size_t>(x + z * kLevelSide);
                const int from = ox + oz * kLevelSide;
                const int dx = 2 * ox - centre_x;
                const int dz = 2 * oz - centre_z;
                const auto distance = static_cast<std::uint32_t>(dx * dx + dz * dz);
                // At equal distance the lower origin wins, so the result does not depend on the
                // order of the flips.
                if (origin[cell] < 0 || distance < nearest[cell] ||
                    (distance == nearest[cell] && from < origin[cell])) {
                    origin[cell] = from;
                    nearest[cell] = distance;
                }
            }
        }
    }

    // The objects, each with its copies, those whose cell takes their copy.
    std::vector<LevelRecord> placing;
    if (pasting.objects) {
        outcome.objects = shaped.objects.size();
        for (const PieceObject& object : shaped.objects) {
            const int qx = 2 * x0 + object.x;
            const int qz = 2 * z0 + object.z;
            // Tested before halving, since division rounds towards zero and a coordinate of -1
            // would otherwise land in cell 0. An object outside is dropped with all its copies.
            if (qx < 0 || qx > kHighestCoordinate || qz < 0 || qz > kHighestCoordinate) {
                ++outcome.objects_outside;
                continue;
            }
            const int from = qx / 2 + qz / 2 * kLevelSide;
            for (const Flip& flip : flips) {
                // Mirroring a coordinate also mirrors its cell: with 128 cells a side, 5 in cell 2
                // becomes 250 in cell 125, which is 127 - 2.
                const int x = flip.x ? kHighestCoordinate - qx : qx;
                const int z = flip.z ? kHighestCoordinate - qz : qz;
                // A copy is kept only where the cell it lands in takes its height from the
                // object's own cell. Where another copy is nearer, that copy's objects stand
                // instead.
                if (limit.Allows(x / 2, z / 2) &&
                    origin[static_cast<std::size_t>(x / 2 + z / 2 * kLevelSide)] == from) {
                    LevelRecord fields;
                    fields.kind = object.kind;
                    fields.model = object.model;
                    fields.owner = object.owner;
                    fields.x = static_cast<std::uint8_t>(x);
                    fields.z = static_cast<std::uint8_t>(z);
                    placing.push_back(fields);
                }
            }
        }
    }
    // The shortage is found before any height or record is set, so a refused paste changes
    // nothing.
    const Selection records = FreeRecords(recorder.Document(), placing.size());
    if (records.size() < placing.size()) {
        return Unexpected(NoRoom(placing.size(), records.size()));
    }

    if (pasting.heights != PasteHeights::none) {
        // Add and max work on the heights from before the step, not on heights set during it.
        const std::uint16_t* before = recorder.HeightsBefore();
        for (std::size_t cell = 0; cell < kLevelCells; ++cell) {
            if (origin[cell] < 0 || !limit.AllowsCell(cell)) {
                continue;
            }
            const int ox = origin[cell] % kLevelSide;
            const int oz = origin[cell] / kLevelSide;
            // Subtracting x0 and z0 turns the origin into a cell of the piece. With 128 cells a
            // side and x0 = 10, map column 117 under a flip in x has origin 10 and so takes piece
            // column 0.
            recorder.SetHeight(cell, PastedHeight(pasting.heights, before[cell], shaped.HeightAt(ox - x0, oz - z0)));
        }
    }
    for (std::size_t i = 0; i < placing.size(); ++i) {
        RecordBytes bytes{};
        EncodeLevelRecord(placing[i], bytes.data());
        recorder.SetRecord(records[i], bytes);
    }
    // Copies count here, so with a symmetry placed can exceed objects.
    outcome.placed = placing.size();
    return outcome;
}

bool ClipToLimit(const CellBox& box, const Limiting& limit, CellBox& clipped) {
    clipped = {{box.Left(), box.Top()}, {box.Right(), box.Bottom()}};
    if (limit.none) {
        return true;
    }
    // The overlap runs from the larger of the lower edges to the smaller of the upper ones.
    // Columns 2..5 against a limit of 8..9 give from 8 to 5, which is no overlap; use clipped only
    // when the result is true.
    const MapPoint from{std::max(box.Left(), limit.box.Left()), std::max(box.Top(), limit.box.Top())};
    const MapPoint to{std::min(box.Right(), limit.box.Right()), std::min(box.Bottom(), limit.box.Bottom())};
    clipped = {from, to};
    return from.x <= to.x && from.z <= to.z;
}

// The box has to lie inside the map: the cell number is not checked, and a column past the right
// edge would count as the start of the next row.
void CutBox(const CellBox& cut, StepRecorder& recorder) {
    for (int z = cut.Top(); z <= cut.Bottom(); ++z) {
        for (int x = cut.Left(); x <= cut.Right(); ++x) {
            recorder.SetHeight(static_cast<std::size_t>(x + z * kLevelSide), 0);
        }
    }
    const LevelDocument& document = recorder.Document();
    for (std::size_t k = 0; k < kLevelRecordCount; ++k) {
        LevelRecord fields = document.Record(k);
        // Object coordinates are half cells, hence the halving. Only the kind is cleared; the
        // record's other bytes stay.
        if (IsObject(fields) && cut.Contains(fields.x / 2, fields.z / 2)) {
            fields.kind = 0;
            RecordBytes bytes = document.RawRecord(k);
            EncodeLevelRecord(fields, bytes.data());
            recorder.SetRecord(k, bytes);
        }
    }
}

std::string ClippingNote(const PasteOutcome& outcome) {
    if (outcome.cells_outside == 0 && outcome.objects_outside == 0) {
        return "";
    }
    // The cells are named even when none of them fell outside, as in "0 of 12 cells and 1 of 3
    // objects fell outside the map". Count chooses the plural by the whole, not the part.
    std::string note = Count(outcome.cells_outside, outcome.cells, "cell");
    if (outcome.objects_outside > 0) {
        note += " and " + Count(outcome.objects_outside, outcome.objects, "object");
    }
    return note + " fell outside the map";
}

}  // namespace brevane
