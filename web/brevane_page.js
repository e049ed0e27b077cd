// The page around the viewer: it takes a data set (a picked folder, data
// files picked one by one, or the sample with ?demo), says where in it the
// data files are and what the viewer will make of each (as `brevane-tool
// check` does), lists its levels, runs the viewer on the chosen one and
// edits it. Each concern has a file of its own: page_state.js holds what the
// page knows and says, page_module.js makes the viewer's modules,
// page_levels.js shows the data set's files and levels, page_run.js runs the
// viewer, page_sessions.js keeps the editor's sessions, page_kept.js brings
// kept edits back; data_set.js reads the data set, folder_access.js opens a
// folder for writing, level_list.js lists the levels, viewer_run.js runs the
// viewer, editor.js and the edit_*.js files edit a level, brevane_page.css
// lays the page out. This file starts a data set and wires the page's
// controls (startPage).
"use strict";

import { DataSet, demoEntries, entriesToKeep, keptEntries, pickedEntries, viewerFilesOf } from "./data_set.js";
import { Editor } from "./editor.js";
import { canOpenFolders, folderEntries, mayRead, mayWrite, openFolder } from "./folder_access.js";
import { LevelList, levelName, rememberLevel, wantedLevel } from "./level_list.js";
import { carryOver, offerEdits } from "./page_kept.js";
import { levelPaths, showFolder } from "./page_levels.js";
import { compileViewer, makeModule } from "./page_module.js";
import { choose, newRun, toggleEditor } from "./page_run.js";
import { editLevel, quitEditor, sessionKey } from "./page_sessions.js";
import { element, fail, page, say } from "./page_state.js";
import { keptBytes, stash, takeStash } from "./stash.js";
import { guardMap, savePng } from "./viewer_run.js";

// source: a data set's entries, or the files just picked, which are placed
// once the engine has named its files.
async function start(source) {
  say("Looking for the data files…");
  const note = source.note;
  const module = await makeModule({ print: () => {}, printErr: console.error });
  if (source.files) source = pickedEntries(source.files, viewerFilesOf(module));
  if (source.handle) {
    page.folderHandle = source.handle;
    source = await folderEntries(source.handle, viewerFilesOf(module));
  }
  if (page.editor.active) quitEditor();
  page.dataSet = new DataSet(module, source);
  const where = page.dataSet.locate();
  showFolder(source, where);
  page.dataSet.enter(where.used);
  const fixed = page.dataSet.found(page.dataSet.viewerFiles[page.dataSet.viewerFiles.length - 1]);
  // A levels folder of thousands of files is listed after the first frame,
  // unless a level is asked for by name or edits brought back need its level.
  const listNow = new URLSearchParams(location.search).get("level") || page.standalone;
  const paths = listNow ? levelPaths(fixed) : [fixed];
  const wanted = wantedLevel(paths, fixed);
  page.levels.show(paths, wanted.path);
  page.listed = listNow ? paths : null;
  page.listing = null;
  if (wanted.unknown !== null) {
    element("folder-state").textContent +=
      " There is no level " + wanted.unknown + "; " + levelName(fixed) + " is shown.";
  }
  if (note) element("folder-state").textContent += " " + note;
  await choose(wanted.path, true);
  await carryOver();
  await offerEdits();
}

function begin(source) {
  page.started = true;
  start(source).catch(fail);
}

const PICKERS = ["folder", "data-files"];

// A folder, or data files, picked. The picker is emptied once its files
// are taken: a pick of the same files again is a new pick, and no later pick
// brings these along.
function picked(input) {
  const given = performance.now();
  const files = [...input.files];
  if (files.length === 0) return;
  input.value = "";
  if (page.started && !page.dataSet) {
    say("Still starting: pick the data set again in a moment.");
  } else if (page.started) {
    // A new data set: the level of the old one means nothing to it.
    const address = new URL(location.href);
    address.searchParams.delete("level");
    history.replaceState(null, "", address);
    const source = pickedEntries(files, page.dataSet.viewerFiles);
    stash({ folder: source.folder, byName: source.byName, files: entriesToKeep(page.dataSet, source.entries) }).then(
      () => {
        // Firefox gives a reloaded page the files its pickers held, the old
        // folder's among them: the new load takes the stash alone.
        for (const id of PICKERS) element(id).value = "";
        location.reload();
      },
      (error) => startHere(files, given, error),
    );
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
  if (page.editor.active) quitEditor();
  page.editor.forgetAll();
  page.standalone = null;
  page.folderHandle = null;
  page.pendingHandle = null;
  Object.assign(window.brevane, { givenMs: given, firstFrameMs: null, read: [], levelsCounted: false });
  begin({ files, note: "This browser keeps nothing for the page: edits will not survive a reload." });
}

// The page's state for the tests, the viewer's wasm on its way, and the
// page's controls wired; what was picked or kept before the page started is
// taken as well.
function startPage() {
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
    frames: 0,
    ended: false,
    status: null,
    givenMs: null,
    firstFrameMs: null,
    frameMs: null,
    ticks: [],
    tickMs: null,
    runs: 0,
    read: [],
    level: null,
    levelsCounted: false,
    factsAway: null,
    countedMs: null,
    editing: false,
    editSteps: 0,
    editPosition: 0,
    editSelected: 0,
    kept: null,
    zoom: 1,
    editSaid: "",
    dabMs: [],
    dabWorkMs: [],
    questions: 0,
    drawMs: [],
    heightsShown: false,
    enter: null,
    enterEvents: [],
  };

  compileViewer();
  page.levels = new LevelList(element("level"));
  guardMap(element("map"));
  page.editor = new Editor(element("map"), makeModule);

  // What was picked while the scripts still loaded is taken as well.
  for (const id of PICKERS) {
    element(id).addEventListener("change", (event) => picked(event.target));
    if (element(id).files.length > 0) picked(element(id));
  }

  element("level").addEventListener("change", (event) => {
    rememberLevel(event.target.value);
    (page.editor.active ? editLevel(event.target.value) : choose(event.target.value, false)).catch(fail);
  });

  element("restart").addEventListener("click", () => newRun(true).catch(fail));

  element("png").addEventListener("click", () => {
    const name = levelName(window.brevane.level);
    savePng((name.includes(".") ? name.substring(0, name.lastIndexOf(".")) : name) + ".png");
  });

  // Each level's mark in the list: whether it holds edits not saved.
  page.editor.onUnsaved = (session) => {
    if (page.dataSet && session.key === sessionKey(session.path))
      page.levels.markUnsaved(session.path, session.unsaved());
  };

  // The browser's own timing of the events of a click on the edit button
  // (Event Timing, where it is given): from the input to the next frame.
  if (typeof PerformanceObserver === "function" && (PerformanceObserver.supportedEntryTypes || []).includes("event")) {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        if (entry.target && entry.target.id === "edit") {
          window.brevane.enterEvents.push({
            name: entry.name,
            durationMs: entry.duration,
            inputDelayMs: entry.processingStart - entry.startTime,
            processingMs: entry.processingEnd - entry.processingStart,
          });
        }
      }
    }).observe({ type: "event", durationThreshold: 16, buffered: true });
  }

  element("edit").addEventListener("click", (event) => toggleEditor(event).catch(fail));

  // Opening the folder for reading and writing, where the browser can.
  element("open-folder-line").hidden = !canOpenFolders();

  element("open-folder").addEventListener("click", async () => {
    let handle = page.pendingHandle;
    try {
      if (handle) {
        if (!(await mayWrite(handle))) return;
        page.pendingHandle = null;
      } else {
        handle = await openFolder();
      }
    } catch (error) {
      if (error.name !== "AbortError") fail(error);
      return;
    }
    if (page.started && !page.dataSet) {
      say("Still starting: open the folder again in a moment.");
    } else if (page.started) {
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
    if (page.started) return;
    if (kept && kept.handle) {
      if (await mayRead(kept.handle)) {
        window.brevane.givenMs = performance.now();
        begin({ handle: kept.handle });
      } else {
        // The browser asks again after a reload: that needs a click.
        page.pendingHandle = kept.handle;
        element("open-folder").textContent = "Open " + kept.handle.name + " again";
        say("Open " + kept.handle.name + " again to go on.");
      }
    } else if (kept) {
      window.brevane.givenMs = performance.now();
      begin({ folder: kept.folder, byName: kept.byName ?? [], entries: keptEntries(kept.kept, keptBytes) });
    } else if (new URLSearchParams(location.search).has("demo") && location.protocol === "file:") {
      // A page opened from a file may fetch nothing, the sample beside it neither.
      say(
        "A page opened from a file cannot show the sample data set: the browser lets it read only the files " +
          "you pick. brevane-tool sample my-set makes one; pick that folder.",
      );
    } else if (new URLSearchParams(location.search).has("demo")) {
      window.brevane.givenMs = 0;
      begin(await demoEntries());
    } else {
      say("No data set yet.");
    }
  })().catch(fail);
}

startPage();
