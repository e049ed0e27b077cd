// The editor's sessions: one is kept per level edited, so that leaving the
// editor and coming back goes on where it was; what the editor needs of a
// level of the data set, or of edits kept with no data set; entering,
// leaving, and editing another level.
import { below } from "./folder_access.js";
import { levelName, rememberLevel } from "./level_list.js";
import { showChecks, showChosenFacts, showFacts } from "./page_levels.js";
import { element, page, say } from "./page_state.js";
import { stopRun } from "./viewer_run.js";

export function sessionKey(path) {
  return page.dataSet ? page.dataSet.folder + "\n" + page.dataSet.picked(path) : "";
}

// The bytes of a file of the data set as it is now, read afresh; null when it cannot be read.
export async function readNow(path) {
  const entry = page.dataSet.files.get(page.dataSet.picked(path));
  if (!entry || entry.size > page.dataSet.mostBytes) return null;
  try {
    return new Uint8Array(await entry.read());
  } catch (error) {
    return null;
  }
}

const VIEWER_LEVEL = "levels/levl2131.dat";

// What the editor needs of the level at path of the data set.
export async function levelContext(path) {
  const bytes = await page.dataSet.fill(path);
  if (!bytes)
    return {
      problem: page.dataSet
        .check(path)
        .split("\n")
        .filter((l) => l !== "")
        .pop(),
    };
  return Object.assign(await setContext(path), { bytes });
}

// The same but the level's bytes, for a path that may hold no level yet.
export async function setContext(path) {
  const palette = await page.dataSet.fill(page.dataSet.found(page.dataSet.viewerFiles[1]));
  const root = page.folderHandle ? await below(page.folderHandle, page.dataSet.base).catch(() => null) : null;
  const set = page.dataSet;
  return {
    key: sessionKey(path),
    folder: page.dataSet.folder,
    picked: page.dataSet.picked(path),
    path,
    name: levelName(path),
    palette,
    root,
    readFile: readNow,
    // The level saved into the folder: the list's facts are of the file as it is now.
    savedInPlace: (saved) => {
      // A file the page has not read (new, or gone and made again) is listed once the folder is opened again.
      if (set !== page.dataSet || !page.levels.options.has(path) || !page.dataSet.files.has(page.dataSet.picked(path)))
        return;
      page.dataSet.replace(path, saved);
      showFacts(path, true);
    },
    // The viewer's run of the level as edited: the set's files, the level's bytes in place of the file's.
    viewerFiles: async (edited) =>
      (await page.dataSet.viewerStart(path))
        .filter((f) => f.path !== VIEWER_LEVEL)
        .concat([{ path: VIEWER_LEVEL, bytes: edited }]),
  };
}

// Edits kept in IndexedDB and brought back before any data set is given:
// the level and the palette kept with them are all there is.
export function keptContext(record) {
  return {
    key: "kept " + record.id,
    folder: record.folder,
    picked: record.picked,
    path: record.path,
    name: record.name,
    bytes: record.base,
    disk: record.disk,
    palette: record.palette,
    root: null,
    keptHandle: record.handle || null,
    readFile: null,
    viewerFiles: async (edited) =>
      (record.palette ? [{ path: "data/pal0-c.dat", bytes: record.palette }] : []).concat([
        { path: VIEWER_LEVEL, bytes: edited },
      ]),
  };
}

export function showEditing(editing) {
  element("edit").textContent = editing ? "Back to the viewer" : "Edit this level";
  element("edit").disabled = false;
  element("level").disabled = page.levels.options.size === 0;
  element("restart").disabled = editing || !page.dataSet;
}

// The session of a level of the data set: the one open in this page, else
// a new one, which keeps its edits in records of its own from its first
// step. { session } or { problem }. A level asked for twice while its module
// is made gets the one session. Edits kept by an earlier page come back only
// through the offer (restore), which asks where the folder's file changed.
export async function sessionFor(path) {
  const key = sessionKey(path);
  const kept = page.editor.sessionOf(key);
  if (kept) return { session: kept };
  if (!page.making.has(key)) {
    page.making.set(
      key,
      (async () => {
        const context = await levelContext(path);
        return context.problem ? context : page.editor.make(context);
      })().finally(() => page.making.delete(key)),
    );
  }
  return page.making.get(key);
}

export function enterEditor(session) {
  stopRun();
  page.editor.enter(session, [...page.levels.options.keys()]);
  showEditing(true);
  element("state").textContent = "";
  say(
    "Editing " +
      session.path +
      ": the editor's keys work while the map has the focus (? lists them). Back to " +
      "the viewer runs the level as edited.",
  );
}

// Another level chosen while editing: it is edited in its turn, and every
// level keeps its own history and view meanwhile.
export async function editLevel(path) {
  const before = page.editor.session;
  window.brevane.level = path;
  const made = await sessionFor(path);
  if (window.brevane.level !== path) return;
  if (made.problem) {
    window.brevane.level = before.path;
    page.levels.select.value = before.path;
    rememberLevel(before.path);
    showChosenFacts(before.path);
    page.editor.say(levelName(path) + " cannot be edited: " + made.problem + ". Still editing " + before.path + ".");
    return;
  }
  showChecks(page.dataSet.check(path));
  showFacts(path);
  enterEditor(made.session);
  page.editor.say("Editing " + path + (made.session.engine.steps() > 0 ? ", its history as it was" : "") + ".");
}

// Leaves the editor without a run (a new data set comes).
export function quitEditor() {
  page.editor.leave();
  showEditing(false);
}
