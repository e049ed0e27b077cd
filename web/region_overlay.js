// What the pieces show over the map: the box of cells, the limit (the map
// outside it dimmed, its edge in orange), a paste's preview where the
// pointer is (the piece's cells framed, its first cell marked, its objects
// in their owners' colours, and the cells of the symmetry's copies), and the balance analysis as `level analyse -o`
// draws it. Drawn by the overlay (edit_overlay.js) in view pixels.
"use strict";

import { SIDE } from "./map_view.js";

const CELL = 6;
const COORDINATE = 3;

// The analysis's picture (r, g, b, a per map pixel) as a canvas to draw; null for none.
export function analysisCanvas(pixels) {
  if (!pixels) return null;
  const canvas = document.createElement("canvas");
  canvas.width = SIDE;
  canvas.height = SIDE;
  canvas
    .getContext("2d")
    .putImageData(
      new ImageData(new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, SIDE * SIDE * 4), SIDE, SIDE),
      0,
      0,
    );
  return canvas;
}

function cellsRect(overlay, box) {
  return overlay.rect(CELL * box.x0, CELL * box.z0, CELL * (box.x1 - box.x0 + 1), CELL * (box.z1 - box.z0 + 1));
}

// scene: { cells (the box of cells), limit (a box), preview: { at, shape, copies (boxes), colours } }.
export function drawRegions(overlay, g, scene) {
  if (scene.limit) {
    const [x, y, w, h] = cellsRect(overlay, scene.limit);
    g.fillStyle = "rgba(0, 0, 0, 0.35)";
    g.beginPath();
    g.rect(0, 0, SIDE, SIDE);
    g.rect(x + w, y, -w, h); // the other way round: a hole in the shade
    g.fill();
    g.strokeStyle = "#ff8c00";
    g.lineWidth = 2;
    g.strokeRect(x - 1, y - 1, w + 2, h + 2);
  }
  if (scene.cells) {
    const [x, y, w, h] = cellsRect(overlay, scene.cells);
    g.lineWidth = 1;
    g.setLineDash([4, 3]);
    g.strokeStyle = "#000000";
    g.strokeRect(x - 0.5, y - 0.5, w + 1, h + 1);
    g.lineDashOffset = 3.5;
    g.strokeStyle = "#ffffff";
    g.strokeRect(x - 0.5, y - 0.5, w + 1, h + 1);
    g.lineDashOffset = 0;
    g.setLineDash([]);
  }
  const p = scene.preview;
  if (p && p.at) {
    const box = { x0: p.at.x, z0: p.at.z, x1: p.at.x + p.shape.width - 1, z1: p.at.z + p.shape.height - 1 };
    const [x, y, w, h] = cellsRect(overlay, box);
    g.fillStyle = "rgba(255, 255, 255, 0.25)";
    g.fillRect(x, y, w, h);
    // The piece's own first cell, to show which way it is turned.
    const [cx, cy, cw, ch] = overlay.rect(
      CELL * (p.at.x + p.shape.corner.x),
      CELL * (p.at.z + p.shape.corner.z),
      CELL,
      CELL,
    );
    g.fillStyle = "rgba(255, 140, 0, 0.8)";
    g.fillRect(cx, cy, cw, ch);
    for (const o of p.shape.objects) {
      const [ox, oy, ow, oh] = overlay.rect(
        COORDINATE * (2 * p.at.x + o.x),
        COORDINATE * (2 * p.at.z + o.z),
        COORDINATE + 1,
        COORDINATE + 1,
      );
      g.fillStyle = "rgb(" + ((p.colours || [])[Math.min(o.owner, 4)] || [255, 255, 255]).join(", ") + ")";
      g.fillRect(ox, oy, ow, oh);
    }
    g.lineWidth = 1;
    g.strokeStyle = "#000000";
    g.strokeRect(x - 1.5, y - 1.5, w + 3, h + 3);
    g.strokeStyle = "#ffffff";
    g.strokeRect(x - 0.5, y - 0.5, w + 1, h + 1);
    // The symmetry's copies: their cells alone, in a dashed frame.
    for (const copy of p.copies || []) {
      const [sx, sy, sw, sh] = cellsRect(overlay, copy);
      g.fillStyle = "rgba(255, 255, 255, 0.25)";
      g.fillRect(sx, sy, sw, sh);
      g.setLineDash([4, 3]);
      g.strokeRect(sx - 0.5, sy - 0.5, sw + 1, sh + 1);
      g.setLineDash([]);
    }
  }
}
