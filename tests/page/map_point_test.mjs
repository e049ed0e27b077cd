// From a point on screen to the map's pixel, cell and object coordinates,
// and the selection a click or a box makes. The map is 768 x 768 pixels, a
// cell 6 pixels a side (128 x 128 cells), an object's coordinates 3 pixels
// each (0..255), and an object at X, Z covers the 4 x 4 square of pixels
// 3X..3X+3, 3Z..3Z+3 (HACKING.md, README).
import assert from "node:assert/strict";
import { test } from "node:test";
import { boxLine, hitLine } from "../../web/edit_pointer.js";
import { MapView, coordinateAt } from "../../web/map_view.js";

// A holder shown at width screen pixels, its top left at left, top.
function holder(width, left = 0, top = 0) {
  return { getBoundingClientRect: () => ({ width, height: width, left, top }) };
}

test("a screen point is a pixel of the map, at every zoom, pan and shown size", () => {
  const cases = [
    // [shown width, left, top, zoom, panX, panY, client x, y, map pixel x, y]
    [768, 0, 0, 1, 0, 0, 10, 20, 10, 20],
    [768, 100, 50, 1, 0, 0, 110, 70, 10, 20],
    [384, 0, 0, 1, 0, 0, 10, 20, 20, 40], // a small window: each screen pixel is two of the view's
    [768, 0, 0, 2, 0, 0, 10, 20, 5, 10],
    [768, 0, 0, 2, 768, 384, 0, 0, 384, 192], // zoomed twice onto the lower right quarter's corner
    [768, 0, 0, 8, 6136, 6136, 767, 767, 862.875, 862.875],
    [384, 8, 8, 4, 100, 200, 108, 8, 75, 50],
  ];
  for (const [width, left, top, zoom, panX, panY, cx, cy, x, y] of cases) {
    const view = new MapView(holder(width, left, top));
    Object.assign(view, { zoom, panX, panY });
    assert.deepEqual(
      view.mapPoint(view.screenPoint({ clientX: cx, clientY: cy })),
      { x, y },
      JSON.stringify({ width, zoom, panX, panY, cx, cy }),
    );
  }
});

test("a map pixel is in the cell of its 6 x 6 square, none off the map", () => {
  const view = new MapView(holder(768));
  const cases = [
    [
      { x: 0, y: 0 },
      { x: 0, z: 0 },
    ],
    [
      { x: 5.99, y: 6 },
      { x: 0, z: 1 },
    ],
    [
      { x: 6, y: 11.5 },
      { x: 1, z: 1 },
    ],
    [
      { x: 767.9, y: 767.9 },
      { x: 127, z: 127 },
    ],
    [
      { x: 384, y: 90 },
      { x: 64, z: 15 },
    ],
    [{ x: 768, y: 0 }, null],
    [{ x: 0, y: 768 }, null],
    [{ x: -0.1, y: 5 }, null],
    [{ x: 5, y: -3 }, null],
  ];
  for (const [point, cell] of cases) assert.deepEqual(view.cellAt(point), cell, JSON.stringify(point));
});

test("a map pixel has the object coordinates of its 3 pixels, held to 0..255", () => {
  const cases = [
    [
      { x: 0, y: 0 },
      { x: 0, z: 0 },
    ],
    [
      { x: 2.9, y: 3 },
      { x: 0, z: 1 },
    ],
    [
      { x: 300, y: 301 },
      { x: 100, z: 100 },
    ],
    [
      { x: 767.5, y: 765 },
      { x: 255, z: 255 },
    ],
    [
      { x: 900, y: -20 },
      { x: 255, z: 0 },
    ],
  ];
  for (const [point, at] of cases) {
    assert.deepEqual(coordinateAt(point), at, JSON.stringify(point));
    assert.deepEqual(new MapView(holder(768)).coordinateAt(point), at, "the view's " + JSON.stringify(point));
  }
});

test("a click selects every object whose 4 x 4 square covers the pixel", () => {
  const cases = [
    // [pixel, first and last coordinates whose square 3X..3X+3 holds it]
    [0, 0, 0],
    [2, 0, 0],
    [3, 0, 1], // the overlap: the right column of 0's square, the left of 1's
    [4, 1, 1],
    [5, 1, 1],
    [6, 1, 2],
    [301, 100, 100],
    [300, 99, 100],
    [765, 254, 255],
    [767, 255, 255],
  ];
  for (const [px, first, last] of cases) {
    assert.equal(hitLine({ x: px + 0.5, y: px + 0.5 }), `select box ${first} ${first} ${last} ${last}`, "pixel " + px);
  }
  // x and z each by their own pixel.
  assert.equal(hitLine({ x: 4.2, y: 300.7 }), "select box 1 99 1 100");
});

test("a box selects the objects whose coordinates lie in it; one smaller than a square is a click", () => {
  const cases = [
    // [from, to, line]
    [{ x: 30, y: 60 }, { x: 90, y: 120 }, "select box 10 20 30 40"],
    [{ x: 90.5, y: 120.5 }, { x: 30.5, y: 60.5 }, "select box 30 40 10 20"], // drawn up and left
    [{ x: 3, y: 3 }, { x: 767, y: 767 }, "select box 1 1 255 255"],
    [{ x: 29, y: 59 }, { x: 33, y: 61 }, "select box 9 19 11 20"], // 4 pixels across: a box
    [{ x: 301.5, y: 301.5 }, { x: 303.5, y: 303.5 }, "select box 100 100 100 100"], // 2 across: the click's
    [{ x: 300.5, y: 300.5 }, { x: 300.5, y: 305 }, "select box 100 100 100 101"], // 4.5 down, 0 across: a box
    [{ x: 300.5, y: 300.5 }, { x: 303.5, y: 300.5 }, "select box 100 100 101 100"], // 3 across: a box already
  ];
  for (const [from, to, line] of cases) assert.equal(boxLine(from, to), line, JSON.stringify([from, to]));
});
