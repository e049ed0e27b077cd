// Where the editor's map is looked at: a whole zoom factor (1 to 8) and a
// pan, both in view pixels: the view is 768 of them a side, shown on screen
// at the size the window leaves it (768 screen pixels where there is room,
// fewer in a small window). The map canvas keeps its 768 x 768 pixels, the
// viewer's; the browser scales them on screen without smoothing. So every
// point the pointer gives is turned back into a pixel of the map here, and
// from it into a cell (6 pixels to a side) or object coordinates (3 pixels each).
"use strict";

export const SIDE = 768;
export const MOST_ZOOM = 8;
const CELL = 6;
const COORDINATE = 3;

// The object coordinates of a map pixel, held to 0..255.
export function coordinateAt(point) {
  const hold = (v) => Math.min(255, Math.max(0, Math.floor(v / COORDINATE)));
  return { x: hold(point.x), z: hold(point.y) };
}

export class MapView {
  constructor(holder) {
    this.holder = holder;
    this.zoom = 1;
    this.panX = 0;
    this.panY = 0;
  }

  // Screen pixels to a view pixel: 1 where the view has its 768 pixels.
  shown() {
    const width = this.holder.getBoundingClientRect().width;
    return width > 0 ? width / SIDE : 1;
  }

  // The event's place on the holder, in view pixels from its top left.
  screenPoint(event) {
    const box = this.holder.getBoundingClientRect();
    const shown = box.width > 0 ? box.width / SIDE : 1;
    return { x: (event.clientX - box.left) / shown, y: (event.clientY - box.top) / shown };
  }

  // The map pixel under a screen point (fractional; the map runs 0..768).
  mapPoint(screen) {
    return { x: (screen.x + this.panX) / this.zoom, y: (screen.y + this.panY) / this.zoom };
  }

  toScreen(x, y) {
    return { x: x * this.zoom - this.panX, y: y * this.zoom - this.panY };
  }

  // The cell under a map pixel, or null off the map.
  cellAt(point) {
    const x = Math.floor(point.x / CELL);
    const z = Math.floor(point.y / CELL);
    return x >= 0 && z >= 0 && x < SIDE / CELL && z < SIDE / CELL ? { x, z } : null;
  }

  coordinateAt(point) {
    return coordinateAt(point);
  }

  inside(screen) {
    return screen.x >= 0 && screen.y >= 0 && screen.x < SIDE && screen.y < SIDE;
  }

  // Keeps the view on the map: nothing beyond its edges shows.
  hold() {
    const most = SIDE * this.zoom - SIDE;
    this.panX = Math.min(most, Math.max(0, Math.round(this.panX)));
    this.panY = Math.min(most, Math.max(0, Math.round(this.panY)));
  }

  // One step of zoom in (steps 1) or out (-1), the map pixel under screen staying put.
  zoomAt(screen, steps) {
    const zoom = Math.min(MOST_ZOOM, Math.max(1, this.zoom + steps));
    if (zoom === this.zoom) return false;
    const point = this.mapPoint(screen);
    this.zoom = zoom;
    this.panX = point.x * zoom - screen.x;
    this.panY = point.y * zoom - screen.y;
    this.hold();
    return true;
  }

  panBy(dx, dy) {
    this.panX -= dx;
    this.panY -= dy;
    this.hold();
  }

  // Shows map pixel (x, y) in the middle of the view, as far as the edges allow.
  centreOn(x, y) {
    this.panX = x * this.zoom - SIDE / 2;
    this.panY = y * this.zoom - SIDE / 2;
    this.hold();
  }

  // The map pixels in view: { x, y, side }.
  visible() {
    return { x: this.panX / this.zoom, y: this.panY / this.zoom, side: SIDE / this.zoom };
  }

  // The canvas on screen: scaled and moved, its own pixels untouched.
  apply(canvas) {
    const shown = this.shown();
    canvas.style.transform =
      this.zoom === 1 && this.panX === 0 && this.panY === 0
        ? ""
        : "translate(" + -this.panX * shown + "px, " + -this.panY * shown + "px) scale(" + this.zoom + ")";
  }
}
