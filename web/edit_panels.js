// The editor's panels beside the map, laid out from what the engine
// answers: the readout under the cursor, the counts per owner and kind with
// each owner's colour and the selection's, the checks, the history and a
// comparison's lines with the legend of its marks.
"use strict";

import { HistoryList } from "./history_list.js";

const element = (id) => document.getElementById(id);

function make(tag, text, className) {
  const node = document.createElement(tag);
  if (text !== undefined) node.textContent = text;
  if (className) node.className = className;
  return node;
}

const KINDS = { 1: "unit", 2: "building" };

function objectText(r) {
  return (
    (KINDS[r.kind] || "kind " + r.kind) +
    " of owner " +
    r.owner +
    ", model " +
    r.model +
    ", at " +
    r.x +
    ", " +
    r.z +
    " (record " +
    r.record +
    ")"
  );
}

// cell: { x, z } or null; objects: the records standing on it.
export function showReadout(cell, height, objects) {
  if (!cell) {
    element("readout").textContent = "Point at the map to see a cell.";
    return;
  }
  let text = "Cell " + cell.x + ", " + cell.z + ": height " + height + ".";
  if (objects.length > 0) text += " " + objects.map(objectText).join("; ") + ".";
  element("readout").textContent = text;
}

// selection: the records selected, as the engine gives them.
export function showSelected(selection) {
  const counted = (n, one, many) => n + " " + (n === 1 ? one : many);
  const units = selection.filter((r) => r.kind === 1).length;
  const buildings = selection.filter((r) => r.kind === 2).length;
  const others = selection.length - units - buildings;
  let text =
    "Selected: " +
    counted(units + buildings, "object", "objects") +
    ": " +
    counted(units, "unit", "units") +
    ", " +
    counted(buildings, "building", "buildings");
  if (others > 0) text += ", and " + counted(others, "record", "records") + " of other kinds";
  element("selected").textContent = selection.length === 0 ? "Nothing is selected." : text + ".";
}
// counts: five { units, buildings }, owners 0 to 3 then the others; colours: five [r, g, b].
export function showCounts(counts, colours, onSelect) {
  const body = element("counts");
  body.replaceChildren();
  counts.forEach((count, owner) => {
    const row = make("tr");
    const name = make("td");
    const swatch = make("span", undefined, "swatch");
    swatch.style.background = "rgb(" + colours[owner].join(", ") + ")";
    swatch.dataset.rgb = colours[owner].join(",");
    name.append(swatch, owner < 4 ? "owner " + owner : "other owners");
    row.append(name, make("td", String(count.units)), make("td", String(count.buildings)));
    const action = make("td");
    if (owner < 4) {
      const button = make("button", "select");
      button.setAttribute("aria-label", "Select owner " + owner + "'s objects");
      button.type = "button";
      button.className = "select-owner";
      button.dataset.owner = String(owner);
      button.title = "Select every object of owner " + owner;
      button.addEventListener("click", () => onSelect(owner));
      action.append(button);
    }
    row.append(action);
    body.append(row);
  });
}

// findings: { x, z, owner, text } as the engine's check gives them.
export function showChecks(findings, onShow) {
  const list = element("checks");
  list.replaceChildren();
  if (findings.length === 0) {
    list.append(make("li", "Nothing to say: no object on water, none on another's place, every owner has a unit."));
    return;
  }
  for (const finding of findings) {
    const item = make("li");
    const button = make("button", finding.text, "finding");
    button.type = "button";
    button.addEventListener("click", () => onShow(finding));
    item.append(button);
    list.append(item);
  }
}

let historyList = null;

// steps: how many there are; position: how many are applied; forgotten:
// older steps no longer kept; name(i): step i's name, asked for only for the
// rows in view (history_list.js); source: whose history it is.
export function showHistory(steps, position, forgotten, name, onJump, source) {
  if (!historyList) historyList = new HistoryList(element("history"), onJump);
  historyList.onJump = onJump;
  historyList.show(steps, position, forgotten, name, source);
}

// colours: the marks' [r, g, b] (0 none, 1 heights, 2 objects), or null: no legend.
export function showLegend(colours) {
  element("compare-legend").hidden = !colours;
  if (!colours) return;
  for (const [id, mark] of [
    ["legend-heights", 1],
    ["legend-objects", 2],
  ]) {
    element(id).style.background = "rgb(" + colours[mark].join(", ") + ")";
    element(id).dataset.rgb = colours[mark].join(",");
  }
}

export function showCompare(text, lines) {
  element("compare-state").textContent = text;
  const list = element("compare-lines");
  list.replaceChildren(...(lines || []).map((line) => make("li", line)));
}
