/*
 * Gathers findings in three passes, appended in a fixed order: objects on water, places shared by
 * several objects, then owners without a unit. One walk over the records makes the water findings
 * and also collects the place of each object; sorting those places brings equal ones together. The
 * CheckLevel without owners passes those found in the level itself, so its third pass reports
 * nothing.
 */
#include "edit/level_check.h"
#include "edit/place_text.h"

#include <algorithm>
#include <array>

namespace brevane {

namespace {

std::string What(const LevelRecord& r) { return r.kind == kKindUnit ? "unit" : "building"; }

std::string List(const Selection& records) {
    std::string text;
    for (const std::uint16_t k : records) {
        text += (text.empty() ? "" : ", ") + std::to_string(k);
    }
    return text;
}

}  // namespace

std::vector<int> OwnersWithUnits(const LevelDocument& document) {
    // Indexed by the owner byte, so the walk from 0 to 255 gives each owner once and in rising
    // order, which the binary search in CheckLevel relies on.
    std::array<bool, 256> has_unit{};
    for (std::size_t k = 0; k < kLevelRecordCount; ++k) {
        const LevelRecord& r = document.Record(k);
        if (r.kind == kKindUnit) {
            has_unit[r.owner] = true;
        }
    }
    std::vector<int> owners;
    for (int owner = 0; owner < 256; ++owner) {
        if (has_unit[static_cast<std::size_t>(owner)]) {
            owners.push_back(owner);
        }
    }
    return owners;
}

std::vector<Finding> CheckLevel(const LevelDocument& document) {
    return CheckLevel(document, OwnersWithUnits(document));
}

std::vector<Finding> CheckLevel(const LevelDocument& document, const std::vector<int>& owners) {
    std::vector<Finding> findings;
    std::vector<std::pair<int, std::uint16_t>> places;  // (x + 256 * z, record) of every object
    for (std::size_t k = 0; k < kLevelRecordCount; ++k) {
        const LevelRecord& r = document.Record(k);
        if (!IsObject(r)) {
            continue;
        }
        const auto record = static_cast<std::uint16_t>(k);
        // One number per place, to sort by: x 10 and z 3 give 778, which % 256 and / 256 turn back
        // into 10 and 3 below. That works because x stays under 256.
        places.emplace_back(r.x + 256 * r.z, record);
        if (document.HeightAt(r.x / 2, r.z / 2) == 0) {
            findings.push_back({Finding::Kind::on_water,
                                {record},
                                {r.x, r.z},
                                -1,
                                "record " + std::to_string(k) + ": " + What(r) + " of owner " +
                                    std::to_string(r.owner) + " at " + PlaceText(r.x, r.z) + " stands on water (cell " +
                                    PlaceText(r.x / 2, r.z / 2) + ")"});
        }
    }
    // Stable, so records at one place keep their rising order and the front of each group is its
    // lowest record.
    std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Finding> crowded;
    for (std::size_t i = 0; i < places.size();) {
        // i to end - 1 is a run of equal places. It holds at least the entry at i, so the outer
        // loop moves on each time.
        std::size_t end = i;
        Selection here;
        for (; end < places.size() && places[end].first == places[i].first; ++end) {
            here.push_back(places[end].second);
        }
        if (here.size() > 1) {
            const MapPoint at{places[i].first % 256, places[i].first / 256};
            crowded.push_back({Finding::Kind::same_place, here, at, -1,
                               "records " + List(here) + ": " + std::to_string(here.size()) + " objects at " +
                                   PlaceText(at.x, at.z)});
        }
        i = end;
    }
    // The runs came out by z, then x; this orders them by first record. There are no ties, as a
    // record stands at one place only.
    std::sort(crowded.begin(), crowded.end(),
              [](const Finding& a, const Finding& b) { return a.records.front() < b.records.front(); });
    findings.insert(findings.end(), crowded.begin(), crowded.end());
    std::vector<int> players = owners;
    std::sort(players.begin(), players.end());
    // Drops neighbouring repeats only, hence the sort before it; an owner named twice is reported
    // once.
    players.erase(std::unique(players.begin(), players.end()), players.end());
    const std::vector<int> with_units = OwnersWithUnits(document);
    for (const int owner : players) {
        if (!std::binary_search(with_units.begin(), with_units.end(), owner)) {
            findings.push_back(
                {Finding::Kind::owner_without_unit, {}, {}, owner, "owner " + std::to_string(owner) + " has no unit"});
        }
    }
    return findings;
}

}  // namespace brevane
