// What the pointer does in the editor, a mouse, a pen or a finger alike
// (Pointer Events): a press, drag and release of a brush is one stroke (one
// step of the history), dab by dab as the pointer crosses cells; a click
// places; a click or a box selects, and a drag of a selected object moves
// the selection; the wheel zooms and the middle button (or the left one with
// Space held) pans. Two fingers pan and pinch to zoom; a second finger down
// drops what the first one began. A pen presses with the strength times its
// pressure as it touches down. Each edit goes to the engine as it happens.
//
// The map's holder keeps mouse events from the canvas (viewer_run.js), so
// the editor listens on the holder itself, which takes the pointer while a
// drag goes on, wherever the pointer goes.
"use strict";

import { coordinateAt } from "./map_view.js";

const HIT = 3; // an object's square reaches 3 pixels right and down of its coordinates times 3
const WHEEL_STEP = 80; // pixels of wheel travel to a zoom step: a mouse's notch is one, a touchpad's glide a few
const MOST_ZOOM = 8;

// The cells on the way from a to b, b included and a not: a fast drag that
// skips cells still dabs each one.
function cellsBetween(a, b) {
  const cells = [];
  const steps = Math.max(Math.abs(b.x - a.x), Math.abs(b.z - a.z));
  for (let i = 1; i <= steps; ++i) {
    cells.push({ x: Math.round(a.x + ((b.x - a.x) * i) / steps), z: Math.round(a.z + ((b.z - a.z) * i) / steps) });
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

// The "select box" of a box drawn from map pixel from to map pixel to: one
// smaller than an object's square selects what the click's pixel covers,
// else the objects whose coordinates lie in it.
export function boxLine(from, to) {
  const small = Math.abs(to.x - from.x) < HIT && Math.abs(to.y - from.y) < HIT;
  if (small) return hitLine(from);
  const a = coordinateAt(from);
  const b = coordinateAt(to);
  return "select box " + a.x + " " + a.z + " " + b.x + " " + b.z;
}

function apart(a, b) {
  return Math.hypot(a.x - b.x, a.y - b.y);
}

function middle(a, b) {
  return { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
}

export class Pointer {
  constructor(editor, holder) {
    this.editor = editor;
    this.holder = holder;
    this.gesture = null;
    this.fingers = new Map(); // pointerId -> view point, of each finger on the map
    this.wheelTravel = 0;
    holder.addEventListener("pointerdown", (event) => this.down(event), true);
    holder.addEventListener("pointermove", (event) => this.move(event), true);
    holder.addEventListener("pointerup", (event) => this.up(event), true);
    holder.addEventListener("pointercancel", (event) => this.lost(event), true);
    holder.addEventListener("pointerleave", () => {
      if (!this.gesture) this.editor.hover(null);
    });
    holder.addEventListener("wheel", (event) => this.wheel(event), { capture: true, passive: false });
  }

  get view() {
    return this.editor.view;
  }

  down(event) {
    const taken = performance.now();
    const editor = this.editor;
    if (!editor.active) return;
    const screen = this.view.screenPoint(event);
    if (!this.view.inside(screen)) return;
    // No text selection, no autoscroll, no mouse events after it; the map takes the keys.
    event.preventDefault();
    editor.canvas.focus({ preventScroll: true });
    if (event.pointerType === "touch") {
      this.fingers.set(event.pointerId, screen);
      if (this.fingers.size === 2) {
        this.pinch();
        return;
      }
      if (this.fingers.size > 2) return;
    }
    if (this.gesture) return;
    this.holder.setPointerCapture(event.pointerId);
    const id = event.pointerId;
    if (event.button === 1 || (event.button === 0 && editor.keys.spaceHeld)) {
      this.gesture = { kind: "pan", id, last: screen };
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
        line = editor.tools.brushLine(cell, event.ctrlKey, event.pointerType === "pen" ? event.pressure : null);
      } catch (error) {
        editor.say(error.message + ".");
        return;
      }
      const problem = editor.engine.strokeBegin(line);
      if (problem) {
        editor.say("The brush cannot work so: " + problem + ".");
        return;
      }
      editor.drawn(event.timeStamp, taken);
      this.gesture = { kind: "stroke", id, last: cell };
    } else if (tool.name === "place") {
      editor.attempt(() => editor.tools.placeLine(this.view.coordinateAt(point)));
    } else {
      const selected = new Set(editor.engine.selection().map((r) => r.record));
      const under = editor.engine.find(hitLine(point)).some((r) => selected.has(r.record));
      this.gesture = under
        ? { kind: "move", id, from: this.view.coordinateAt(point), by: { x: 0, z: 0 } }
        : { kind: "box", id, from: point, to: point };
    }
  }

  // Two fingers on the map: what the first began is dropped, and from now
  // on they move the view and zoom it by the change of their distance.
  pinch() {
    if (this.gesture && this.gesture.kind !== "pinch") {
      const dropped = this.cancel();
      if (dropped === "stroke") this.editor.say("Two fingers: the stroke is dropped, the view moves.");
    }
    const [a, b] = [...this.fingers.values()];
    const centre = middle(a, b);
    this.gesture = {
      kind: "pinch",
      ids: [...this.fingers.keys()],
      distance: Math.max(1, apart(a, b)),
      zoom: this.view.zoom,
      at: this.view.mapPoint(centre),
    };
    for (const id of this.gesture.ids) {
      if (this.holder.hasPointerCapture && !this.holder.hasPointerCapture(id)) {
        try {
          this.holder.setPointerCapture(id);
        } catch (error) {
          /* the finger is already up */
        }
      }
    }
  }

  move(event) {
    const taken = performance.now();
    const editor = this.editor;
    if (!editor.active) return;
    const screen = this.view.screenPoint(event);
    if (this.fingers.has(event.pointerId)) this.fingers.set(event.pointerId, screen);
    const g = this.gesture;
    if (g && g.kind === "pinch") {
      if (!g.ids.includes(event.pointerId)) return;
      const [a, b] = g.ids.map((id) => this.fingers.get(id));
      if (!a || !b) return;
      const centre = middle(a, b);
      const view = this.view;
      view.zoom = Math.min(MOST_ZOOM, Math.max(1, Math.round((g.zoom * apart(a, b)) / g.distance)));
      view.panX = g.at.x * view.zoom - centre.x;
      view.panY = g.at.y * view.zoom - centre.y;
      editor.viewChanged();
      return;
    }
    if (g && g.id !== event.pointerId) return;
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
    const finger = this.fingers.delete(event.pointerId);
    if (!g) return;
    if (g.kind === "pinch") {
      if (g.ids.includes(event.pointerId)) this.gesture = null;
      return;
    }
    if (g.id !== event.pointerId || (!finger && event.button !== 0 && event.button !== 1)) return;
    this.gesture = null;
    const editor = this.editor;
    if (g.kind === "stroke") {
      editor.engine.strokeEnd();
      editor.changed();
    } else if (g.kind === "box") {
      editor.overlay.show({ box: null });
      editor.apply(boxLine(g.from, g.to));
    } else if (g.kind === "move") {
      editor.overlay.show({ moveBy: null });
      if (g.by.x !== 0 || g.by.z !== 0) editor.apply("move by " + g.by.x + " " + g.by.z);
    }
  }

  // The browser took the pointer back (a touch it scrolls with, say): what it began is dropped.
  lost(event) {
    this.fingers.delete(event.pointerId);
    const g = this.gesture;
    if (!g) return;
    if (g.kind === "pinch" ? g.ids.includes(event.pointerId) : g.id === event.pointerId) {
      if (this.cancel() === "stroke") this.editor.say("The stroke was dropped: the browser took the pointer.");
    }
  }

  wheel(event) {
    if (!this.editor.active) return;
    event.preventDefault();
    const travel = event.deltaMode === 1 ? 40 * event.deltaY : event.deltaY; // lines or pixels
    if (Math.sign(travel) !== Math.sign(this.wheelTravel)) this.wheelTravel = 0;
    this.wheelTravel += travel;
    const steps = Math.trunc(this.wheelTravel / WHEEL_STEP);
    if (steps === 0) return;
    this.wheelTravel -= steps * WHEEL_STEP;
    if (this.view.zoomAt(this.view.screenPoint(event), -steps)) this.editor.viewChanged();
  }

  // Escape: a stroke is taken back whole, a box or a move is dropped. Gives
  // what was dropped ("stroke", "box" or "move"), or null.
  cancel() {
    const g = this.gesture;
    if (!g) return null;
    this.gesture = null;
    if (g.kind === "stroke") {
      this.editor.engine.strokeCancel();
      this.editor.drawn(null);
    }
    this.editor.overlay.show({ box: null, moveBy: null });
    return g.kind === "stroke" || g.kind === "box" || g.kind === "move" ? g.kind : null;
  }
}
