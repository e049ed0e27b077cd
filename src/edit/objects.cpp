/*
 * Chooses records of a level and writes objects into them. Select and FreeRecords only read the
 * document and return record numbers in rising order; Place and ChangeObjects make their changes
 * through the StepRecorder. Both build a record by encoding its fields over a set of bytes, and
 * differ in what those bytes are beforehand. Kind 0 ties them together: removing an object sets
 * it, and placing one looks for it.
 */
#include "edit/objects.h"

#include <algorithm>

namespace brevane {

Selection Select(const Selecting& selecting, const LevelDocument& document) {
    Selection chosen;
    if (selecting.by == Selecting::By::records) {
        chosen = selecting.records;
        // Sorting comes first because unique drops neighbouring repeats only: 7, 3, 7 becomes 3,
        // 7. Numbers past the last record are dropped without an error.
        std::sort(chosen.begin(), chosen.end());
        chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
        chosen.erase(
            std::remove_if(chosen.begin(), chosen.end(), [](std::uint16_t k) { return k >= kLevelRecordCount; }),
            chosen.end());
        return chosen;
    }
    // The corners may come in any order: from (9, 2) to (3, 8) covers x 3..9 and z 2..8.
    const int x0 = std::min(selecting.from.x, selecting.to.x);
    const int x1 = std::max(selecting.from.x, selecting.to.x);
    const int z0 = std::min(selecting.from.z, selecting.to.z);
    const int z1 = std::max(selecting.from.z, selecting.to.z);
    for (std::size_t k = 0; k < kLevelRecordCount; ++k) {
        const LevelRecord& r = document.Record(k);
        bool take = false;
        switch (selecting.by) {
            case Selecting::By::box:
                take = IsObject(r) && r.x >= x0 && r.x <= x1 && r.z >= z0 && r.z <= z1;
                break;
            case Selecting::By::owner:
                take = IsObject(r) && r.owner == selecting.value;
                break;
            case Selecting::By::kind:
                // Unlike the cases around it this does not ask for an object, so kind 0 and other
                // kinds that make no object can be chosen too.
                take = r.kind == selecting.value;
                break;
            case Selecting::By::all:
                take = IsObject(r);
                break;
            case Selecting::By::records:
            case Selecting::By::none:
                break;
        }
        if (take) {
            chosen.push_back(static_cast<std::uint16_t>(k));
        }
    }
    return chosen;
}

Selection FreeRecords(const LevelDocument& document, std::size_t count) {
    Selection free;
    // Stops as soon as count is reached. A result shorter than count is how Place learns that
    // there is no room.
    for (std::size_t k = 0; k < kLevelRecordCount && free.size() < count; ++k) {
        if (document.Record(k).kind == 0) {
            free.push_back(static_cast<std::uint16_t>(k));
        }
    }
    return free;
}

std::string NoRoom(std::size_t needed, std::size_t free) {
    return "no room: " + std::to_string(needed) + (needed == 1 ? " record is" : " records are") + " needed and " +
           std::to_string(free) + " of the " + std::to_string(kLevelRecordCount) + " are free (kind 0)";
}

Expected<Selection, std::string> Place(const Placement& placement, Symmetry symmetry, StepRecorder& recorder) {
    const std::vector<MapPoint> copies = SymmetricCopies(placement.at, symmetry, 255);
    // Records for all the copies are found before the first one is written, so a shortage leaves
    // the document as it was instead of placing some of the copies.
    Selection placed = FreeRecords(recorder.Document(), copies.size());
    if (placed.size() < copies.size()) {
        return Unexpected(NoRoom(copies.size(), placed.size()));
    }
    for (std::size_t i = 0; i < copies.size(); ++i) {
        LevelRecord fields;
        fields.kind = placement.building ? kKindBuilding : kKindUnit;
        fields.model = static_cast<std::int8_t>(placement.model);
        fields.owner = static_cast<std::uint8_t>(placement.owner);
        fields.x = static_cast<std::uint8_t>(copies[i].x);
        fields.z = static_cast<std::uint8_t>(copies[i].z);
        // Starts from zeros, so nothing that the free record still held outside its fields carries
        // over to the new object.
        RecordBytes bytes{};
        EncodeLevelRecord(fields, bytes.data());
        recorder.SetRecord(placed[i], bytes);
    }
    return placed;
}

void ChangeObjects(const ObjectChange& change, const Selection& selection, StepRecorder& recorder) {
    const LevelDocument& document = recorder.Document();
    for (const std::uint16_t k : selection) {
        LevelRecord fields = document.Record(k);
        switch (change.what) {
            case ObjectChange::What::remove:
                // This alone makes the record free again for FreeRecords, while its other fields
                // stay readable.
                fields.kind = 0;
                break;
            case ObjectChange::What::move_to:
                fields.x = static_cast<std::uint8_t>(std::clamp(change.to.x, 0, 255));
                fields.z = static_cast<std::uint8_t>(std::clamp(change.to.z, 0, 255));
                break;
            case ObjectChange::What::move_by:
                // The sum is an int, so 250 + 10 reaches the clamp as 260 and becomes 255 instead
                // of wrapping to 4. Each record is held on its own: objects at 250 and 253 moved
                // by 10 both end at 255.
                fields.x = static_cast<std::uint8_t>(std::clamp(fields.x + change.to.x, 0, 255));
                fields.z = static_cast<std::uint8_t>(std::clamp(fields.z + change.to.z, 0, 255));
                break;
            case ObjectChange::What::owner:
                fields.owner = static_cast<std::uint8_t>(change.value);
                break;
            case ObjectChange::What::kind:
                fields.kind = static_cast<std::uint8_t>(change.value);
                break;
            case ObjectChange::What::model:
                fields.model = static_cast<std::int8_t>(change.value);
                break;
        }
        // Starts from the record's present bytes, so those that the encoding does not write are
        // kept.
        RecordBytes bytes = document.RawRecord(k);
        EncodeLevelRecord(fields, bytes.data());
        recorder.SetRecord(k, bytes);
    }
}

}  // namespace brevane
