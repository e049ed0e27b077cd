// What the page shows of kept edits: the offer of every level whose edits
// were not saved, each brought back or discarded on its own, and the
// question when the folder's file is no longer the level the edits were
// made on (with what differs, as `brevane-tool level diff` says it).
"use strict";

import { EditEngine } from "./edit_engine.js";
import { offerText, stepsText } from "./keep_rules.js";

const element = (id) => document.getElementById(id);

function make(tag, text, id) {
  const node = document.createElement(tag);
  if (text !== undefined) node.textContent = text;
  if (id) node.id = id;
  return node;
}

// items: [{ head (listKept's), where (belongsTo's) }], the newest first;
// take(head) and drop(head) for each one's buttons. The newest one's
// buttons are #restore and #discard, the next ones #restore-1, #discard-1 ...
export function showOffer(items, take, drop) {
  const list = element("restore-text");
  list.replaceChildren();
  element("restore-offer").hidden = items.length === 0;
  items.forEach(({ head, where }, i) => {
    const item = make("li");
    item.dataset.kept = head.id;
    const restore = make("button", "Bring the edits back", i === 0 ? "restore" : "restore-" + i);
    const discard = make("button", "Discard them", i === 0 ? "discard" : "discard-" + i);
    for (const button of [restore, discard]) button.type = "button";
    restore.addEventListener("click", () => take(head));
    discard.addEventListener("click", () => drop(head));
    item.append(make("span", offerText(head, where, new Date(head.time).toLocaleString())), " ", restore, " ", discard);
    list.append(item);
  });
}

// `level diff` of kept (A, the level the edits were made on) against now
// (B, the folder's file): its lines, or why one is no level.
export async function differences(makeModule, palette, kept, now) {
  const module = await makeModule({
    canvas: document.createElement("canvas"),
    print: () => {},
    printErr: console.error,
  });
  const engine = new EditEngine(module, palette);
  const problem = engine.open(now);
  if (problem) return ["the file in your folder is no level: " + problem];
  const result = engine.diff(kept);
  return result.refused ? ["the kept level is no level: " + result.refused] : result.lines;
}

// Asks what becomes of kept edits whose level is not the folder's file any
// more: { path, steps (applied), against ("changed" or "missing"), lines
// (what differs), newPath (where they are saved if kept apart) }. Resolves
// "replay", "keep" or "drop".
export function askConflict({ path, steps, against, lines, newPath }) {
  element("conflict-text").textContent =
    against === "missing"
      ? path + " is no longer in your folder: the " + stepsText(steps) + " kept were made on the level it held."
      : path +
        " in your folder is not the level the " +
        stepsText(steps) +
        " kept were made on. What differs " +
        "(the kept level against the folder's):";
  element("conflict-lines").replaceChildren(...lines.map((line) => make("li", line)));
  const replay = element("conflict-replay");
  replay.hidden = against === "missing";
  element("conflict-keep").textContent = "Keep them on the level they were made on, to save as " + newPath;
  element("restore-conflict").hidden = false;
  return new Promise((resolve) => {
    const answer = (what) => {
      element("restore-conflict").hidden = true;
      for (const id of ["conflict-replay", "conflict-keep", "conflict-drop"]) element(id).onclick = null;
      resolve(what);
    };
    replay.onclick = () => answer("replay");
    element("conflict-keep").onclick = () => answer("keep");
    element("conflict-drop").onclick = () => answer("drop");
  });
}
