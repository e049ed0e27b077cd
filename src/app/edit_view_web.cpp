// What the page shows around the map of the level being edited: the checks,
// the comparison with another file, the cell and the objects under the
// cursor, the counts per owner, the owners' colours and where the symmetry
// repeats a dab. Each answer is the engine's (the checks and the diff are
// those of `brevane-tool level check` and `level diff`); the page only lays
// them out. Lines are apart by "\n", fields by tabs. Text comes in a block
// the page owns and frees (app/page_text.h); the marks stay valid until the
// next call of the same function.
#include <emscripten.h>

#include <string>
#include <vector>

#include "app/edit_session.h"
#include "app/page_text.h"
#include "data/palette.h"
#include "edit/diff_marks.h"
#include "edit/editor.h"
#include "edit/level_check.h"
#include "edit/level_diff.h"
#include "edit/script_reader.h"

namespace brevane {

namespace {

LevelDiff diff;

const char* Answer(const std::string& text) { return PageText(text); }

// "record kind model owner x z" of each record, one a line.
std::string RecordLines(const Selection& records) {
    std::string lines;
    for (const std::uint16_t k : records) {
        const LevelRecord& r = EditSession()->Document().Record(k);
        lines += std::to_string(k) + '\t' + std::to_string(r.kind) + '\t' + std::to_string(r.model) + '\t' +
                 std::to_string(r.owner) + '\t' + std::to_string(r.x) + '\t' + std::to_string(r.z) + '\n';
    }
    return lines;
}

}  // namespace

}  // namespace brevane

using brevane::EditSession;

extern "C" {

// What `level check` finds, in its order: "x z owner text" a line, x and z
// the object coordinates of the place (-1 when it is an owner's), owner -1
// when it is a place's.
EMSCRIPTEN_KEEPALIVE const char* brevane_edit_check() {
    std::string lines;
    if (EditSession() != nullptr) {
        for (const brevane::Finding& f : brevane::CheckLevel(EditSession()->Document())) {
            const bool placed = f.kind != brevane::Finding::Kind::owner_without_unit;
            lines += std::to_string(placed ? f.at.x : -1) + '\t' + std::to_string(placed ? f.at.z : -1) + '\t' +
                     std::to_string(f.owner) + '\t' + f.text + '\n';
        }
    }
    return brevane::Answer(lines);
}

// Compares the level file image given (A) with the level as edited (B), as
// `level diff A B` does, and gives its lines; "refused\t" and why when the
// image is no level. The marks of this comparison are then at hand.
EMSCRIPTEN_KEEPALIVE const char* brevane_edit_diff(const std::uint8_t* bytes, std::size_t length) {
    brevane::diff = {};
    if (EditSession() == nullptr) {
        return brevane::Answer("refused\tno level is open");
    }
    std::string problem;
    const brevane::LevelDocument other = brevane::LevelDocument::FromBytes(bytes, length, problem);
    if (other.Empty()) {
        return brevane::Answer("refused\t" + problem);
    }
    brevane::diff = brevane::DiffLevels(other, EditSession()->Document());
    std::string lines;
    for (const std::string& line : brevane::DiffLines(brevane::diff)) {
        lines += line + '\n';
    }
    return brevane::Answer(lines);
}

// The marks of the last comparison on the 768 x 768 map, one byte a pixel
// (0 none, 1 heights, 2 objects): on A's map (after 0) or on B's (after 1).
EMSCRIPTEN_KEEPALIVE const std::uint8_t* brevane_edit_diff_marks(int after) {
    static std::vector<std::uint8_t> marks;
    const int side = brevane::MapPictureSide();
    marks = brevane::diff.changed.empty() ? std::vector<std::uint8_t>(static_cast<std::size_t>(side * side), 0)
                                          : brevane::DiffMarks(brevane::diff, after != 0);
    return marks.data();
}

// The colour of a mark, "r g b", as the diff picture draws it.
EMSCRIPTEN_KEEPALIVE const char* brevane_edit_mark_colour(int mark) {
    const brevane::Colour c = brevane::MarkColour(static_cast<std::uint8_t>(mark));
    return brevane::Answer(std::to_string(c.r) + '\t' + std::to_string(c.g) + '\t' + std::to_string(c.b));
}

// The height of cell (x, z), or -1 outside the map.
EMSCRIPTEN_KEEPALIVE int brevane_edit_height(int x, int z) {
    if (EditSession() == nullptr || x < 0 || z < 0 || x >= brevane::kLevelSide || z >= brevane::kLevelSide) {
        return -1;
    }
    return EditSession()->Document().HeightAt(x, z);
}

// The records a "select ..." line of the script would choose now, without
// choosing them: "record kind model owner x z" a line.
EMSCRIPTEN_KEEPALIVE const char* brevane_edit_find(const char* text, std::size_t length) {
    std::vector<brevane::ScriptLine> lines;
    brevane::ScriptFault fault;
    if (EditSession() == nullptr || !brevane::ReadScript(std::string(text, length), lines, fault) ||
        lines.size() != 1) {
        return brevane::Answer("");
    }
    const auto* selecting = std::get_if<brevane::Selecting>(&lines[0].command);
    if (selecting == nullptr || !brevane::CommandProblem(*selecting).empty()) {
        return brevane::Answer("");
    }
    return brevane::Answer(brevane::RecordLines(brevane::Select(*selecting, EditSession()->Document())));
}

// The selection in force, as brevane_edit_find gives records.
EMSCRIPTEN_KEEPALIVE const char* brevane_edit_selection() {
    return brevane::Answer(EditSession() != nullptr ? brevane::RecordLines(EditSession()->CurrentSelection()) : "");
}

// Units and buildings of owners 0 to 3 and of every other owner: five lines
// "units buildings".
EMSCRIPTEN_KEEPALIVE const char* brevane_edit_counts() {
    int units[5] = {};
    int buildings[5] = {};
    if (EditSession() != nullptr) {
        for (std::size_t k = 0; k < brevane::kLevelRecordCount; ++k) {
            const brevane::LevelRecord& r = EditSession()->Document().Record(k);
            const int owner = r.owner < 4 ? r.owner : 4;
            units[owner] += r.kind == brevane::kKindUnit ? 1 : 0;
            buildings[owner] += r.kind == brevane::kKindBuilding ? 1 : 0;
        }
    }
    std::string lines;
    for (int owner = 0; owner < 5; ++owner) {
        lines += std::to_string(units[owner]) + '\t' + std::to_string(buildings[owner]) + '\n';
    }
    return brevane::Answer(lines);
}

// The colours units of owners 0 to 3 and of every other owner are drawn in:
// five lines "r g b".
EMSCRIPTEN_KEEPALIVE const char* brevane_edit_owner_colours() {
    std::string lines;
    for (int owner = 0; owner < 5; ++owner) {
        const brevane::Colour c = brevane::OwnerColour(owner);
        lines += std::to_string(c.r) + '\t' + std::to_string(c.g) + '\t' + std::to_string(c.b) + '\n';
    }
    return brevane::Answer(lines);
}

// Where the symmetry in force repeats a dab at cell (x, z) (highest 127) or
// a placement at coordinates (x, z) (highest 255): "x z" a line, the point
// itself first.
EMSCRIPTEN_KEEPALIVE const char* brevane_edit_copies(int x, int z, int highest) {
    std::string lines;
    if (EditSession() != nullptr) {
        for (const brevane::MapPoint& p : brevane::SymmetricCopies({x, z}, EditSession()->CurrentSymmetry(), highest)) {
            lines += std::to_string(p.x) + '\t' + std::to_string(p.z) + '\n';
        }
    }
    return brevane::Answer(lines);
}

}  // extern "C"
