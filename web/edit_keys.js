// The editor's keys, heard only while the map has the focus (they reach the
// map's holder only then): each tool's letter, [ and ] for the radius,
// Ctrl+Z to undo, Ctrl+Shift+Z and Ctrl+Y to redo, Delete for the
// selection, Space held to pan, and Escape, which cancels a stroke or a
// selection and does nothing else here. Every other key, Tab above all, is
// left to the page.
"use strict";

export class Keys {
  constructor(editor, holder) {
    this.editor = editor;
    this.spaceHeld = false;
    holder.addEventListener("keydown", (event) => this.down(event), true);
    holder.addEventListener("keyup", (event) => {
      if (event.key === " ") this.spaceHeld = false;
    }, true);
    // A key let go elsewhere never reaches the map.
    window.addEventListener("blur", () => { this.spaceHeld = false; });
  }

  down(event) {
    const editor = this.editor;
    if (!editor.active || event.target !== editor.canvas) return;
    const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
    const command = event.ctrlKey || event.metaKey;
    let done = true;
    if (command && key === "z") {
      if (event.shiftKey) editor.redo(); else editor.undo();
    } else if (command && key === "y") {
      editor.redo();
    } else if (command || event.altKey) {
      done = false;
    } else if (key === "Escape") {
      editor.escape();
    } else if (key === "Delete" || key === "Backspace") {
      editor.deleteSelection();
    } else if (key === "[" || key === "]") {
      editor.tools.changeRadius(key === "[" ? -1 : 1);
    } else if (key === " ") {
      this.spaceHeld = true;
    } else if (editor.tools.byKey(key)) {
      editor.tools.choose(editor.tools.byKey(key).name);
    } else {
      done = false;
    }
    if (done) event.preventDefault();
  }
}
