// What the page needs to keep a level's edits and to save them: each step's
// own lines of the history's script, so that the page can keep a long
// history a step at a time, and the refusal of a level the viewer would not
// read, in the words the tool's write path uses.
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "app/edit_session.h"
#include "app/page_text.h"
#include "data/file_read.h"
#include "data/level_file.h"
#include "edit/editor.h"

extern "C" {

// The lines step i (0 the oldest kept) adds to the script after the steps
// before it, applied or not.
EMSCRIPTEN_KEEPALIVE const char* brevane_edit_step_lines(int i) {
    const brevane::Editor* editor = brevane::EditSession();
    return brevane::PageText(editor && i >= 0 ? editor->GetHistory().StepLines(static_cast<std::size_t>(i)) : "");
}

// Every step pushed since the level was opened, dropped and forgotten ones too.
EMSCRIPTEN_KEEPALIVE double brevane_edit_pushed() {
    const brevane::Editor* editor = brevane::EditSession();
    return editor ? static_cast<double>(editor->GetHistory().Pushed()) : 0;
}

// Why a level file of length bytes may not be saved, as the tool refuses to
// write it: larger than a data file may be, or shorter than the viewer reads
// as a level. Empty when it may.
EMSCRIPTEN_KEEPALIVE const char* brevane_level_save_refusal(double length) {
    std::string refusal;
    if (length > static_cast<double>(brevane::kDataFileMostBytes)) {
        refusal = "would be " + std::to_string(static_cast<std::uint64_t>(length)) + " bytes, more than the " +
                  std::to_string(brevane::kDataFileMostBytes) + " a data file may hold";
    } else if (length >= 0) {
        const std::string problem = brevane::LevelProblem(static_cast<std::size_t>(length));
        if (!problem.empty()) {
            refusal = "would be refused by the viewer: " + problem;
        }
    }
    return brevane::PageText(refusal);
}

}  // extern "C"
