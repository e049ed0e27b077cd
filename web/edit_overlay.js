// Everything the editor shows over the map that is not the map: the brush
// ring, where a placement would go, the grid, the contour lines, the
// buildings (which the map does not draw), the selection, a box being drawn,
// the marks of a comparison and the place a check names.
// It is drawn on #overlay, a canvas of its own above #canvas, at the screen's
// resolution, so that the map's pixels stay exactly the level's. Everything
// is laid out in view pixels (768 a side), scaled to the view's size on screen.
"use strict";

import { SIDE } from "./map_view.js";

const CELL = 6;
const COORDINATE = 3;
const LEVEL_SIDE = 128;

// Frames of the selection in a colour no owner is drawn in: the first of
// these far enough from all of them (the owners' colours come from the
// data set's palette, so none can be fixed).
const SELECTION_COLOURS = [
  [128, 255, 0],
  [255, 0, 255],
  [0, 255, 255],
  [255, 255, 255],
  [255, 128, 0],
  [0, 0, 0],
];

export function selectionColour(ownerColours) {
  const distance = (a, b) => Math.max(...a.map((v, i) => Math.abs(v - b[i])));
  let best = SELECTION_COLOURS[0];
  let bestApart = -1;
  for (const colour of SELECTION_COLOURS) {
    const apart = Math.min(...ownerColours.map((owner) => distance(colour, owner)));
    if (apart >= 96) return colour;
    if (apart > bestApart) [best, bestApart] = [colour, apart];
  }
  return best;
}

// The contour lines of heights (128 x 128, x fastest) at interval: a line
// along each cell edge between two cells of different bands (height /
// interval, rounded down), as [x0, y0, x1, y1] in map pixels.
export function contourEdges(heights, interval) {
  const edges = [];
  const band = (i) => Math.floor(heights[i] / interval);
  for (let z = 0; z < LEVEL_SIDE; ++z) {
    for (let x = 0; x < LEVEL_SIDE; ++x) {
      const here = band(x + LEVEL_SIDE * z);
      if (x + 1 < LEVEL_SIDE && band(x + 1 + LEVEL_SIDE * z) !== here) {
        edges.push([CELL * (x + 1), CELL * z, CELL * (x + 1), CELL * (z + 1)]);
      }
      if (z + 1 < LEVEL_SIDE && band(x + LEVEL_SIDE * (z + 1)) !== here) {
        edges.push([CELL * x, CELL * (z + 1), CELL * (x + 1), CELL * (z + 1)]);
      }
    }
  }
  return edges;
}

export class Overlay {
  constructor(canvas, view) {
    this.canvas = canvas;
    this.view = view;
    this.scene = {};
    this.marks = null; // a 768 x 768 canvas of the comparison's marks
    this.contours = null; // the contour lines' edges, or none
    this.selectionColour = SELECTION_COLOURS[0];
    this.pending = false;
  }

  // The contour lines to draw (contourEdges), or none.
  showContours(edges) {
    this.contours = edges;
    this.schedule();
  }

  // What to draw, in part: { ring, placing, buildings, colours, selection, moveBy, box, flash }.
  show(parts) {
    Object.assign(this.scene, parts);
    this.schedule();
  }

  // The marks of a comparison (one byte a map pixel) in their colours, or none.
  showMarks(marks, colours) {
    if (!marks) {
      this.marks = null;
    } else {
      const picture = new ImageData(SIDE, SIDE);
      const data = new Uint32Array(picture.data.buffer);
      const opaque = colours.map(([r, g, b]) => ((255 << 24) | (b << 16) | (g << 8) | r) >>> 0);
      for (let i = 0; i < marks.length; ++i) if (marks[i] !== 0) data[i] = opaque[marks[i]];
      this.marks = document.createElement("canvas");
      this.marks.width = SIDE;
      this.marks.height = SIDE;
      this.marks.getContext("2d").putImageData(picture, 0, 0);
    }
    this.schedule();
  }

  // Drawn once per display frame at most, however many events asked.
  schedule() {
    if (this.pending) return;
    this.pending = true;
    requestAnimationFrame(() => {
      this.pending = false;
      this.draw();
    });
  }

  draw() {
    // As many canvas pixels as the view has device pixels on screen.
    const ratio = (window.devicePixelRatio || 1) * this.view.shown();
    const size = Math.max(1, Math.round(SIDE * ratio));
    if (this.canvas.width !== size) {
      this.canvas.width = size;
      this.canvas.height = size;
    }
    const g = this.canvas.getContext("2d");
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.clearRect(0, 0, size, size);
    g.setTransform(size / SIDE, 0, 0, size / SIDE, 0, 0);
    const { zoom, panX, panY } = this.view;
    if (this.marks) {
      g.imageSmoothingEnabled = false;
      g.drawImage(this.marks, -panX, -panY, SIDE * zoom, SIDE * zoom);
    }
    if (zoom >= 2) this.grid(g);
    if (this.contours) this.contourLines(g, size / SIDE);
    const s = this.scene;
    for (const b of s.buildings || []) this.building(g, b, s.colours);
    const frame = "rgb(" + this.selectionColour.join(", ") + ")";
    for (const r of s.selection || []) this.frame(g, r.x, r.z, frame, true);
    if (s.moveBy) {
      for (const r of s.selection || []) this.frame(g, r.x + s.moveBy.x, r.z + s.moveBy.z, "#ffffff");
    }
    if (s.box) this.box(g, s.box);
    if (s.ring) for (const centre of s.ring.centres) this.ring(g, centre, s.ring.radius);
    if (s.placing) for (const at of s.placing.copies) this.placing(g, at, s.placing.colour);
    if (s.flash) this.flash(g, s.flash);
  }

  // Each line one device pixel wide, on the pixels just left of (or above)
  // the cell edge, dark on the map's ground and the heights view's alike.
  contourLines(g, ratio) {
    const { zoom, panX, panY } = this.view;
    const on = (v) => (Math.round(v * ratio) - 0.5) / ratio;
    const path = new Path2D();
    for (const [x0, y0, x1, y1] of this.contours) {
      const a = { x: x0 * zoom - panX, y: y0 * zoom - panY };
      const b = { x: x1 * zoom - panX, y: y1 * zoom - panY };
      if (b.x < 0 || b.y < 0 || a.x > SIDE || a.y > SIDE) continue;
      if (x0 === x1) {
        path.moveTo(on(a.x), a.y);
        path.lineTo(on(a.x), b.y);
      } else {
        path.moveTo(a.x, on(a.y));
        path.lineTo(b.x, on(a.y));
      }
    }
    g.lineWidth = 1 / ratio;
    g.strokeStyle = "rgba(0, 0, 0, 0.8)";
    g.stroke(path);
  }

  // Screen rectangle of map pixels (x, y, w, h).
  rect(x, y, w, h) {
    const p = this.view.toScreen(x, y);
    return [p.x, p.y, w * this.view.zoom, h * this.view.zoom];
  }

  grid(g) {
    const { zoom, panX, panY } = this.view;
    const step = CELL * zoom;
    g.beginPath();
    for (let x = step - (panX % step); x < SIDE; x += step) {
      g.moveTo(Math.round(x) + 0.5, 0);
      g.lineTo(Math.round(x) + 0.5, SIDE);
    }
    for (let y = step - (panY % step); y < SIDE; y += step) {
      g.moveTo(0, Math.round(y) + 0.5);
      g.lineTo(SIDE, Math.round(y) + 0.5);
    }
    g.strokeStyle = "rgba(0, 0, 0, 0.25)";
    g.lineWidth = 1;
    g.stroke();
  }

  // A building where the map shows nothing: its owner's colour in a white frame.
  building(g, b, colours) {
    const [x, y, w, h] = this.rect(COORDINATE * b.x, COORDINATE * b.z, COORDINATE + 1, COORDINATE + 1);
    const colour = (colours || [])[Math.min(b.owner, 4)] || [0, 0, 0];
    g.fillStyle = "rgb(" + colour.join(", ") + ")";
    g.fillRect(x, y, w, h);
    g.strokeStyle = "#ffffff";
    g.lineWidth = 1;
    g.strokeRect(x - 0.5, y - 0.5, w + 1, h + 1);
  }

  // A frame two pixels out round an object's 4 x 4 square.
  // edged: in black round that too, to show on any ground, the heights view's greens among it.
  frame(g, cx, cz, colour, edged = false) {
    const [x, y, w, h] = this.rect(COORDINATE * cx, COORDINATE * cz, COORDINATE + 1, COORDINATE + 1);
    g.strokeStyle = colour;
    g.lineWidth = 1;
    g.strokeRect(x - 2.5, y - 2.5, w + 4, h + 4);
    if (!edged) return;
    g.strokeStyle = "#000000";
    g.strokeRect(x - 3.5, y - 3.5, w + 6, h + 6);
  }

  box(g, { from, to }) {
    const x0 = Math.min(from.x, to.x);
    const y0 = Math.min(from.y, to.y);
    const [x, y, w, h] = this.rect(x0, y0, Math.abs(to.x - from.x), Math.abs(to.y - from.y));
    g.setLineDash([4, 3]);
    g.strokeStyle = "#ffffff";
    g.strokeRect(x + 0.5, y + 0.5, w, h);
    g.setLineDash([]);
  }

  // The brush's reach round a cell: cells within the radius of its centre.
  ring(g, cell, radius) {
    const centre = this.view.toScreen(CELL * cell.x + CELL / 2, CELL * cell.z + CELL / 2);
    const reach = (radius + 0.5) * CELL * this.view.zoom;
    for (const [colour, width] of [
      ["rgba(0, 0, 0, 0.7)", 3],
      ["#ffffff", 1],
    ]) {
      g.beginPath();
      g.arc(centre.x, centre.y, reach, 0, 2 * Math.PI);
      g.strokeStyle = colour;
      g.lineWidth = width;
      g.stroke();
    }
  }

  // Where a placement would put an object: its 4 x 4 square framed in its
  // owner's colour, and in black round that, to show on any ground.
  placing(g, at, colour) {
    const [x, y, w, h] = this.rect(COORDINATE * at.x, COORDINATE * at.z, COORDINATE + 1, COORDINATE + 1);
    g.lineWidth = 1;
    g.strokeStyle = "rgb(" + colour.join(", ") + ")";
    g.strokeRect(x - 1.5, y - 1.5, w + 2, h + 2);
    g.strokeStyle = "#000000";
    g.strokeRect(x - 2.5, y - 2.5, w + 4, h + 4);
  }

  // The place a check names, at object coordinates.
  flash(g, at) {
    const centre = this.view.toScreen(COORDINATE * at.x + 2, COORDINATE * at.z + 2);
    g.beginPath();
    g.arc(centre.x, centre.y, 12, 0, 2 * Math.PI);
    g.strokeStyle = "#ff8c00";
    g.lineWidth = 3;
    g.stroke();
  }
}
