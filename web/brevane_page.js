// The page around the viewer: it takes a data set (a picked folder, data
// files picked one by one, or the sample with ?demo), says where in it the
// data files are and what the viewer will make of each (as `brevane-tool
// check` does), lists its levels, runs the viewer on the chosen one and
// edits it. Each concern has a file of its own: data_set.js reads the data
// set, folder_access.js opens a folder for writing, level_list.js lists the
// levels, viewer_run.js runs the viewer, editor.js and the edit_*.js files
// edit a level, brevane_page.css lays the page out.
"use strict";

import {
  DataSet, byteOrder, demoEntries, entriesToKeep, keptEntries, pickedEntries, viewerFilesOf,
} from "./data_set.js";
import { forgetEdit, unsavedEdits } from "./edit_keep.js";
import { Editor } from "./editor.js";
import { below, canOpenFolders, folderEntries, mayRead, mayWrite, openFolder } from "./folder_access.js";
import { factsAway } from "./level_facts.js";
import { LevelList, levelName, rememberLevel, wantedLevel } from "./level_list.js";
import { keptBytes, stash, takeStash } from "./stash.js";
import { givingWay, guardMap, savePng, startRun, stopRun } from "./viewer_run.js";

// Read by the browser tests, and a help when something goes wrong: the
// current run's frames drawn, whether it ended and its status; when the data
// set was given and when the first frame was drawn (ms since the page began
// to load); the last frame's drawing time, the clock readings that started
// the last ticks and their median period (ms); the runs made, the files
// read, the chosen level, whether every level has its facts and when the
// last came (ms since the page began to load), and whether a worker worked
// most of them out (true) or the page's own thread (false). The
// editor's: whether it is on, its steps and how many are applied, how many
// records are selected, the script and position last kept in IndexedDB, the
// zoom, what it said last, and the time from each dab's pointer event, and
// from its handler, to the redrawn map (ms), each map's drawing time;
// whether the heights view is shown; entering the editor: from the click to
// the editor shown, the handler's own part of that, and to the next display
// frame (ms), and the browser's timing of the click's events where it gives one.
window.brevane = {
  frames: 0, ended: false, status: null, givenMs: null, firstFrameMs: null, frameMs: null, ticks: [],
  tickMs: null, runs: 0, read: [], level: null, levelsCounted: false, countedMs: null, factsAway: null,
  editing: false, editSteps: 0, editPosition: 0, editSelected: 0, kept: null, zoom: 1, editSaid: "", dabMs: [],
  dabWorkMs: [], drawMs: [], heightsShown: false, enter: null, enterEvents: [],
};

const element = (id) => document.getElementById(id);
let dataSet = null;
let levels = null;
let startFiles = null;  // a promise of what the current level's runs start from
let folderHandle = null;  // the picked folder, where it was opened for writing
let pendingHandle = null;  // a folder opened before a reload, waiting for the browser's leave to read it
let standalone = null;  // edits brought back with no data set given yet

// The page's messages: while editing, in the editor's status line under the map.
function say(text) {
  if (window.brevane.editing) {
    element("edit-state").textContent = text;
    window.brevane.editSaid = text;
  } else {
    element("state").textContent = text;
  }
}

// The wasm is compiled once; each module is an instance of it. It lies
// beside the page, or, in the page as one file (web/offline), in the page's
// own script, whose data: address brevaneWasm holds.
const WASM = window.brevaneWasm ?? "brevane.wasm";
const compiled = (async () => {
  const answer = fetch(WASM);
  try {
    return await WebAssembly.compileStreaming(answer);
  } catch (error) {
    // A server that does not send application/wasm, or a data: address.
    return WebAssembly.compile(await (await fetch(WASM)).arrayBuffer());
  }
})();

function makeModule(options) {
  return Brevane(Object.assign({
    instantiateWasm: (imports, receive) => {
      givingWay(compiled.then((module) => WebAssembly.instantiate(module, imports)))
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
  if (state.ended && !editor.active) {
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
  element("edit").disabled = false;
  say("Running: with the map focused, Escape ends it.");
}

function showFacts(path, again = false) {
  if (again || !levels.hasFacts(path)) {
    levels.showFacts(path, dataSet.module.ccall("brevane_level_facts", "string", ["string"], [path]));
  }
  showChosenFacts(path);
}

// The chosen level's facts in full under the list, which has no room for them.
function showChosenFacts(path) {
  if (path !== window.brevane.level) return;
  const facts = levels.facts(path);
  element("level-facts").textContent = facts === null ? "" : levelName(path) + ": " + facts + ".";
}

// Runs the level, its module made while its files are read; then lists what
// check says of them, in the 70 ms before the first tick.
async function choose(path, focus) {
  window.brevane.level = path;
  showChosenFacts(path);
  const session = editor.sessionOf(sessionKey(path));
  // A level being edited runs as it would be saved.
  startFiles = session ? session.viewerFiles(session.engine.bytes()) : dataSet.viewerStart(path);
  await newRun(focus);
  if (window.brevane.level !== path) return;
  window.brevane.read = dataSet.read;
  showChecks(dataSet.check(path));
  showFacts(path);
}

// The facts of every other level, after the first frame: listed and worked
// out by a worker where one runs (level_facts.js); on the page's thread
// otherwise, and for the levels the worker leaves: a few files read at once,
// so that the reads' waits overlap, and each file's facts worked out as its
// bytes come, a short task of its own beside the viewer's ticks.
const READ_AT_ONCE = 16;
let counting = null;  // the data set whose levels are counted
async function countLevels() {
  if (counting === dataSet) return;
  const set = dataSet;
  counting = set;
  const away = await factsAway(set, String(Brevane), await compiled);
  window.brevane.factsAway = away !== null;
  if (set !== dataSet) return away?.stop();
  if (listed === null) {
    listed = levelPaths(set.found(set.viewerFiles[set.viewerFiles.length - 1]), away?.paths);
    await levels.showInSlices(listed);
    // Another data set came meanwhile (see startHere).
    if (set !== dataSet) return away?.stop();
  }
  let waiting = [...levels.options.keys()].filter((path) => !levels.hasFacts(path));
  if (away) waiting = await away.fill(waiting, showFactsFound, () => set === dataSet);
  let next = 0;
  const reader = async () => {
    while (next < waiting.length && set === dataSet) {
      const path = waiting[next++];
      const kept = window.brevane.level === path;
      await set.fill(path);
      if (set !== dataSet) return;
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
  levels.showFacts(path, answer);
  showChosenFacts(path);
}

// Every level file of the data set (as the engine lists them, here or in
// the worker), the viewer's own first when it is missing.
let listed = null;
function levelPaths(fixed, found) {
  const paths = found ?? dataSet.module.ccall("brevane_level_files", "string", [], []).split("\n")
    .filter((l) => l !== "");
  // The viewer's own level is listed even when it is missing: it is what the viewer shows.
  if (!paths.includes(fixed)) paths.unshift(fixed);
  return paths;
}

// source: a data set's entries, or the files just picked, which are placed
// once the engine has named its files.
async function start(source) {
  say("Looking for the data files…");
  const note = source.note;
  const module = await makeModule({ print: () => {}, printErr: console.error });
  if (source.files) source = pickedEntries(source.files, viewerFilesOf(module));
  if (source.handle) {
    folderHandle = source.handle;
    source = await folderEntries(source.handle, viewerFilesOf(module));
  }
  if (editor.active) quitEditor();
  dataSet = new DataSet(module, source);
  const where = dataSet.locate();
  showFolder(source, where);
  dataSet.enter(where.used);
  const fixed = dataSet.found(dataSet.viewerFiles[dataSet.viewerFiles.length - 1]);
  // A levels folder of thousands of files is listed after the first frame,
  // unless a level is asked for by name or edits brought back need its level.
  const listNow = new URLSearchParams(location.search).get("level") || standalone;
  const paths = listNow ? levelPaths(fixed) : [fixed];
  const wanted = wantedLevel(paths, fixed);
  levels.show(paths, wanted.path);
  listed = listNow ? paths : null;
  if (wanted.unknown !== null) {
    element("folder-state").textContent += " There is no level " + wanted.unknown + "; " + levelName(fixed) +
      " is shown.";
  }
  if (note) element("folder-state").textContent += " " + note;
  await choose(wanted.path, true);
  await carryOver();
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
const editor = new Editor(element("map"), makeModule);

const PICKERS = ["folder", "data-files"];

// A folder, or data files, picked. The picker is emptied once its files
// are taken: a pick of the same files again is a new pick, and no later pick
// brings these along.
function picked(input) {
  const given = performance.now();
  const files = [...input.files];
  if (files.length === 0) return;
  input.value = "";
  if (started && !dataSet) {
    say("Still starting: pick the data set again in a moment.");
  } else if (started) {
    // A new data set: the level of the old one means nothing to it.
    const address = new URL(location.href);
    address.searchParams.delete("level");
    history.replaceState(null, "", address);
    const source = pickedEntries(files, dataSet.viewerFiles);
    stash({ folder: source.folder, byName: source.byName, files: entriesToKeep(dataSet, source.entries) })
      .then(() => {
        // Firefox gives a reloaded page the files its pickers held, the old
        // folder's among them: the new load takes the stash alone.
        for (const id of PICKERS) element(id).value = "";
        location.reload();
      }, (error) => startHere(files, given, error));
  } else {
    window.brevane.givenMs = given;
    begin({ files });
  }
}

// Where the browser keeps nothing for the page over a reload (IndexedDB
// refused even the files' bytes: storage that is full, or none at all), the
// new data set starts in this page, and the old one's edits and runs go as a
// reload would take them.
function startHere(files, given, error) {
  console.error("the files could not be kept over a reload:", error);
  if (editor.active) quitEditor();
  editor.sessions.clear();
  standalone = null;
  folderHandle = null;
  pendingHandle = null;
  Object.assign(window.brevane, { givenMs: given, firstFrameMs: null, read: [], levelsCounted: false });
  begin({ files, note: "This browser keeps nothing for the page: edits will not survive a reload." });
}

// What was picked while the scripts still loaded is taken as well.
for (const id of PICKERS) {
  element(id).addEventListener("change", (event) => picked(event.target));
  if (element(id).files.length > 0) picked(element(id));
}

element("level").addEventListener("change", (event) => {
  rememberLevel(event.target.value);
  (editor.active ? editLevel(event.target.value) : choose(event.target.value, false)).catch(fail);
});
element("restart").addEventListener("click", () => newRun(true).catch(fail));
element("png").addEventListener("click", () => {
  const name = levelName(window.brevane.level);
  savePng((name.includes(".") ? name.substring(0, name.lastIndexOf(".")) : name) + ".png");
});


// The editor. A session is kept per level edited, so that leaving the
// editor and coming back goes on where it was.

function sessionKey(path) {
  return dataSet ? dataSet.folder + "\n" + dataSet.picked(path) : "";
}

// The bytes of a file of the data set as it is now, read afresh; null when it cannot be read.
async function readNow(path) {
  const entry = dataSet.files.get(dataSet.picked(path));
  if (!entry || entry.size > dataSet.mostBytes) return null;
  try {
    return new Uint8Array(await entry.read());
  } catch (error) {
    return null;
  }
}

const VIEWER_LEVEL = "levels/levl2131.dat";

// What the editor needs of the level at path of the data set.
async function levelContext(path) {
  const bytes = await dataSet.fill(path);
  if (!bytes) return { problem: dataSet.check(path).split("\n").filter((l) => l !== "").pop() };
  const palette = await dataSet.fill(dataSet.found(dataSet.viewerFiles[1]));
  const root = folderHandle ? await below(folderHandle, dataSet.base).catch(() => null) : null;
  const set = dataSet;
  return {
    key: sessionKey(path), folder: dataSet.folder, path, name: levelName(path), bytes, palette, root,
    readFile: readNow,
    // The level saved into the folder: the list's facts are of the file as it is now.
    savedInPlace: (saved) => {
      if (set !== dataSet) return;
      dataSet.replace(path, saved);
      showFacts(path, true);
    },
    // The viewer's run of the level as edited: the set's files, the level's bytes in place of the file's.
    viewerFiles: async (edited) => (await dataSet.viewerStart(path)).filter((f) => f.path !== VIEWER_LEVEL)
      .concat([{ path: VIEWER_LEVEL, bytes: edited }]),
  };
}

// Edits kept in IndexedDB and brought back before any data set is given:
// the level and the palette kept with them are all there is.
function keptContext(record) {
  return {
    key: record.key, folder: record.folder, path: record.path, name: record.name, bytes: record.base,
    palette: record.palette, root: null, readFile: null,
    viewerFiles: async (edited) => (record.palette ? [{ path: "data/pal0-c.dat", bytes: record.palette }] : [])
      .concat([{ path: VIEWER_LEVEL, bytes: edited }]),
  };
}

function showEditing(editing) {
  element("edit").textContent = editing ? "Back to the viewer" : "Edit this level";
  element("edit").disabled = false;
  element("level").disabled = levels.options.size === 0;
  element("restart").disabled = editing || !dataSet;
}

// Each level's mark in the list: whether it holds edits not saved.
editor.onUnsaved = (session) => {
  if (dataSet && session.key === sessionKey(session.path)) levels.markUnsaved(session.path, session.unsaved());
};

// The session of a level of the data set: the one kept, else a new one.
// { session } or { problem }. A level asked for twice while its module is
// made gets the one session.
const making = new Map();
async function sessionFor(path) {
  const key = sessionKey(path);
  const kept = editor.sessionOf(key);
  if (kept) return { session: kept };
  if (!making.has(key)) {
    making.set(key, (async () => {
      const context = await levelContext(path);
      return context.problem ? context : editor.make(context);
    })().finally(() => making.delete(key)));
  }
  return making.get(key);
}

function enterEditor(session) {
  stopRun();
  editor.enter(session, [...levels.options.keys()]);
  showEditing(true);
  element("state").textContent = "";
  say("Editing " + session.path + ": the editor's keys work while the map has the focus (? lists them). Back to " +
    "the viewer runs the level as edited.");
}

// Another level chosen while editing: it is edited in its turn, and every
// level keeps its own history and view meanwhile.
async function editLevel(path) {
  const before = editor.session;
  window.brevane.level = path;
  const made = await sessionFor(path);
  if (window.brevane.level !== path) return;
  if (made.problem) {
    window.brevane.level = before.path;
    levels.select.value = before.path;
    rememberLevel(before.path);
    showChosenFacts(before.path);
    editor.say(levelName(path) + " cannot be edited: " + made.problem + ". Still editing " + before.path + ".");
    return;
  }
  showChecks(dataSet.check(path));
  showFacts(path);
  enterEditor(made.session);
  editor.say("Editing " + path + (made.session.engine.steps() > 0 ? ", its history as it was" : "") + ".");
}

// Leaves the editor without a run (a new data set comes).
function quitEditor() {
  editor.leave();
  showEditing(false);
}

async function toggleEditor(event) {
  const began = performance.now();
  if (editor.active) {
    const session = editor.session;
    const bytes = editor.leave();
    showEditing(false);
    startFiles = session.viewerFiles(bytes);
    await newRun(true);
    return;
  }
  let session = dataSet ? editor.sessionOf(sessionKey(window.brevane.level)) : standalone;
  const before = performance.now();
  if (!session) {
    const path = window.brevane.level;
    const made = await sessionFor(path);
    if (made.problem) {
      say(levelName(path) + " cannot be edited: " + made.problem);
      return;
    }
    session = made.session;
  }
  const made = performance.now();
  enterEditor(session);
  const shown = performance.now();
  // Entering's timings: the click to the editor shown, the page's own work in that, the module's making,
  // and the click to the next display frame after it.
  const enter = { shownMs: shown - event.timeStamp, workMs: shown - began, makeMs: made - before,
    enterMs: shown - made, paintMs: null };
  requestAnimationFrame(() => setTimeout(() => {
    enter.paintMs = performance.now() - event.timeStamp;
    window.brevane.enter = enter;
  }, 0));
}

// The browser's own timing of the events of a click on the edit button
// (Event Timing, where it is given): from the input to the next frame.
if (typeof PerformanceObserver === "function" &&
    (PerformanceObserver.supportedEntryTypes || []).includes("event")) {
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (entry.target && entry.target.id === "edit") {
        window.brevane.enterEvents.push({ name: entry.name, durationMs: entry.duration,
          inputDelayMs: entry.processingStart - entry.startTime, processingMs: entry.processingEnd -
            entry.processingStart });
      }
    }
  }).observe({ type: "event", durationThreshold: 16, buffered: true });
}

// Edits kept from an earlier load, offered back, the newest first.
async function offerEdits() {
  const kept = await unsavedEdits().catch(() => []);
  const offer = element("restore-offer");
  offer.hidden = kept.length === 0;
  if (kept.length === 0) return;
  const r = kept[0];
  element("restore-text").textContent = "Edits to " + r.path + (r.folder ? " of the folder " + r.folder : "") +
    " were not saved: " + r.steps + (r.steps === 1 ? " step" : " steps") + ", the last at " +
    new Date(r.time).toLocaleString() + ".";
  element("restore").onclick = () => restore(r).catch(fail);
  element("discard").onclick = () => forgetEdit(r.key).then(offerEdits, fail);
}

// Brings edits back: on the level of the data set given, where it is the
// same folder's; else on the level kept with them, saved by a download
// until the folder is given again.
async function restore(record) {
  element("restore-offer").hidden = true;
  let session = editor.sessionOf(record.key);
  const inSet = dataSet && dataSet.folder === record.folder && levels.options.has(record.path);
  if (!session) {
    let context;
    if (inSet) {
      context = await levelContext(record.path);
      if (context.problem) {
        say(record.path + " cannot be edited: " + context.problem);
        return;
      }
      Object.assign(context, { disk: context.bytes, bytes: record.base });
    } else {
      context = keptContext(record);
    }
    Object.assign(context, { script: record.script, savedScript: record.savedScript });
    const made = await editor.make(context);
    if (made.problem) {
      say("The edits to " + record.path + " cannot be brought back: " + made.problem);
      return;
    }
    session = made.session;
    if (!inSet) standalone = session;
  }
  if (editor.active) quitEditor();
  if (inSet && window.brevane.level !== record.path) {
    levels.select.value = record.path;
    rememberLevel(record.path);
    await choose(record.path, false);
  }
  if (!inSet) window.brevane.level = record.path;
  enterEditor(session);
  editor.say("The edits are back." + (session.root ? "" : canOpenFolders() ?
    " To save them into your folder, open it again with Open the data folder: they carry over." :
    " Save downloads the level."));
}

// Edits brought back before the data set was given go on in its level.
async function carryOver() {
  const s = standalone;
  if (!s || s.folder !== dataSet.folder || !levels.options.has(s.path)) return;
  standalone = null;
  const context = await levelContext(s.path);
  if (context.problem) return;
  Object.assign(s, { root: context.root, readFile: context.readFile, viewerFiles: context.viewerFiles,
    savedInPlace: context.savedInPlace, disk: context.bytes });
  editor.forget(s.key);
  s.key = context.key;
  editor.remember(s);
  if (window.brevane.level !== s.path) {
    levels.select.value = s.path;
    rememberLevel(s.path);
    await choose(s.path, false);
  }
  enterEditor(s);
  editor.keep();
  editor.say("The edits carry over to " + s.path + " of this folder.");
}

element("edit").addEventListener("click", (event) => toggleEditor(event).catch(fail));

// Opening the folder for reading and writing, where the browser can.
element("open-folder-line").hidden = !canOpenFolders();
element("open-folder").addEventListener("click", async () => {
  let handle = pendingHandle;
  try {
    if (handle) {
      if (!(await mayWrite(handle))) return;
      pendingHandle = null;
    } else {
      handle = await openFolder();
    }
  } catch (error) {
    if (error.name !== "AbortError") fail(error);
    return;
  }
  if (started && !dataSet) {
    say("Still starting: open the folder again in a moment.");
  } else if (started) {
    const address = new URL(location.href);
    address.searchParams.delete("level");
    history.replaceState(null, "", address);
    stash({ handle }).then(() => {
      for (const id of PICKERS) element(id).value = "";
      location.reload();
    }, fail);
  } else {
    window.brevane.givenMs = performance.now();
    begin({ handle });
  }
});

(async () => {
  offerEdits().catch(fail);
  const kept = await takeStash().catch(() => null);
  if (started) return;
  if (kept && kept.handle) {
    if (await mayRead(kept.handle)) {
      window.brevane.givenMs = performance.now();
      begin({ handle: kept.handle });
    } else {
      // The browser asks again after a reload: that needs a click.
      pendingHandle = kept.handle;
      element("open-folder").textContent = "Open " + kept.handle.name + " again";
      say("Open " + kept.handle.name + " again to go on.");
    }
  } else if (kept) {
    window.brevane.givenMs = performance.now();
    begin({ folder: kept.folder, byName: kept.byName ?? [], entries: keptEntries(kept.kept, keptBytes) });
  } else if (new URLSearchParams(location.search).has("demo") && location.protocol === "file:") {
    // A page opened from a file may fetch nothing, the sample beside it neither.
    say("A page opened from a file cannot show the sample data set: the browser lets it read only the files " +
      "you pick. brevane-tool sample my-set makes one; pick that folder.");
  } else if (new URLSearchParams(location.search).has("demo")) {
    window.brevane.givenMs = 0;
    begin(await demoEntries());
  } else {
    say("No data set yet.");
  }
})().catch(fail);
