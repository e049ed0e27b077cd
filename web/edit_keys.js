// The editor's keys, heard only while the map has the focus (they reach the
// map's holder only then): each tool's letter, [ and ] for the radius,
// Ctrl+Z to undo, Ctrl+Shift+Z and Ctrl+Y to redo, Ctrl+A to select every
// object, Delete for the selection, T for the heights view, C for the
// contour lines, + and - to zoom, the arrows to move the view, Space held to
// pan, ? for the list of keys, and Escape, which drops a stroke or a
// selection and does nothing else here. Every other key, Tab above all, is
// left to the page.
//
// KEYS is the one list of them: the key list (?) shows it, and each
// control's tooltip names its key from it.
"use strict";

// [the keys as shown, what they do, the control they belong to (or null)].
export const KEYS = [
  ["R", "Raise: the brush lifts the ground", "tool-raise"],
  ["L", "Lower: the brush sinks it", "tool-lower"],
  ["F", "Flatten: towards the height under Height, or the first cell's", "tool-flatten"],
  ["S", "Smooth: towards the neighbours' mean, the strength a percentage", "tool-smooth"],
  ["N", "Noise: roughens the ground", "tool-noise"],
  ["H", "Set: the height under Height", "tool-set"],
  ["P", "Place a unit or a building", "tool-place"],
  ["V", "Select: a click, or a box dragged; a drag of a selected object moves the selection", "tool-select"],
  ["[ and ]", "A smaller or a larger radius", "brush-radius"],
  ["Ctrl (held)", "Raise lowers and lower raises", null],
  ["Shift+click", "Takes the cell's height for flatten and set", "brush-height"],
  ["Ctrl+Z", "Undo", "undo"],
  ["Ctrl+Shift+Z or Ctrl+Y", "Redo", "redo"],
  ["Ctrl+A", "Select every object", null],
  ["Delete", "Delete the selection", null],
  ["Escape", "Drop the stroke, box or move under way, else the selection; closes this list", null],
  ["T", "The heights view, or the map again", "view-heights"],
  ["C", "Contour lines on or off", "contours"],
  ["+ and -", "Zoom in and out (the wheel too, from 1 to 8 times)", null],
  ["Arrows", "Move the view when zoomed (Space held with a drag, or the middle button, too)", null],
  ["Two fingers", "Pan and pinch to zoom, on a touch screen", null],
  ["?", "This list", "show-keys"],
];

const element = (id) => document.getElementById(id);

// Each control's tooltip: what it does and its key; and the key list's rows.
export function labelKeys() {
  for (const [keys, what, id] of KEYS) {
    if (!id) continue;
    element(id).title = what + " (" + keys + ")";
    if (keys.length === 1) element(id).setAttribute("aria-keyshortcuts", keys);
  }
  element("key-rows").replaceChildren(
    ...KEYS.map(([keys, what]) => {
      const row = document.createElement("tr");
      const key = document.createElement("td");
      const kbd = document.createElement("kbd");
      kbd.textContent = keys;
      key.append(kbd);
      const text = document.createElement("td");
      text.textContent = what;
      row.append(key, text);
      return row;
    }),
  );
}

const PAN_STEP = 96; // view pixels an arrow moves the view

export class Keys {
  constructor(editor, holder) {
    this.editor = editor;
    this.spaceHeld = false;
    holder.addEventListener("keydown", (event) => this.down(event), true);
    holder.addEventListener(
      "keyup",
      (event) => {
        if (event.key === " ") this.spaceHeld = false;
      },
      true,
    );
    // A key let go elsewhere never reaches the map.
    window.addEventListener("blur", () => {
      this.spaceHeld = false;
    });
    labelKeys();
  }

  down(event) {
    const editor = this.editor;
    if (!editor.active || event.target !== editor.canvas) return;
    const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
    const command = event.ctrlKey || event.metaKey;
    const arrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    let done = true;
    if (command && key === "z") {
      if (event.shiftKey) editor.redo();
      else editor.undo();
    } else if (command && key === "y") {
      editor.redo();
    } else if (command && key === "a") {
      editor.selectAll();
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
    } else if (key === "?") {
      editor.showKeys();
    } else if (key === "t") {
      editor.toggleHeights();
    } else if (key === "c") {
      editor.toggleContours();
    } else if (key === "+" || key === "=" || key === "-") {
      editor.zoomBy(key === "-" ? -1 : 1);
    } else if (arrows[key]) {
      editor.panBy(-arrows[key][0] * PAN_STEP, -arrows[key][1] * PAN_STEP);
    } else if (editor.tools.byKey(key)) {
      editor.tools.choose(editor.tools.byKey(key).name);
    } else {
      done = false;
    }
    if (done) event.preventDefault();
  }
}
