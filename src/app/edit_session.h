#pragma once

namespace brevane {

class Editor;

// The level the page is editing, opened by brevane_edit_open; null before.
// One module edits one level: the page makes a module per level it edits.
Editor* EditSession();

}  // namespace brevane
