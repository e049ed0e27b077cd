// The page around the viewer: it takes a data set (a picked folder, data
// files picked one by one, or the sample with ?demo), says where in it the
// data files are and what the viewer will make of each (as `brevane-tool
// check` does), lists its levels, and runs the viewer on the chosen one.
// Each concern has a file of its own: data_set.js reads the data set,
// level_list.js lists the levels, viewer_run.js runs the viewer,
// brevane_page.css lays the page out.
"use strict";

import {
  DataSet, byteOrder, demoEntries, entriesToKeep, keptEntries, pickedEntries, viewerFilesOf,
} from "./data_set.js";
import { LevelList, levelName, rememberLevel, wantedLevel } from "./level_list.js";
import { stash, takeStash } from "./stash.js";
import { guardMap, savePng, startRun } from "./viewer_run.js";

// Read by the browser tests, and a help when something goes wrong: the
// current run's frames drawn, whether it ended and its status; when the data
// set was given and when the first frame was drawn (ms since the page began
// to load); the last frame's drawing time, the clock readings that started
// the last ticks and their median period (ms); the runs made, the files
// read, the chosen level, and whether every level has its facts.
window.brevane = {
  frames: 0, ended: false, status: null, givenMs: null, firstFrameMs: null, frameMs: null, ticks: [],
  tickMs: null, runs: 0, read: [], level: null, levelsCounted: false,
};

const element = (id) => document.getElementById(id);
let dataSet = null;
let levels = null;
let startFiles = null;  // a promise of what the current level's runs start from

function say(text) {
  element("state").textContent = text;
}

// The wasm is compiled once; each module is an instance of it.
const compiled = (async () => {
  const answer = fetch("brevane.wasm");
  try {
    return await WebAssembly.compileStreaming(answer);
  } catch (error) {
    // A server that does not send application/wasm.
    return WebAssembly.compile(await (await fetch("brevane.wasm")).arrayBuffer());
  }
})();

function makeModule(options) {
  return Brevane(Object.assign({
    instantiateWasm: (imports, receive) => {
      compiled.then((module) => WebAssembly.instantiate(module, imports))
        .then((instance) => receive(instance), (error) => fail(error));
      return {};
    },
  }, options));
}

function showChecks(lines) {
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
function showFolder(source, where) {
  if (source.folder === "" && source.byName.length > 0) {
    let text = "Files picked one by one, each placed by its name: " + [...source.byName].sort(byteOrder).join(", ") +
      ".";
    if (where.holding.length === 0) text += " None of them is one of the five data files.";
    element("folder-state").textContent = text;
    return;
  }
  const folder = source.folder;
  const named = (below) => (below === "" ? folder : folder + "/" + below);
  let text = "Folder: " + folder;
  if (where.holding.length === 0) {
    text = "The folder " + folder + " holds none of the data files, nor does any folder up to three levels below it.";
  } else if (where.used !== "") {
    text = "The folder " + folder + " holds none of the data files; the data set in " + named(where.used) +
      " is shown.";
    if (where.holding.length > 1) {
      text += " Others: " + where.holding.slice(1).map(named).join(", ") + ".";
    }
  }
  element("folder-state").textContent = text;
}

function report(state) {
  Object.assign(window.brevane, {
    frames: state.frames, ended: state.ended, status: state.status, frameMs: state.frameMs ?? null,
    ticks: state.ticks, tickMs: state.tickMs ?? null,
  });
  if (state.frames > 0 && window.brevane.firstFrameMs === null) window.brevane.firstFrameMs = performance.now();
  if (state.frames > 0 || state.ended) countLevels();
  if (state.ended) {
    say(state.status === 1 ? "The viewer has ended: Restart runs it again." :
      "The viewer could not start (status " + state.status + ").");
  }
}

async function newRun(focus) {
  window.brevane.runs += 1;
  Object.assign(window.brevane, { frames: 0, ended: false, status: null, ticks: [], tickMs: null });
  const made = await startRun(makeModule, startFiles, report);
  if (made.stale) return;
  if (focus) made.canvas.focus();
  element("restart").disabled = false;
  element("png").disabled = false;
  say("Running: with the map focused, Escape ends it.");
}

function showFacts(path) {
  if (!levels.hasFacts(path)) {
    levels.showFacts(path, dataSet.module.ccall("brevane_level_facts", "string", ["string"], [path]));
  }
}

// Runs the level, its module made while its files are read; then lists what
// check says of them, in the 70 ms before the first tick.
async function choose(path, focus) {
  window.brevane.level = path;
  startFiles = dataSet.viewerStart(path);
  await newRun(focus);
  if (window.brevane.level !== path) return;
  window.brevane.read = dataSet.read;
  showChecks(dataSet.check(path));
  showFacts(path);
}

// The facts of every other level, one file at a time, after the first frame.
let counting = false;
async function countLevels() {
  if (counting) return;
  counting = true;
  for (const path of levels.options.keys()) {
    if (levels.hasFacts(path)) continue;
    const kept = window.brevane.level === path;
    await dataSet.fill(path);
    showFacts(path);
    if (!kept && window.brevane.level !== path) dataSet.forget(path);
  }
  window.brevane.read = dataSet.read;
  window.brevane.levelsCounted = true;
}

// source: a data set's entries, or the files just picked, which are placed
// once the engine has named its files.
async function start(source) {
  say("Looking for the data files…");
  const module = await makeModule({ print: () => {}, printErr: console.error });
  if (source.files) source = pickedEntries(source.files, viewerFilesOf(module));
  dataSet = new DataSet(module, source);
  const where = dataSet.locate();
  showFolder(source, where);
  dataSet.enter(where.used);
  const fixed = dataSet.found(dataSet.viewerFiles[dataSet.viewerFiles.length - 1]);
  const paths = dataSet.module.ccall("brevane_level_files", "string", [], []).split("\n").filter((l) => l !== "");
  // The viewer's own level is listed even when it is missing: it is what the viewer shows.
  if (!paths.includes(fixed)) paths.unshift(fixed);
  const wanted = wantedLevel(paths, fixed);
  levels.show(paths, wanted.path);
  if (wanted.unknown !== null) {
    element("folder-state").textContent += " There is no level " + wanted.unknown + "; " + levelName(fixed) +
      " is shown.";
  }
  await choose(wanted.path, true);
}

function fail(error) {
  console.error(error);
  say("Could not start: " + error.message);
}

let started = false;
function begin(source) {
  started = true;
  start(source).catch(fail);
}

levels = new LevelList(element("level"));
guardMap(element("map"));

const PICKERS = ["folder", "data-files"];

// A folder, or data files, picked.
function picked(input) {
  const given = performance.now();
  const files = [...input.files];
  if (files.length === 0) return;
  if (started && !dataSet) {
    say("Still starting: pick the data set again in a moment.");
  } else if (started) {
    // A new data set: the level of the old one means nothing to it.
    const address = new URL(location.href);
    address.searchParams.delete("level");
    history.replaceState(null, "", address);
    const source = pickedEntries(files, dataSet.viewerFiles);
    stash({ folder: source.folder, byName: source.byName, kept: entriesToKeep(dataSet, source.entries) })
      .then(() => {
        // Firefox gives a reloaded page the files its pickers held, the old
        // folder's among them: the new load takes the stash alone.
        for (const id of PICKERS) element(id).value = "";
        location.reload();
      }, fail);
  } else {
    window.brevane.givenMs = given;
    begin({ files });
  }
}

// What was picked while the scripts still loaded is taken as well.
for (const id of PICKERS) {
  element(id).addEventListener("change", (event) => picked(event.target));
  if (element(id).files.length > 0) picked(element(id));
}

element("level").addEventListener("change", (event) => {
  rememberLevel(event.target.value);
  choose(event.target.value, false).catch(fail);
});
element("restart").addEventListener("click", () => newRun(true).catch(fail));
element("png").addEventListener("click", () => {
  const name = levelName(window.brevane.level);
  savePng((name.includes(".") ? name.substring(0, name.lastIndexOf(".")) : name) + ".png");
});

(async () => {
  const kept = await takeStash().catch(() => null);
  if (started) return;
  if (kept) {
    window.brevane.givenMs = performance.now();
    begin({ folder: kept.folder, byName: kept.byName ?? [], entries: keptEntries(kept.kept) });
  } else if (new URLSearchParams(location.search).has("demo")) {
    window.brevane.givenMs = 0;
    begin(await demoEntries());
  } else {
    say("No data set yet.");
  }
})().catch(fail);
