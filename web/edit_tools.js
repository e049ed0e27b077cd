// The editor's tools and their controls, and the script line each use of a
// tool is: the page hands the engine the same words a script holds, and the
// engine checks every value again, so no rule of an edit lives here. Before
// that, a control's value is held to the range the control itself gives
// (its min and max), so that a mistake is told in the page's words, naming
// the control: "Radius is a whole number from 0 to 64".
"use strict";

// Each tool: its button, its key, and the script's word for a brush.
export const TOOLS = [
  { name: "raise", key: "r", brush: true },
  { name: "lower", key: "l", brush: true },
  { name: "flatten", key: "f", brush: true },
  { name: "smooth", key: "s", brush: true },
  { name: "noise", key: "n", brush: true },
  { name: "set", key: "h", brush: true },
  { name: "place", key: "p", brush: false },
  { name: "select", key: "v", brush: false },
];

// #symmetry's values and the script's words for them.
const SYMMETRY_WORDS = { none: "none", lr: "left-right", tb: "top-bottom", four: "four", half: "half-turn" };
const KIND_WORDS = { unit: "unit", building: "building" };
export const KIND_NUMBERS = { unit: 1, building: 2 };

const element = (id) => document.getElementById(id);

// What each number control is called in a message.
const NAMES = {
  "brush-radius": "Radius",
  "brush-strength": "Strength",
  "brush-height": "Height",
  "place-owner": "Owner",
  "place-model": "Model",
  "contour-interval": "The contour interval",
};

// A number control's value, a whole number within its min and max; else an
// error that names the control and its range.
export function wholeNumber(id) {
  const control = element(id);
  const text = control.value.trim();
  const value = /^[-+]?[0-9]+$/.test(text) ? Number(text) : NaN;
  const lowest = Number(control.min);
  const highest = Number(control.max);
  if (!(value >= lowest && value <= highest)) {
    throw new Error(NAMES[id] + " is a whole number from " + lowest + " to " + highest);
  }
  return value;
}

// The same as one word of the script.
function word(id) {
  return String(wholeNumber(id));
}

export class Tools {
  constructor(onChange) {
    this.tool = "raise";
    this.onChange = onChange;
    // Each brush keeps its own strength: smooth's is a percentage.
    this.strengths = { raise: "100", lower: "100", flatten: "100", smooth: "50", noise: "100" };
    for (const tool of TOOLS) {
      element("tool-" + tool.name).addEventListener("click", () => this.choose(tool.name));
    }
    this.choose("raise");
  }

  current() {
    return TOOLS.find((tool) => tool.name === this.tool);
  }

  choose(name) {
    if (this.strengths[this.tool] !== undefined) this.strengths[this.tool] = element("brush-strength").value;
    this.tool = name;
    if (this.strengths[name] !== undefined) element("brush-strength").value = this.strengths[name];
    for (const tool of TOOLS) {
      element("tool-" + tool.name).setAttribute("aria-pressed", tool.name === name ? "true" : "false");
    }
    // Smooth's strength is a percentage.
    element("brush-strength").max = name === "smooth" ? "100" : "65535";
    element("brush-strength").disabled = name === "set" || !this.current().brush;
    if (this.onChange) this.onChange();
  }

  byKey(key) {
    return TOOLS.find((tool) => tool.key === key.toLowerCase());
  }

  // The radius for the brush ring: 0 while the control holds none.
  radius() {
    const radius = parseInt(element("brush-radius").value, 10);
    return Number.isNaN(radius) ? 0 : Math.min(64, Math.max(0, radius));
  }

  changeRadius(by) {
    element("brush-radius").value = String(Math.min(64, Math.max(0, this.radius() + by)));
    if (this.onChange) this.onChange();
  }

  // The script line of a stroke's first dab at cell (x, z). reversed: raise
  // lowers and lower raises (Ctrl held). pressure: a pen's, 0 to 1, which
  // the strength is multiplied by and rounded (halves up, as every value
  // here is positive); null for a mouse or a finger, which press with the
  // strength as it is.
  brushLine(cell, reversed, pressure = null) {
    let tool = this.tool;
    if (reversed && tool === "raise") tool = "lower";
    else if (reversed && tool === "lower") tool = "raise";
    let line = tool + " " + cell.x + " " + cell.z + " radius " + word("brush-radius");
    const height = element("brush-height").value.trim();
    if (tool === "set" && height === "") {
      throw new Error("Set needs a height: type one under Height, or Shift+click a cell to take its height");
    }
    if (tool === "set") return line + " height " + word("brush-height");
    const strength = wholeNumber("brush-strength");
    line +=
      " strength " +
      (pressure === null ? strength : Math.round(strength * pressure)) +
      " falloff " +
      element("brush-falloff").value;
    if (tool === "flatten" && height !== "") line += " height " + word("brush-height");
    // A seed of the stroke's own; the script keeps it, so a replay gives the same heights.
    if (tool === "noise") line += " seed " + crypto.getRandomValues(new Uint32Array(1))[0];
    return line;
  }

  takeHeight(height) {
    element("brush-height").value = String(height);
  }

  symmetryLine() {
    return "symmetry " + SYMMETRY_WORDS[element("symmetry").value];
  }

  // Placing at object coordinates (x, z).
  placeLine(at) {
    return (
      "add " +
      KIND_WORDS[element("place-kind").value] +
      " model " +
      word("place-model") +
      " owner " +
      word("place-owner") +
      " at " +
      at.x +
      " " +
      at.z
    );
  }

  // The owner a placement gets (0..255), or null while the control holds none.
  placeOwner() {
    const text = element("place-owner").value.trim();
    return /^[0-9]+$/.test(text) && +text <= 255 ? +text : null;
  }

  // What a change of the placing control id does to the whole selection.
  selectionLine(id) {
    if (id === "place-owner") return "set owner " + word("place-owner");
    if (id === "place-model") return "set model " + word("place-model");
    return "set kind " + KIND_NUMBERS[element("place-kind").value];
  }
}
