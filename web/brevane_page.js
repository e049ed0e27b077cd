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
import { dropKept, holdKept, letGo, listKept, takeKept } from "./edit_keep.js";
import { askConflict, differences, showOffer } from "./edit_restore.js";
import { Editor } from "./editor.js";
import { below, canOpenFolders, folderEntries, mayRead, mayWrite, openFolder } from "./folder_access.js";
import { belongsTo, fileAgainst, keptName } from "./keep_rules.js";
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
// records are selected, the state of the history last kept in IndexedDB
// (its id, steps, position and unsaved steps), the zoom, what it said last,
// the time from each dab's pointer event, and from its handler, to the
// redrawn map, and of the end of each step (ms), each map's drawing time,
// and how many questions a save asked; whether the heights view is shown;
// entering the editor: from the click to the editor shown, the handler's own
// part of that, and to the next display frame (ms), and the browser's
// timing of the click's events where it gives one.
window.brevane = {
  frames: 0, ended: false, status: null, givenMs: null, firstFrameMs: null, frameMs: null, ticks: [],
  tickMs: null, runs: 0, read: [], level: null, levelsCounted: false, countedMs: null, factsAway: null,
  editing: false, editSteps: 0, editPosition: 0, editSelected: 0, kept: null, zoom: 1, editSaid: "", dabMs: [],
  dabWorkMs: [], questions: 0, drawMs: [], heightsShown: false, enter: null, enterEvents: [],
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
  await listLevels(away?.paths);
  // Another data set came meanwhile (see startHere).
  if (set !== dataSet) return away?.stop();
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

// Every level of the data set in the list, once: the first frame shows the
// viewer's level alone, and a folder of thousands is listed after it, or as
// soon as kept edits brought back must know what the folder holds. found:
// the level files as the worker listed them, where it did.
let listed = null;  // the paths listed, or to be listed
let listing = null;  // the promise of their list
function listLevels(found) {
  if (listed === null) {
    listed = levelPaths(dataSet.found(dataSet.viewerFiles[dataSet.viewerFiles.length - 1]), found);
    listing = levels.showInSlices(listed);
  }
  return listing || Promise.resolve();
}

// Every level file of the data set (as the engine lists them, here or in
// the worker), the viewer's own first when it is missing.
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
  listing = null;
  if (wanted.unknown !== null) {
    element("folder-state").textContent += " There is no level " + wanted.unknown + "; " + levelName(fixed) +
      " is shown.";
  }
  if (note) element("folder-state").textContent += " " + note;
  await choose(wanted.path, true);
  await carryOver();
  await offerEdits();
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
  editor.forgetAll();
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
  return Object.assign(await setContext(path), { bytes });
}

// The same but the level's bytes, for a path that may hold no level yet.
async function setContext(path) {
  const palette = await dataSet.fill(dataSet.found(dataSet.viewerFiles[1]));
  const root = folderHandle ? await below(folderHandle, dataSet.base).catch(() => null) : null;
  const set = dataSet;
  return {
    key: sessionKey(path), folder: dataSet.folder, picked: dataSet.picked(path), path, name: levelName(path),
    palette, root, readFile: readNow,
    // The level saved into the folder: the list's facts are of the file as it is now.
    savedInPlace: (saved) => {
      // A file the page has not read (new, or gone and made again) is listed once the folder is opened again.
      if (set !== dataSet || !levels.options.has(path) || !dataSet.files.has(dataSet.picked(path))) return;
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
    key: "kept " + record.id, folder: record.folder, picked: record.picked, path: record.path, name: record.name,
    bytes: record.base, disk: record.disk, palette: record.palette, root: null, keptHandle: record.handle || null,
    readFile: null,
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

// The session of a level of the data set: the one open in this page, else
// a new one, which keeps its edits in records of its own from its first
// step. { session } or { problem }. A level asked for twice while its module
// is made gets the one session. Edits kept by an earlier page come back only
// through the offer (restore), which asks where the folder's file changed.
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

// Kept edits, and where they belong: "here" (the data set open now, the
// same folder by its handle where both have one, else by its name), "none"
// (no data set yet) or "other-folder".
async function whereKept(record) {
  if (!dataSet) return "none";
  const root = folderHandle ? await below(folderHandle, dataSet.base).catch(() => null) : null;
  let sameEntry = null;
  if (root && record.handle && record.handle.isSameEntry) {
    sameEntry = await record.handle.isSameEntry(root).catch(() => false);
  }
  return belongsTo(record, { folder: dataSet.folder, picked: dataSet.picked(record.path) }, sameEntry);
}

// Every level's edits kept from an earlier load and not saved, offered back
// each on its own, the newest first.
async function offerEdits() {
  const kept = await listKept().catch(() => []);
  const items = [];
  for (const head of kept) items.push({ head, where: await whereKept(head) });
  showOffer(items, (head) => restore(head).catch(fail), (head) => dropKept(head.id).then(offerEdits, fail));
}

// The session of kept edits on a level of the data set: the kept level and
// its steps (kept: go on in the kept records), or the applied steps replayed
// on the folder's file (replay). Gives the session, or says why not.
async function keptSession(record, context, { replay, now, path }) {
  Object.assign(context, replay ?
    { bytes: now, disk: now, script: record.applied, position: null, kept: null } :
    { bytes: record.base, disk: now, script: record.lines.join(""), position: record.position,
      kept: { id: record.id, steps: record.steps, saved: record.saved } });
  if (path && path !== context.path) Object.assign(context, await setContext(path), { disk: null });
  const made = await editor.make(context);
  if (made.problem) {
    say((replay ? "The edits do not replay onto " + record.path + " of your folder: " :
      "The edits to " + record.path + " cannot be brought back: ") + made.problem);
    return null;
  }
  // Going on in the kept records: they say where the level is kept now.
  if (made.session.keptId === record.id) made.session.keeper.relocate(made.session.keptLevel());
  return made.session;
}

// A path beside path, named after name, that neither the folder nor a
// level open in this page has.
function freePath(path, name) {
  const folder = path.substring(0, path.lastIndexOf("/") + 1);
  const taken = new Set([...levels.options.keys()].map(levelName));
  for (;;) {
    const candidate = folder + keptName(name, taken);
    if (!editor.sessionOf(sessionKey(candidate))) return candidate;
    taken.add(levelName(candidate));
  }
}

// What the folder's file holds against the level kept edits were made on;
// when it differs, asks, and gives "replay", "keep" (with the new path) or
// "drop"; "same" when it is that level.
async function folderAgainst(record, palette) {
  const now = levels.options.has(record.path) ? await readNow(record.path) : null;
  const against = fileAgainst(record.disk, now);
  if (against === "same") return { answer: "same", now };
  const newPath = against === "missing" ? record.path : freePath(record.path, record.name);
  const lines = now ? await differences(makeModule, palette, record.disk, now) : [];
  const answer = await askConflict({ path: record.path, steps: record.position ?? record.steps, against, lines,
    newPath });
  return { answer, now, newPath };
}

// Kept edits brought back on their level of the data set open now, asking
// first when the folder's file is not the level they were made on: the
// session, null when they could not be, or "dropped".
async function restoreHere(record, context) {
  const { answer, now, newPath } = await folderAgainst(record, context.palette);
  if (answer === "drop") {
    letGo(record.id);
    await dropKept(record.id);
    say("The edits to " + record.path + " are dropped.");
    await offerEdits();
    return "dropped";
  }
  return keptSession(record, context, { replay: answer === "replay", now, path: answer === "keep" ? newPath : null });
}

// Brings kept edits back: on the level of the data set given, where they
// belong to it (asking first when the folder's file is not the level they
// were made on); else on the level kept with them, saved by a download
// until their folder is given again.
async function restore(head) {
  const record = await takeKept(head.id);
  if (!record) {
    say("The edits to " + head.path + " are no longer kept.");
    await offerEdits();
    return;
  }
  if (!(await holdKept(record.id))) {
    say("The edits to " + head.path + " are open in another tab.");
    await offerEdits();
    return;
  }
  element("restore-offer").hidden = true;
  const where = await whereKept(record);
  let session = null;
  let apart = null;
  if (where === "here") {
    // What the folder holds, all of it, before the edits are placed in it.
    await listLevels();
    const context = await setContext(record.path);
    const open = editor.sessionOf(context.key);
    if (open && open.engine.forgotten() + open.engine.steps() > 0) {
      // The level has a history of its own in this page: the kept edits go on beside it, on the level they
      // were made on, under a name of their own.
      apart = freePath(record.path, record.name);
      session = await keptSession(record, context, { replay: false, now: null, path: apart });
    } else {
      if (open) {
        // Opened in this page and left as it was read: the kept edits take its place.
        editor.forget(open.key);
        await open.keeper.forget();
      }
      session = await restoreHere(record, context);
      if (session === "dropped") return;
    }
  } else {
    const context = Object.assign(keptContext(record), { script: record.lines.join(""), position: record.position,
      kept: record.legacy ? null : { id: record.id, steps: record.steps, saved: record.saved } });
    const made = await editor.make(context);
    if (made.problem) say("The edits to " + record.path + " cannot be brought back: " + made.problem);
    else session = made.session;
    if (session) standalone = session;
  }
  if (!session) {
    letGo(record.id);
    await offerEdits();
    return;
  }
  if (session.keptId !== record.id) {
    // Kept anew (a legacy record, or another step count): the old record goes once the new one is written.
    letGo(record.id);
    session.keeper.update(session.engine).then((kept) => kept && dropKept(record.id));
  }
  await showSession(session, where === "here" && levels.options.has(session.path));
  const saving = session.root ? (session.disk === null ? " Save writes them as " + session.path + "." : "") :
    canOpenFolders() ? " To save them into your folder, open it again with Open the data folder: they carry over." :
      " Save downloads the level.";
  editor.say((apart ? record.path + " has a history of its own in this page: the kept edits are back beside it, " +
    "on the level they were made on." : "The edits are back.") + saving);
  await offerEdits();
}

// The editor on session, its level chosen in the list where it is there.
async function showSession(session, inList) {
  if (editor.active) quitEditor();
  if (inList && window.brevane.level !== session.path) {
    levels.select.value = session.path;
    rememberLevel(session.path);
    await choose(session.path, false);
  }
  if (!inList) window.brevane.level = session.path;
  enterEditor(session);
}

// Edits brought back before the data set was given go on in its level,
// where they belong to it and it is the level they were made on; else the
// page asks.
async function carryOver() {
  const s = standalone;
  if (!s) return;
  const record = { folder: s.folder, picked: s.picked, path: s.path, name: s.name, handle: s.keptHandle,
    disk: s.disk, steps: s.engine.forgotten() + s.engine.position() };
  if ((await whereKept(record)) !== "here") return;
  await listLevels();
  standalone = null;
  const context = await setContext(s.path);
  const { answer, now, newPath } = await folderAgainst(record, context.palette);
  if (answer === "drop") {
    if (editor.active && editor.session === s) quitEditor();
    editor.forget(s.key);
    await s.keeper.forget();
    say("The edits to " + s.path + " are dropped.");
    return;
  }
  if (answer === "replay") {
    const made = await keptSession({ ...record, applied: s.engine.script() }, context, { replay: true, now });
    if (!made) return;
    editor.forget(s.key);
    const kept = made.keeper.update(made.engine);
    await showSession(made, true);
    await kept;
    await s.keeper.forget();
    editor.say("The edits are replayed onto " + made.path + " of this folder.");
    return;
  }
  const path = answer === "keep" ? newPath : s.path;
  const placed = path === s.path ? context : await setContext(path);
  Object.assign(s, { root: placed.root, readFile: placed.readFile, viewerFiles: placed.viewerFiles,
    savedInPlace: placed.savedInPlace, disk: answer === "keep" ? null : now, path, name: levelName(path),
    picked: dataSet.picked(path) });
  editor.forget(s.key);
  s.key = sessionKey(path);
  editor.remember(s);
  s.keeper.relocate(s.keptLevel());
  await showSession(s, levels.options.has(path));
  editor.say(answer === "keep" ? "The edits stay on the level they were made on: Save writes them as " + path + "." :
    "The edits carry over to " + s.path + " of this folder.");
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
