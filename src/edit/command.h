#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "edit/falloff.h"
#include "edit/piece.h"
#include "edit/symmetry.h"

namespace brevane {

// What a height brush does to each cell it touches.
enum class BrushTool { raise, lower, flatten, smooth, noise, set };

// One stroke of a height brush: dabs at cells one after the other, or the
// whole map at once. The limits are those a script is held to.
struct BrushStroke {
    static constexpr int kMostRadius = 64;
    static constexpr int kMostStrength = 65535;  // smooth: 100, a percentage
    static constexpr std::size_t kMostDabs = 100000;

    BrushTool tool = BrushTool::raise;
    bool whole_map = false;
    std::vector<MapPoint> dabs;  // centre cells 0..127, in order; none for the whole map
    int radius = 0;
    Falloff falloff = Falloff::constant;
    int strength = 0;
    // set: the height given. flatten: the target height, or -1 for that of
    // the first dab's centre cell when the stroke starts.
    int height = -1;
    std::uint32_t seed = 0;  // noise
};

// A unit or a building placed at object coordinates 0..255.
struct Placement {
    bool building = false;
    int model = 0;  // -128..127
    int owner = 0;  // 0..255
    MapPoint at;
};

// A change to every selected record.
struct ObjectChange {
    enum class What { remove, move_to, move_by, owner, kind, model };
    What what = What::remove;
    int value = 0;  // owner 0..255, kind 0..255, model -128..127
    MapPoint to;    // move_to: 0..255; move_by: an offset of -255..255 each way
};

// How a selection is made; it holds the records chosen at that moment.
struct Selecting {
    enum class By { records, box, owner, kind, all, none };
    By by = By::none;
    std::vector<std::uint16_t> records;  // By::records
    MapPoint from, to;                   // By::box, corners included, in either order
    int value = 0;                       // By::owner, By::kind
};

struct SymmetryChoice {
    Symmetry symmetry = Symmetry::none;
};

// copy box: the cells of box (0..127) and the objects on them into the
// clipboard. cut box: the same, then those cells set to height 0 and those
// objects deleted, as one step.
struct Copying {
    CellBox box;
    bool cut = false;
};

// How a paste's heights meet those of the map.
enum class PasteHeights { replace, add, max, none };

// The clipboard, or the piece of that name, turned, then mirrored, with its
// top-left cell at `at` (a cell; -127..127, so that a piece may hang over
// any edge).
struct Pasting {
    std::string piece;  // empty: the clipboard
    MapPoint at;
    int turn = 0;  // quarter turns clockwise, 0..3
    Mirror mirror = Mirror::none;
    PasteHeights heights = PasteHeights::replace;
    bool objects = true;
};

// The cells connected to `at` (four neighbours) whose height is within
// tolerance of its height, set to height.
struct Filling {
    MapPoint at;
    int height = 0;     // 0..65535
    int tolerance = 0;  // 0..65535
};

// limit box: brushes, fill, paste and cut change the cells inside box alone;
// limit none: every cell.
struct Limiting {
    bool none = true;
    CellBox box;
    bool Allows(int x, int z) const { return none || box.Contains(x, z); }
    bool AllowsCell(std::size_t cell) const {
        return Allows(static_cast<int>(cell % kLevelSide), static_cast<int>(cell / kLevelSide));
    }
    friend bool operator==(const Limiting&, const Limiting&) = default;
};

// The clipboard given whole, as the history writes a clipboard that no copy
// in the script would give again (one from another level, say).
struct ClipboardSetting {
    std::shared_ptr<const Piece> piece;
};

// One line of a script. Brush strokes, placements, object changes, cuts,
// pastes and fills make steps of the history; selecting, choosing the
// symmetry and the limit, copying and setting the clipboard set what the
// operations after them act on.
using Command = std::variant<BrushStroke, Placement, ObjectChange, Selecting, SymmetryChoice, Copying, Pasting, Filling,
                             Limiting, ClipboardSetting>;

}  // namespace brevane
