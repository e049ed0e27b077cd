// The map of the level being edited, as the page shows it: the engine's own
// drawing of the level as it would be saved, the same as `brevane-tool render
// --level`. A dab changes a few cells, so after the first drawing only what
// changed since the last one is drawn again: the cells whose heights differ,
// and the cells under the old and the new square of every record that
// differs, through DrawMapCells, which keeps the frame's drawing order. The
// page then puts those boxes of the picture on its canvas alone.
#include <emscripten.h>

#include <array>
#include <memory>
#include <new>
#include <vector>

#include "app/edit_session.h"
#include "display/rgb_picture.h"
#include "edit/diff_marks.h"
#include "edit/editor.h"
#include "render/frame.h"
#include "render/map_cells.h"
#include "world/landscape.h"
#include "world/level.h"

namespace brevane {

namespace {

// What the canvas shows: the level it was drawn from, its picture, and the
// heights and records that picture is of.
struct ShownMap {
    const Editor* editor = nullptr;
    std::unique_ptr<Level> level;
    std::unique_ptr<RgbPicture> picture;
    std::array<std::uint16_t, kLevelCells> heights{};
    std::vector<LevelRecord> records;
    std::vector<std::uint8_t> pixels;  // r, g, b, 255 a pixel
    std::vector<int> boxes;            // a count, then x, y, width and height of each box drawn again
};

ShownMap shown;

std::unique_ptr<Level> LevelOf(const Editor& editor) {
    const std::vector<std::uint8_t> bytes = editor.Document().Bytes();
    auto level = std::make_unique<Level>("");  // the empty path names no file: the level comes from the bytes alone
    level->Parse(bytes.data(), bytes.size());
    return level;
}

// The picture's pixels from (x, y), width x height of them, into pixels.
void CopyBox(const RgbPicture& picture, int x, int y, int width, int height, std::vector<std::uint8_t>& pixels) {
    const std::vector<std::uint8_t>& rgb = picture.Bytes();
    for (int row = y; row < y + height; ++row) {
        std::size_t from =
            (static_cast<std::size_t>(row) * static_cast<std::size_t>(picture.Width()) + static_cast<std::size_t>(x)) *
            3;
        std::size_t to = from / 3 * 4;
        for (int column = 0; column < width; ++column, from += 3, to += 4) {
            pixels[to] = rgb[from];
            pixels[to + 1] = rgb[from + 1];
            pixels[to + 2] = rgb[from + 2];
            pixels[to + 3] = 255;
        }
    }
}

void AddBox(int x, int y, int width, int height) {
    shown.boxes.insert(shown.boxes.end(), {x, y, width, height});
    ++shown.boxes[0];
}

void Remember(const Editor& editor) {
    shown.heights = editor.Document().Heights();
    shown.records.resize(kLevelRecordCount);
    for (std::size_t k = 0; k < kLevelRecordCount; ++k) {
        shown.records[k] = editor.Document().Record(k);
    }
}

void DrawWhole(const Editor& editor) {
    const int side = MapPictureSide();
    shown.editor = nullptr;  // until it is done
    shown.level = LevelOf(editor);
    shown.picture = std::make_unique<RgbPicture>(side, side);
    DrawMap(shown.level->landscape.get(), *shown.picture);
    shown.pixels.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4);
    CopyBox(*shown.picture, 0, 0, side, side, shown.pixels);
    Remember(editor);
    shown.boxes = {0};
    AddBox(0, 0, side, side);
    shown.editor = &editor;
}

// What differs from the picture, marked; false when nothing does. The
// level's heights are brought up to date, and the level made again where
// records changed.
bool MarkChanges(const Editor& editor, CellMarks& marks) {
    const LevelDocument& document = editor.Document();
    bool records_changed = false;
    for (std::size_t k = 0; k < kLevelRecordCount; ++k) {
        const LevelRecord& now = document.Record(k);
        const LevelRecord& before = shown.records[k];
        if (!(now == before)) {
            marks.MarkObjectAt(before.x, before.z);
            marks.MarkObjectAt(now.x, now.z);
            records_changed = true;
        }
    }
    bool changed = records_changed;
    Landscape& ground = *shown.level->landscape;
    for (int z = 0; z < kLevelSide; ++z) {
        for (int x = 0; x < kLevelSide; ++x) {
            const std::size_t cell = static_cast<std::size_t>(x + kLevelSide * z);
            if (document.Heights()[cell] != shown.heights[cell]) {
                marks.Mark(x, z);
                ground.SetHeight(x, z, document.Heights()[cell]);
                changed = true;
            }
        }
    }
    if (records_changed) {
        shown.level = LevelOf(editor);
    }
    return changed;
}

// The marked cells as boxes, a run of marked cells in a row of cells each,
// a run the same as the one below it in one box with it.
void BoxesOf(const CellMarks& marks) {
    constexpr int kCell = 6;
    struct Run {
        int first;
        int last;
        int top;
        int rows;
    };
    std::vector<Run> open;
    std::vector<Run> next;
    const auto close = [](const Run& run) {
        AddBox(kCell * run.first, kCell * run.top, kCell * (run.last - run.first + 1), kCell * run.rows);
    };
    for (int z = 0; z <= marks.side; ++z) {
        next.clear();
        for (int x = 0; z < marks.side && x < marks.side; ++x) {
            if (!marks.Marked(x, z)) {
                continue;
            }
            int last = x;
            while (last + 1 < marks.side && marks.Marked(last + 1, z)) {
                ++last;
            }
            next.push_back({x, last, z, 1});
            x = last;
        }
        for (const Run& run : open) {
            bool goes_on = false;
            for (Run& below : next) {
                if (below.first == run.first && below.last == run.last) {
                    below.top = run.top;
                    below.rows = run.rows + 1;
                    goes_on = true;
                }
            }
            if (!goes_on) {
                close(run);
            }
        }
        open.swap(next);
    }
}

void DrawChanges(const Editor& editor) {
    CellMarks marks(kLevelSide);
    shown.boxes = {0};
    if (shown.level->landscape == nullptr) {
        DrawWhole(editor);
        return;
    }
    if (!MarkChanges(editor, marks)) {
        return;
    }
    DrawMapCells(shown.level->landscape.get(), marks, *shown.picture);
    Remember(editor);
    BoxesOf(marks);
    for (int b = 0; b < shown.boxes[0]; ++b) {
        const int* box = shown.boxes.data() + 1 + 4 * b;
        CopyBox(*shown.picture, box[0], box[1], box[2], box[3], shown.pixels);
    }
}

}  // namespace

}  // namespace brevane

using brevane::EditSession;

extern "C" {

// Draws the map of the level as it would be saved, as `brevane-tool render
// --level` draws it: its bytes parsed into a Level and drawn by DrawMap into
// a picture of its own, then, at each call after the first, only what
// changed since the call before (whole: everything again). Gives the pixels
// as r, g, b, 255 bytes, row by row (valid until the next call); null when no
// level is open or no memory is left. brevane_edit_drawn_boxes tells which
// parts of them this call drew.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* brevane_edit_draw(int whole) {
    if (EditSession() == nullptr) {
        return nullptr;
    }
    try {
        if (whole != 0 || brevane::shown.editor != EditSession()) {
            brevane::DrawWhole(*EditSession());
        } else {
            brevane::DrawChanges(*EditSession());
        }
    } catch (const std::bad_alloc&) {
        brevane::shown = {};
        return nullptr;
    }
    return brevane::shown.pixels.data();
}

// The boxes of the map the last brevane_edit_draw drew: their count, then
// x, y, width and height of each, in pixels.
EMSCRIPTEN_KEEPALIVE const int* brevane_edit_drawn_boxes() { return brevane::shown.boxes.data(); }

}  // extern "C"
