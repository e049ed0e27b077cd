// What the mouse does in the editor: a press, drag and release of a brush
// is one stroke (one step of the history), dab by dab as the pointer crosses
// cells; a click places; a click or a box selects, and a drag of a selected
// object moves the selection; the wheel zooms and the middle button (or the
// left one with Space held) pans. Each edit goes to the engine as it happens.
//
// The map's holder keeps mouse events from the canvas (viewer_run.js), so
// the editor listens on the holder itself, and on the window while a drag
// goes on, where the pointer may leave the map.
"use strict";

const HIT = 3;  // an object's square reaches 3 pixels right and down of its coordinates times 3
const WHEEL_STEP = 80;  // pixels of wheel travel to a zoom step: a mouse's notch is one, a touchpad's glide a few

// The cells on the way from a to b, b included and a not: a fast drag that
// skips cells still dabs each one.
function cellsBetween(a, b) {
  const cells = [];
  const steps = Math.max(Math.abs(b.x - a.x), Math.abs(b.z - a.z));
  for (let i = 1; i <= steps; ++i) {
    cells.push({ x: Math.round(a.x + (b.x - a.x) * i / steps), z: Math.round(a.z + (b.z - a.z) * i / steps) });
  }
  return cells;
}

// "select box" of the objects whose square covers map pixel point.
export function hitLine(point) {
  const px = Math.floor(point.x);
  const py = Math.floor(point.y);
  const from = (v) => Math.min(255, Math.max(0, Math.ceil((v - HIT) / 3)));
  const to = (v) => Math.min(255, Math.max(0, Math.floor(v / 3)));
  return "select box " + from(px) + " " + from(py) + " " + to(px) + " " + to(py);
}

export class Pointer {
  constructor(editor, holder) {
    this.editor = editor;
    this.gesture = null;
    this.wheelTravel = 0;
    holder.addEventListener("mousedown", (event) => this.down(event), true);
    holder.addEventListener("wheel", (event) => this.wheel(event), { capture: true, passive: false });
    holder.addEventListener("mouseleave", () => this.editor.hover(null));
    window.addEventListener("mousemove", (event) => this.move(event), true);
    window.addEventListener("mouseup", (event) => this.up(event), true);
  }

  get view() { return this.editor.view; }

  down(event) {
    const taken = performance.now();
    const editor = this.editor;
    if (!editor.active || this.gesture) return;
    const screen = this.view.screenPoint(event);
    if (!this.view.inside(screen)) return;
    if (event.button === 1 || (event.button === 0 && editor.keys.spaceHeld)) {
      event.preventDefault();  // no autoscroll
      editor.canvas.focus();
      this.gesture = { kind: "pan", last: screen };
      return;
    }
    if (event.button !== 0) return;
    const point = this.view.mapPoint(screen);
    const tool = editor.tools.current();
    if (tool.brush) {
      const cell = this.view.cellAt(point);
      if (event.shiftKey && (tool.name === "flatten" || tool.name === "set")) {
        editor.takeHeight(cell);
        return;
      }
      let line;
      try {
        line = editor.tools.brushLine(cell, event.ctrlKey);
      } catch (error) {
        editor.say(error.message);
        return;
      }
      const problem = editor.engine.strokeBegin(line);
      if (problem) {
        editor.say("The brush cannot work so: " + problem + ".");
        return;
      }
      editor.drawn(event.timeStamp, taken);
      this.gesture = { kind: "stroke", last: cell };
    } else if (tool.name === "place") {
      editor.apply(editor.tools.placeLine(this.view.coordinateAt(point)));
    } else {
      const selected = new Set(editor.engine.selection().map((r) => r.record));
      const under = editor.engine.find(hitLine(point)).some((r) => selected.has(r.record));
      this.gesture = under ? { kind: "move", from: this.view.coordinateAt(point), by: { x: 0, z: 0 } } :
        { kind: "box", from: point, to: point };
    }
  }

  move(event) {
    const taken = performance.now();
    const editor = this.editor;
    if (!editor.active) return;
    const screen = this.view.screenPoint(event);
    const g = this.gesture;
    const point = this.view.mapPoint(screen);
    if (g && g.kind === "stroke") {
      const cell = this.view.cellAt({ x: Math.min(767, Math.max(0, point.x)), y: Math.min(767, Math.max(0, point.y)) });
      if (cell.x !== g.last.x || cell.z !== g.last.z) {
        for (const c of cellsBetween(g.last, cell)) editor.engine.dab(c.x, c.z);
        g.last = cell;
        editor.drawn(event.timeStamp, taken);
      }
    } else if (g && g.kind === "pan") {
      this.view.panBy(screen.x - g.last.x, screen.y - g.last.y);
      g.last = screen;
      editor.viewChanged();
    } else if (g && g.kind === "box") {
      g.to = point;
      editor.overlay.show({ box: { from: g.from, to: g.to } });
    } else if (g && g.kind === "move") {
      const at = this.view.coordinateAt(point);
      g.by = { x: at.x - g.from.x, z: at.z - g.from.z };
      editor.overlay.show({ moveBy: g.by });
    }
    editor.hover(this.view.inside(screen) ? point : null);
  }

  up(event) {
    const g = this.gesture;
    if (!g || (event.button !== 0 && event.button !== 1)) return;
    this.gesture = null;
    const editor = this.editor;
    if (g.kind === "stroke") {
      editor.engine.strokeEnd();
      editor.changed();
    } else if (g.kind === "box") {
      editor.overlay.show({ box: null });
      const small = Math.abs(g.to.x - g.from.x) < HIT && Math.abs(g.to.y - g.from.y) < HIT;
      if (small) {
        editor.apply(hitLine(g.from));
      } else {
        const a = this.view.coordinateAt(g.from);
        const b = this.view.coordinateAt(g.to);
        editor.apply("select box " + a.x + " " + a.z + " " + b.x + " " + b.z);
      }
    } else if (g.kind === "move") {
      editor.overlay.show({ moveBy: null });
      if (g.by.x !== 0 || g.by.z !== 0) editor.apply("move by " + g.by.x + " " + g.by.z);
    }
  }

  wheel(event) {
    if (!this.editor.active) return;
    event.preventDefault();
    const travel = event.deltaMode === 1 ? 40 * event.deltaY : event.deltaY;  // lines or pixels
    if (Math.sign(travel) !== Math.sign(this.wheelTravel)) this.wheelTravel = 0;
    this.wheelTravel += travel;
    const steps = Math.trunc(this.wheelTravel / WHEEL_STEP);
    if (steps === 0) return;
    this.wheelTravel -= steps * WHEEL_STEP;
    if (this.view.zoomAt(this.view.screenPoint(event), -steps)) this.editor.viewChanged();
  }

  // Escape: a stroke is taken back whole, a box or a move is dropped. True when one was.
  cancel() {
    const g = this.gesture;
    if (!g) return false;
    this.gesture = null;
    if (g.kind === "stroke") {
      this.editor.engine.strokeCancel();
      this.editor.drawn(null);
    }
    this.editor.overlay.show({ box: null, moveBy: null });
    return g.kind !== "pan";
  }
}
