// The data set's files and levels on the page: what check says of each file,
// the folder searched, each level's facts in the list and under it, and the
// list filled with every level of the data set.
import { byteOrder } from "./data_set.js";
import { callText } from "./engine_text.js";
import { factsAway } from "./level_facts.js";
import { levelName } from "./level_list.js";
import { element, page } from "./page_state.js";

export function showChecks(lines) {
  const list = element("files");
  list.replaceChildren();
  for (const line of lines.split("\n").filter((text) => text !== "")) {
    const item = document.createElement("li");
    item.textContent = line;
    // "name: ok, facts" or "name: what is wrong"
    if (!line.substring(line.indexOf(": ") + 2).startsWith("ok,")) item.className = "bad";
    // A usable bank can still hold damaged sprites.
    if (line.includes("; damaged: ")) item.className = "bad";
    list.appendChild(item);
  }
}

// Names the files picked one by one and where each was placed; or the
// folder that was searched and, when the data set lies below it, which.
export function showFolder(source, where) {
  if (source.folder === "" && source.byName.length > 0) {
    let text =
      "Files picked one by one, each placed by its name: " + [...source.byName].sort(byteOrder).join(", ") + ".";
    if (where.holding.length === 0) text += " None of them is one of the five data files.";
    element("folder-state").textContent = text;
    return;
  }
  const folder = source.folder;
  const named = (inner) => (inner === "" ? folder : folder + "/" + inner);
  let text = "Folder: " + folder;
  if (where.holding.length === 0) {
    text = "The folder " + folder + " holds none of the data files, nor does any folder up to three levels below it.";
  } else if (where.used !== "") {
    text =
      "The folder " + folder + " holds none of the data files; the data set in " + named(where.used) + " is shown.";
    if (where.holding.length > 1) {
      text += " Others: " + where.holding.slice(1).map(named).join(", ") + ".";
    }
  }
  element("folder-state").textContent = text;
}

export function showFacts(path, again = false) {
  if (again || !page.levels.hasFacts(path)) {
    page.levels.showFacts(path, callText(page.dataSet.module, "brevane_level_facts", ["string"], [path]));
  }
  showChosenFacts(path);
}

// The chosen level's facts in full under the list, which has no room for them.
export function showChosenFacts(path) {
  if (path !== window.brevane.level) return;
  const facts = page.levels.facts(path);
  element("level-facts").textContent = facts === null ? "" : levelName(path) + ": " + facts + ".";
}

// The facts of every other level, after the first frame: listed and worked
// out by a worker where one runs (level_facts.js); on the page's thread
// otherwise, and for the levels the worker leaves: a few files read at once,
// so that the reads' waits overlap, and each file's facts worked out as its
// bytes come, a short task of its own beside the viewer's ticks.
const READ_AT_ONCE = 16;

export async function countLevels() {
  if (page.counting === page.dataSet) return;
  const set = page.dataSet;
  page.counting = set;
  const away = await factsAway(set, String(Brevane), await page.compiled);
  window.brevane.factsAway = away !== null;
  if (set === page.dataSet) await listLevels(away?.paths);
  // Another data set came meanwhile (see startHere).
  if (set !== page.dataSet) {
    away?.stop();
    return;
  }
  let waiting = [...page.levels.options.keys()].filter((path) => !page.levels.hasFacts(path));
  if (away) waiting = await away.fill(waiting, showFactsFound, () => set === page.dataSet);
  let next = 0;
  const reader = async () => {
    while (next < waiting.length && set === page.dataSet) {
      const path = waiting[next++];
      const kept = window.brevane.level === path;
      await set.fill(path);
      if (set !== page.dataSet) return;
      showFacts(path);
      if (!kept && window.brevane.level !== path) set.forget(path);
    }
  };
  await Promise.all(Array.from({ length: READ_AT_ONCE }, reader));
  window.brevane.read = set.read;
  window.brevane.countedMs = performance.now();
  window.brevane.levelsCounted = true;
}

// The facts of a level as the worker found them.
function showFactsFound(path, answer) {
  page.levels.showFacts(path, answer);
  showChosenFacts(path);
}

// Every level of the data set in the list, once: the first frame shows the
// viewer's level alone, and a folder of thousands is listed after it, or as
// soon as kept edits brought back must know what the folder holds. found:
// the level files as the worker listed them, where it did.
export function listLevels(found) {
  if (page.listed === null) {
    page.listed = levelPaths(page.dataSet.found(page.dataSet.viewerFiles[page.dataSet.viewerFiles.length - 1]), found);
    page.listing = page.levels.showInSlices(page.listed);
  }
  return page.listing || Promise.resolve();
}

// Every level file of the data set (as the engine lists them, here or in
// the worker), the viewer's own first when it is missing.
export function levelPaths(fixed, found) {
  const paths =
    found ??
    callText(page.dataSet.module, "brevane_level_files", [], [])
      .split("\n")
      .filter((l) => l !== "");
  // The viewer's own level is listed even when it is missing: it is what the viewer shows.
  if (!paths.includes(fixed)) paths.unshift(fixed);
  return paths;
}
