// The viewer's run of the chosen level, and the editor taking the map from
// it and giving it back.
import { levelName } from "./level_list.js";
import { makeModule } from "./page_module.js";
import { countLevels, showChecks, showChosenFacts, showFacts } from "./page_levels.js";
import { enterEditor, sessionFor, sessionKey, showEditing } from "./page_sessions.js";
import { element, page, say } from "./page_state.js";
import { startRun } from "./viewer_run.js";

export function report(state) {
  Object.assign(window.brevane, {
    frames: state.frames,
    ended: state.ended,
    status: state.status,
    frameMs: state.frameMs ?? null,
    ticks: state.ticks,
    tickMs: state.tickMs ?? null,
  });
  if (state.frames > 0 && window.brevane.firstFrameMs === null) window.brevane.firstFrameMs = performance.now();
  if (state.frames > 0 || state.ended) countLevels();
  if (state.ended && !page.editor.active) {
    say(
      state.status === 1
        ? "The viewer has ended: Restart runs it again."
        : "The viewer could not start (status " + state.status + ").",
    );
  }
}

export async function newRun(focus) {
  window.brevane.runs += 1;
  Object.assign(window.brevane, { frames: 0, ended: false, status: null, ticks: [], tickMs: null });
  const made = await startRun(makeModule, page.startFiles, report);
  if (made.stale) return;
  if (focus) made.canvas.focus();
  element("restart").disabled = false;
  element("png").disabled = false;
  element("edit").disabled = false;
  say("Running: with the map focused, Escape ends it.");
}

// Runs the level, its module made while its files are read; then lists what
// check says of them, in the 70 ms before the first tick.
export async function choose(path, focus) {
  window.brevane.level = path;
  showChosenFacts(path);
  const session = page.editor.sessionOf(sessionKey(path));
  // A level being edited runs as it would be saved.
  page.startFiles = session ? session.viewerFiles(session.engine.bytes()) : page.dataSet.viewerStart(path);
  await newRun(focus);
  if (window.brevane.level !== path) return;
  window.brevane.read = page.dataSet.read;
  showChecks(page.dataSet.check(path));
  showFacts(path);
}

export async function toggleEditor(event) {
  const began = performance.now();
  if (page.editor.active) {
    const session = page.editor.session;
    const bytes = page.editor.leave();
    showEditing(false);
    page.startFiles = session.viewerFiles(bytes);
    await newRun(true);
    return;
  }
  let session = page.dataSet ? page.editor.sessionOf(sessionKey(window.brevane.level)) : page.standalone;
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
  const enter = {
    shownMs: shown - event.timeStamp,
    workMs: shown - began,
    makeMs: made - before,
    enterMs: shown - made,
    paintMs: null,
  };
  requestAnimationFrame(() =>
    setTimeout(() => {
      enter.paintMs = performance.now() - event.timeStamp;
      window.brevane.enter = enter;
    }, 0),
  );
}
