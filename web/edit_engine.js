// The engine's editor, as the page calls it: one module for the level being
// edited, over the C API of src/app/edit_api_web.cpp and edit_view_web.cpp. Every
// change to the level is one of these calls, an operation of the engine
// (the same as a line of `brevane-tool level edit`'s script); the page only
// turns what a person does into those calls and lays out what they answer.
"use strict";

import { callText } from "./engine_text.js";
import { SIDE } from "./map_view.js";

const encoder = new TextEncoder();

// Tab-separated fields of each line; numbers where a field is one.
function rows(text) {
  return text
    .split("\n")
    .filter((line) => line !== "")
    .map((line) => line.split("\t"));
}

function record([number, kind, model, owner, x, z]) {
  return { record: +number, kind: +kind, model: +model, owner: +owner, x: +x, z: +z };
}

export class EditEngine {
  // module: a fresh module on the editor's own canvas; palette: the data
  // set's palette file (null when it has none), for the units' colours.
  constructor(module, palette) {
    this.module = module;
    const FS = module.FS;
    FS.mkdirTree("/data/data");
    if (palette) FS.writeFile("/data/data/pal0-c.dat", palette);
    FS.chdir("/data");
  }

  // A C function's answer: its text (engine_text.js) where it answers with text.
  call(name, returns, types, values) {
    if (returns === "string") return callText(this.module, name, types, values);
    return this.module.ccall(name, returns, types, values);
  }

  // Calls fn with a copy of bytes in the module's memory: (pointer, length).
  withBytes(bytes, fn) {
    const m = this.module;
    const at = m._malloc(Math.max(bytes.length, 1));
    try {
      m.HEAPU8.set(bytes, at);
      return fn(at, bytes.length);
    } finally {
      m._free(at);
    }
  }

  // name(pointer, length) on the UTF-8 bytes of text; its string answer.
  textCall(name, text) {
    return this.withBytes(encoder.encode(text), (at, length) =>
      this.call(name, "string", ["number", "number"], [at, length]),
    );
  }

  // The level file image to edit; null, or why it is no level.
  open(bytes) {
    return (
      this.withBytes(bytes, (at, length) =>
        this.call("brevane_edit_open", "string", ["number", "number"], [at, length]),
      ) || null
    );
  }

  // Script lines; null, or the first fault as "LINE:COLUMN: what".
  run(lines) {
    return this.textCall("brevane_edit_run", lines) || null;
  }

  strokeBegin(line) {
    return this.textCall("brevane_edit_stroke_begin", line) || null;
  }

  dab(x, z) {
    this.module._brevane_edit_dab(x, z);
  }
  strokeEnd() {
    this.module._brevane_edit_stroke_end();
  }
  strokeCancel() {
    this.module._brevane_edit_stroke_cancel();
  }
  undo() {
    return this.module._brevane_edit_undo() === 1;
  }
  redo() {
    return this.module._brevane_edit_redo() === 1;
  }
  jump(position) {
    return this.module._brevane_edit_jump(position) === 1;
  }
  steps() {
    return this.module._brevane_edit_steps();
  }
  position() {
    return this.module._brevane_edit_position();
  }
  forgotten() {
    return this.module._brevane_edit_forgotten();
  }
  stepName(i) {
    return this.call("brevane_edit_step_name", "string", ["number"], [i]);
  }
  script() {
    return this.call("brevane_edit_script", "string", [], []);
  }
  // The lines kept step i adds to the script after the steps before it, and
  // every step pushed so far: the page keeps the history a step at a time.
  stepLines(i) {
    return this.call("brevane_edit_step_lines", "string", ["number"], [i]);
  }
  pushed() {
    return this.module._brevane_edit_pushed();
  }
  // Why a level of length bytes may not be saved, as the tool refuses it; "" when it may.
  saveRefusal(length) {
    return this.call("brevane_level_save_refusal", "string", ["number"], [length]);
  }
  // The map of the level as it would be saved, on the module's canvas: the
  // engine's own drawing of it, pixel for pixel. After the first drawing
  // the engine draws again only what changed since the last (whole: all of
  // it), and only those boxes are put on the canvas.
  draw(whole = false) {
    const at = this.module._brevane_edit_draw(whole || !this.drawn ? 1 : 0);
    this.drawn = at !== 0;
    if (at !== 0) this.putBoxes(at);
  }

  putBoxes(at) {
    const m = this.module;
    // A view of the engine's pixels, made again only when its memory moved.
    if (!this.image || this.image.data.buffer !== m.HEAPU8.buffer || this.imageAt !== at) {
      this.image = new ImageData(new Uint8ClampedArray(m.HEAPU8.buffer, at, SIDE * SIDE * 4), SIDE, SIDE);
      this.imageAt = at;
    }
    const boxes = m._brevane_edit_drawn_boxes() >> 2;
    const context = m.canvas.getContext("2d");
    for (let b = 0; b < m.HEAP32[boxes]; ++b) {
      const [x, y, width, height] = m.HEAP32.subarray(boxes + 1 + 4 * b, boxes + 5 + 4 * b);
      context.putImageData(this.image, 0, 0, x, y, width, height);
    }
  }

  // The level file as it would be saved: a copy of its bytes.
  bytes() {
    const m = this.module;
    const lengthAt = m._malloc(4);
    try {
      const at = m._brevane_edit_bytes(lengthAt);
      const length = m.HEAPU32[lengthAt >> 2];
      return m.HEAPU8.slice(at, at + length);
    } finally {
      m._free(lengthAt);
    }
  }

  // What `level check` finds: { x, z, owner, text }, x and z -1 for an owner's finding.
  check() {
    return rows(this.call("brevane_edit_check", "string", [], [])).map(([x, z, owner, ...text]) => ({
      x: +x,
      z: +z,
      owner: +owner,
      text: text.join("\t"),
    }));
  }

  // `level diff` of the file image given against the level as edited:
  // { lines } or { refused: why }.
  diff(bytes) {
    const text = this.withBytes(bytes, (at, length) =>
      this.call("brevane_edit_diff", "string", ["number", "number"], [at, length]),
    );
    if (text.startsWith("refused\t")) return { refused: text.substring(8).trimEnd() };
    return { lines: text.split("\n").filter((line) => line !== "") };
  }

  // The marks of the last diff, one byte per pixel of the 768 x 768 map.
  marks(after) {
    const at = this.module._brevane_edit_diff_marks(after ? 1 : 0);
    return this.module.HEAPU8.slice(at, at + 768 * 768);
  }

  markColour(mark) {
    return this.call("brevane_edit_mark_colour", "string", ["number"], [mark]).split("\t").map(Number);
  }

  height(x, z) {
    return this.module._brevane_edit_height(x, z);
  }

  // The records a "select ..." line would choose now, without choosing them.
  find(line) {
    return rows(this.textCall("brevane_edit_find", line)).map(record);
  }

  selection() {
    return rows(this.call("brevane_edit_selection", "string", [], [])).map(record);
  }

  // Owners 0 to 3 and every other owner: { units, buildings } each.
  counts() {
    return rows(this.call("brevane_edit_counts", "string", [], [])).map(([units, buildings]) => ({
      units: +units,
      buildings: +buildings,
    }));
  }

  ownerColours() {
    return rows(this.call("brevane_edit_owner_colours", "string", [], [])).map((rgb) => rgb.map(Number));
  }

  // Where the symmetry in force repeats a point: cells (highest 127) or coordinates (255).
  copies(x, z, highest) {
    return rows(this.call("brevane_edit_copies", "string", ["number", "number", "number"], [x, z, highest])).map(
      ([cx, cz]) => ({ x: +cx, z: +cz }),
    );
  }

  // The heights view of the level as it would be saved, put on canvas whole
  // (brevane_edit_draw_heights): never the map's canvas.
  drawHeights(canvas) {
    const m = this.module;
    const at = m._brevane_edit_draw_heights();
    if (at === 0) return;
    const pixels = new Uint8ClampedArray(m.HEAPU8.buffer, at, SIDE * SIDE * 4);
    canvas.getContext("2d").putImageData(new ImageData(pixels, SIDE, SIDE), 0, 0);
  }

  // The 128 x 128 heights as edited, cell x + 128 z: a copy.
  heights() {
    const m = this.module;
    const at = m._brevane_edit_heights();
    return at === 0 ? new Uint16Array(128 * 128) : m.HEAPU16.slice(at >> 1, (at >> 1) + 128 * 128);
  }
}
