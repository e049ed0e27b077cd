// The overview beside the map from zoom 2 on: the whole level small, the
// part in view framed. A press or a drag on it puts the view's middle there.
// It shows what the map shows (the map, or the heights view), scaled down
// with smoothing: a picture to find one's way by, not the map's pixels.
"use strict";

import { SIDE } from "./map_view.js";

export class Overview {
  // canvas: #overview; view: the map's MapView; onMove: told after the view moved.
  constructor(canvas, view, onMove) {
    this.canvas = canvas;
    this.view = view;
    this.onMove = onMove;
    this.source = null;
    this.pending = false;
    this.dragging = null;
    canvas.addEventListener("pointerdown", (event) => {
      if (event.button !== 0) return;
      event.preventDefault();
      this.dragging = event.pointerId;
      canvas.setPointerCapture(event.pointerId);
      this.moveTo(event);
    });
    canvas.addEventListener("pointermove", (event) => {
      if (this.dragging === event.pointerId) this.moveTo(event);
    });
    for (const type of ["pointerup", "pointercancel"]) {
      canvas.addEventListener(type, (event) => {
        if (this.dragging === event.pointerId) this.dragging = null;
      });
    }
  }

  // The view's middle on the map pixel under the event.
  moveTo(event) {
    const box = this.canvas.getBoundingClientRect();
    if (box.width === 0) return;
    const x = ((event.clientX - box.left) * SIDE) / box.width;
    const y = ((event.clientY - box.top) * SIDE) / box.height;
    this.view.centreOn(x, y);
    this.onMove();
  }

  // Drawn again from source (a 768 x 768 canvas) at the next display frame.
  schedule(source) {
    this.source = source;
    if (this.pending) return;
    this.pending = true;
    requestAnimationFrame(() => {
      this.pending = false;
      this.draw();
    });
  }

  // The picture, and over it the frame of the part in view.
  draw() {
    if (!this.source || this.canvas.getBoundingClientRect().width === 0) return;
    const g = this.canvas.getContext("2d");
    const k = this.canvas.width / SIDE;
    g.imageSmoothingEnabled = true;
    g.imageSmoothingQuality = "high";
    g.drawImage(this.source, 0, 0, this.canvas.width, this.canvas.height);
    const { x, y, side } = this.view.visible();
    g.lineWidth = 2;
    g.strokeStyle = "#000000";
    g.strokeRect(x * k - 1, y * k - 1, side * k + 2, side * k + 2);
    g.strokeStyle = "#ffffff";
    g.strokeRect(x * k + 1, y * k + 1, side * k - 2, side * k - 2);
  }
}
