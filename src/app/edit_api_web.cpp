// The editor's entry in a browser: the page's C API over src/edit. Every
// change the page makes to a level is one of these calls, so that what the
// page does is an engine operation, the same as a script line in `brevane-tool
// level edit`; nothing of an edit is worked out in the page's script.
//
// Text comes as UTF-8 bytes and their length, put in the module's memory by
// the page (a script can be longer than the stack ccall copies strings to).
// Text is returned in a block the page owns and frees (app/page_text.h). A
// problem is returned as text, success as null (0 to the page).
#include <emscripten.h>

#include <memory>
#include <new>
#include <string>
#include <variant>
#include <vector>

#include "app/edit_session.h"
#include "app/page_text.h"
#include "balance/analysis.h"
#include "data/palette.h"
#include "edit/editor.h"
#include "edit/piece_file.h"
#include "edit/script_reader.h"

namespace brevane {

namespace {

std::unique_ptr<Editor> editor;

const char* Problem(const std::string& text) { return PageText(text); }

// "LINE:COLUMN: what", as the tool names a script's fault (without a file).
const char* Fault(const ScriptFault& fault) {
    return Problem(std::to_string(fault.line) + ":" + std::to_string(fault.column) + ": " + fault.what);
}

// The palette the units are drawn in, read from the module's file system
// (the page put the data set's palette there) by the viewer's own loader:
// all black when it is missing or refused, as in the viewer.
void LoadUnitColours() {
    if (palette == nullptr) {
        palette = new Palette{};
        LoadPalette(kPalettePath, palette);
    }
    InitOwnerColours();
}

}  // namespace

Editor* EditSession() { return editor.get(); }

}  // namespace brevane

using brevane::editor;

extern "C" {

// Opens the level file image to edit, in place of any level before, and the
// surface the map is drawn on. Null, or why the image is no level.
EMSCRIPTEN_KEEPALIVE const char* brevane_edit_open(const std::uint8_t* bytes, std::size_t length) {
    std::string problem;
    try {
        brevane::LevelDocument document = brevane::LevelDocument::FromBytes(bytes, length, problem);
        if (document.Empty()) {
            return brevane::Problem(problem);
        }
        editor = std::make_unique<brevane::Editor>(std::move(document));
    } catch (const std::bad_alloc&) {
        return brevane::Problem("no memory to edit it");
    }
    brevane::LoadUnitColours();
    return nullptr;
}

// Runs script lines (one or many) as `level edit` does; null, or the first
// fault as "LINE:COLUMN: what". The lines before a fault stay done.
EMSCRIPTEN_KEEPALIVE const char* brevane_edit_run(const char* text, std::size_t length) {
    if (!editor) {
        return brevane::Problem("no level is open");
    }
    std::vector<brevane::ScriptLine> lines;
    brevane::ScriptFault fault;
    const std::string script = std::string(text, length);
    if (!brevane::ReadScript(script, lines, fault) || !brevane::RunScript(lines, *editor, fault)) {
        return brevane::Fault(fault);
    }
    return nullptr;
}

// Begins a stroke drawn with the mouse: line is one brush line of the
// script with the first dab ("raise 40 52 radius 0 strength 300"), which is
// made at once. Null, or why the line is no stroke.
EMSCRIPTEN_KEEPALIVE const char* brevane_edit_stroke_begin(const char* text, std::size_t length) {
    if (!editor) {
        return brevane::Problem("no level is open");
    }
    std::vector<brevane::ScriptLine> lines;
    brevane::ScriptFault fault;
    if (!brevane::ReadScript(std::string(text, length), lines, fault)) {
        return brevane::Fault(fault);
    }
    const auto* brush = lines.size() == 1 ? std::get_if<brevane::BrushStroke>(&lines[0].command) : nullptr;
    if (brush == nullptr || brush->whole_map) {
        return brevane::Problem("a stroke is one brush line with its first dab");
    }
    std::string problem;
    if (!editor->BeginStroke(*brush, problem)) {
        return brevane::Problem(problem);
    }
    for (const brevane::MapPoint& dab : brush->dabs) {
        editor->Dab(dab);
    }
    return nullptr;
}

// The next dab of the stroke, at cell (x, z); nothing outside the map.
EMSCRIPTEN_KEEPALIVE void brevane_edit_dab(int x, int z) {
    if (editor) {
        editor->Dab({x, z});
    }
}

// The stroke becomes one step of the history.
EMSCRIPTEN_KEEPALIVE void brevane_edit_stroke_end() {
    if (editor) {
        editor->EndStroke();
    }
}

// The stroke is taken back whole and makes no step.
EMSCRIPTEN_KEEPALIVE void brevane_edit_stroke_cancel() {
    if (editor) {
        editor->CancelStroke();
    }
}

EMSCRIPTEN_KEEPALIVE int brevane_edit_undo() { return editor && editor->Undo() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int brevane_edit_redo() { return editor && editor->Redo() ? 1 : 0; }
// Undoes or redoes until position steps are applied.
EMSCRIPTEN_KEEPALIVE int brevane_edit_jump(int position) {
    return editor && position >= 0 && editor->JumpTo(static_cast<std::size_t>(position)) ? 1 : 0;
}
// The steps kept, the number of them applied, and the name of step i.
EMSCRIPTEN_KEEPALIVE int brevane_edit_steps() { return editor ? static_cast<int>(editor->GetHistory().Size()) : 0; }
EMSCRIPTEN_KEEPALIVE int brevane_edit_position() {
    return editor ? static_cast<int>(editor->GetHistory().Position()) : 0;
}
EMSCRIPTEN_KEEPALIVE const char* brevane_edit_step_name(int i) {
    const bool known = editor && i >= 0 && static_cast<std::size_t>(i) < editor->GetHistory().Size();
    return brevane::PageText(known ? editor->GetHistory().At(static_cast<std::size_t>(i)).name : "");
}
// Steps that were forgotten to keep within the history's limits: what they
// did can no longer be undone.
EMSCRIPTEN_KEEPALIVE int brevane_edit_forgotten() {
    return editor ? static_cast<int>(editor->GetHistory().Forgotten()) : 0;
}

// The level file as edited, every byte the edits did not change as it was
// read; its length in *length.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* brevane_edit_bytes(std::size_t* length) {
    static std::vector<std::uint8_t> bytes;
    bytes = editor ? editor->Document().Bytes() : std::vector<std::uint8_t>{};
    *length = bytes.size();
    return bytes.data();
}

// The applied steps as the script that `brevane-tool level edit` replays, on
// the level the editing started from, to the same bytes.
EMSCRIPTEN_KEEPALIVE const char* brevane_edit_script() { return brevane::PageText(editor ? editor->Script() : ""); }

// What the last line run has to say besides (how much of a paste fell
// outside the map); empty when nothing.
EMSCRIPTEN_KEEPALIVE const char* brevane_edit_note() { return brevane::PageText(editor ? editor->Note() : ""); }

// The clipboard as a piece file (edit/piece_file.h), to save or to give to
// the module of another level; null, with *length 0, while it is empty.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* brevane_edit_clipboard(std::size_t* length) {
    static std::vector<std::uint8_t> bytes;
    const brevane::Piece* piece = editor ? editor->Clipboard() : nullptr;
    bytes = piece != nullptr ? brevane::EncodePiece(*piece) : std::vector<std::uint8_t>{};
    *length = bytes.size();
    return bytes.empty() ? nullptr : bytes.data();
}

// A piece file as the clipboard (say, what another level's module copied),
// or, with a name, as the piece `paste NAME at ...` pastes. Null, or why the
// bytes are no piece.
EMSCRIPTEN_KEEPALIVE const char* brevane_edit_piece(const char* name, std::size_t name_length,
                                                    const std::uint8_t* bytes, std::size_t length) {
    if (!editor) {
        return brevane::Problem("no level is open");
    }
    std::string problem;
    brevane::Piece piece = brevane::DecodePiece(bytes, length, problem);
    const bool taken = problem.empty() &&
                       (name_length == 0 ? editor->SetClipboard(std::move(piece), problem)
                                         : editor->AddPiece(std::string(name, name_length), std::move(piece), problem));
    return taken ? nullptr : brevane::Problem(problem);
}

// The balance analysis of the level as edited, in the lines `brevane-tool
// level analyse` prints: owners is a list as its --owners takes ("0,2"; empty
// for every owner with units), room the cost of the room round each start.
EMSCRIPTEN_KEEPALIVE const char* brevane_edit_analyse(const char* owners, std::size_t owners_length, int room) {
    std::string text;
    if (!editor || room < 1 || room > 512) {
        return brevane::PageText(text);
    }
    std::vector<int> playing;
    for (std::size_t at = 0; at < owners_length;) {
        std::size_t end = at;
        int owner = 0;
        while (end < owners_length && owners[end] >= '0' && owners[end] <= '9' && owner <= 255) {
            owner = owner * 10 + (owners[end++] - '0');
        }
        if (end == at || owner > 255 || (end < owners_length && owners[end] != ',')) {
            return brevane::PageText(text);  // no list: the page checks it before it asks
        }
        playing.push_back(owner);
        at = end + 1;
    }
    try {
        const brevane::LevelImage image = editor->Document().Image();
        const brevane::BalanceAnalysis analysis =
            brevane::AnalyseBalance(image, playing.empty() ? brevane::OwnersWithUnits(image) : playing, room);
        bool unfair = false;
        for (const std::string& line : brevane::BalanceLines(analysis, unfair)) {
            text += line + "\n";
        }
    } catch (const std::bad_alloc&) {
        text.clear();
    }
    return brevane::PageText(text);
}

}  // extern "C"
