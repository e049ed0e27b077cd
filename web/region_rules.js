// The pieces' decisions of the page, as plain functions of values: the box
// of cells two points span, the turn and mirror a preview holds as R and M
// are pressed, the script line of a paste, where a turned and mirrored
// piece's cells and objects fall for its preview, and the owners' list of
// the analysis. The engine does every edit itself; these only choose the
// words it is given and what the overlay shows before it.
"use strict";

const SIDE = 128; // cells to the level's side

// The box of cells from cell a to cell b, corners included, in either order.
export function cellBox(a, b) {
  return { x0: Math.min(a.x, b.x), z0: Math.min(a.z, b.z), x1: Math.max(a.x, b.x), z1: Math.max(a.z, b.z) };
}

export function boxWords(box) {
  return box.x0 + " " + box.z0 + " " + box.x1 + " " + box.z1;
}

export function boxSize(box) {
  return { width: box.x1 - box.x0 + 1, height: box.z1 - box.z0 + 1 };
}

// A preview's orientation is { turn: quarter turns clockwise, 0..3, mirror:
// left-right or not }, the turn made first and the mirror after, as a paste
// does. R turns what is shown a quarter clockwise and M mirrors what is
// shown left-right: a turn after a mirror is the mirror after the turn the
// other way round, so with the mirror on, R takes a quarter from the turn.
export const UPRIGHT = { turn: 0, mirror: false };

export function turnedOnce(orientation) {
  const by = orientation.mirror ? 3 : 1;
  return { turn: (orientation.turn + by) % 4, mirror: orientation.mirror };
}

export function mirroredOnce(orientation) {
  return { turn: orientation.turn, mirror: !orientation.mirror };
}

// What the status line says of an orientation: "turned 90 degrees, mirrored left-right".
export function orientationWords(orientation) {
  const words = [];
  if (orientation.turn !== 0) words.push("turned " + 90 * orientation.turn + " degrees clockwise");
  if (orientation.mirror) words.push("mirrored left-right");
  return words.length === 0 ? "as copied" : words.join(", then ");
}

// The script line of a paste with the piece's top-left cell at cell at.
// heights: replace, add, max or none; objects: whether they are placed.
export function pasteLine(at, orientation, heights, objects) {
  let line = "paste at " + at.x + " " + at.z;
  if (orientation.turn !== 0) line += " turn " + 90 * orientation.turn;
  if (orientation.mirror) line += " mirror left-right";
  return line + " heights " + heights + " objects " + (objects ? "keep" : "none");
}

// What the preview needs of a piece file (HACKING's "The piece file"): its
// size and its objects; null for bytes that are no piece. The engine reads
// the file again, with every check, when it takes it.
export function pieceShape(bytes) {
  if (!bytes || bytes.length < 12) return null;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const magic = String.fromCharCode(bytes[0], bytes[1], bytes[2], bytes[3]);
  const width = view.getUint16(6, true);
  const height = view.getUint16(8, true);
  const count = view.getUint16(10, true);
  if (
    magic !== "BVPC" ||
    view.getUint16(4, true) !== 1 ||
    width < 1 ||
    width > SIDE ||
    height < 1 ||
    height > SIDE ||
    count > 2000 ||
    bytes.length !== 12 + 2 * width * height + 5 * count
  ) {
    return null;
  }
  const objects = [];
  for (let i = 0, at = 12 + 2 * width * height; i < count; ++i, at += 5) {
    objects.push({ kind: bytes[at], owner: bytes[at + 2], x: bytes[at + 3], z: bytes[at + 4] });
  }
  return { width, height, objects };
}

// The piece as a paste in this orientation puts it down, from its top-left
// cell: its size in cells, where its own first cell (0, 0) goes, and its
// objects' coordinates (two to a cell), each turned and then mirrored as
// the engine does: a quarter turn takes cell (x, z) of a w x h piece to
// (h - 1 - z, x) and an object's (px, pz) to (2h - 1 - pz, px); the mirror
// takes x to w - 1 - x of the piece as turned.
export function placedShape(shape, orientation) {
  let width = shape.width;
  let height = shape.height;
  let corner = { x: 0, z: 0 };
  let objects = shape.objects.map((o) => ({ ...o }));
  for (let t = 0; t < orientation.turn; ++t) {
    corner = { x: height - 1 - corner.z, z: corner.x };
    objects = objects.map((o) => ({ ...o, x: 2 * height - 1 - o.z, z: o.x }));
    [width, height] = [height, width];
  }
  if (orientation.mirror) {
    corner = { x: width - 1 - corner.x, z: corner.z };
    objects = objects.map((o) => ({ ...o, x: 2 * width - 1 - o.x }));
  }
  return { width, height, corner, objects };
}

// The owners of the analysis as its control holds them: "" for every owner
// with units, else "0,2"; null when the text is no such list.
export function ownersList(text) {
  const trimmed = text.replace(/\s+/g, "");
  if (trimmed === "") return "";
  if (!/^[0-9]{1,3}(,[0-9]{1,3})*$/.test(trimmed)) return null;
  return trimmed.split(",").every((owner) => +owner <= 255) ? trimmed.split(",").map(Number).join(",") : null;
}
