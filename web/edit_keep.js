// Nothing of an edit is lost with the tab: as each step is made, the page
// keeps it in IndexedDB, so that after a reload, a closed tab or a crash it
// can offer the edits back (replaying the kept script on the kept level
// gives the same level).
//
// A level's kept edits are an id (one per editing of a level) and three
// kinds of record:
//   kept-levels  id -> { id, folder, picked, path, name, handle, base, disk, palette }
//                the level the history began with (base), what the file in
//                the folder held as far as the page knew (disk, null: the
//                base; a level kept under a new name has no file yet), the
//                data set's palette, and where the level belongs: the picked
//                folder's name, the level's path below it (picked) and in
//                the data set (path), its name, and the data set folder's
//                handle where the folder was opened for writing. Written once
//                per session, and again when a save changes disk.
//   kept-heads   id -> { id, folder, picked, path, name, steps, position, saved, time }
//                the history's state, written at every step: its steps and
//                position counted from its start, the file last saved
//                ({ at, common }, keep_rules.js) and when.
//   kept-steps   [id, n] -> the script lines of step n (1, 2, ...)
// So a step costs one small record, whatever the length of the history.
//
// The API, per level: keepLevel, keepSteps (through a Keeper), listKept,
// takeKept, dropKept; holdKept marks the edits as open in this tab, so that
// no other tab offers them meanwhile.
"use strict";

import { EDITS, KEPT_HEADS, KEPT_LEVELS, KEPT_STEPS, done, finished, sharedDatabase } from "./idb.js";
import { afterPushing, savedAt, stepsToKeep, unsavedSteps } from "./keep_rules.js";

export function keepingPossible() {
  return typeof indexedDB !== "undefined" && indexedDB !== null;
}

export function newKeptId() {
  if (window.crypto && crypto.randomUUID) return crypto.randomUUID();
  return Date.now().toString(36) + "-" + Math.random().toString(36).substring(2);
}

const LOCK = "brevane-kept ";
const held = new Map(); // id -> the function that lets the lock go

// Marks the edits of id as open in this tab while it lives (or until
// letGo): other tabs do not offer them. False where another tab has them.
export async function holdKept(id) {
  if (held.has(id)) return true;
  if (!navigator.locks) return true;
  return new Promise((resolve) => {
    navigator.locks
      .request(LOCK + id, { ifAvailable: true }, (lock) => {
        if (!lock) {
          resolve(false);
          return null;
        }
        resolve(true);
        return new Promise((release) => {
          held.set(id, release);
        });
      })
      .catch(() => resolve(true));
  });
}

export function letGo(id) {
  const release = held.get(id);
  held.delete(id);
  if (release) release();
}

async function heldElsewhere() {
  if (!navigator.locks || !navigator.locks.query) return new Set();
  const { held: locks } = await navigator.locks.query();
  return new Set(
    locks
      .map((lock) => lock.name)
      .filter((name) => name.startsWith(LOCK))
      .map((name) => name.substring(LOCK.length)),
  );
}

function stepRange(id, after) {
  return IDBKeyRange.bound([id, after + 1], [id, Infinity]);
}

// Writes the level a session's edits are made on. level: { folder, picked,
// path, name, handle, base, disk, palette }. A handle the storage cannot
// hold is left out (the names then decide where the edits belong).
export async function keepLevel(id, level) {
  const db = await sharedDatabase();
  const put = async (record) => {
    const t = db.transaction(KEPT_LEVELS, "readwrite");
    t.objectStore(KEPT_LEVELS).put(record, id);
    await finished(t);
  };
  const record = { id, ...level, handle: level.handle || null };
  try {
    await put(record);
    return record.handle;
  } catch (error) {
    if (!record.handle || error.name !== "DataCloneError") throw error;
    await put({ ...record, handle: null });
    return null;
  }
}

// Writes a session's history: head (its state now), and, where steps were
// pushed, the lines of steps from + 1 on in place of every kept step past from.
async function writeSteps(id, head, from, lines) {
  const db = await sharedDatabase();
  const t = db.transaction([KEPT_HEADS, KEPT_STEPS], "readwrite");
  const steps = t.objectStore(KEPT_STEPS);
  if (from !== null) {
    steps.delete(stepRange(id, from));
    lines.forEach((text, i) => {
      if (text !== null) steps.put(text, [id, from + 1 + i]);
    });
  }
  t.objectStore(KEPT_HEADS).put({ id, ...head }, id);
  await finished(t);
}

// The kept edits that are not saved and not open in any tab, the newest
// first: { id, folder, picked, path, name, steps, position, unsaved, time }
// (legacy: kept by the page of before, as one script). Records whose steps
// are all saved and that no tab has open are dropped on the way.
export async function listKept() {
  if (!keepingPossible()) return [];
  const db = await sharedDatabase();
  const open = await heldElsewhere();
  const t = db.transaction([KEPT_HEADS, EDITS], "readonly");
  const [heads, old] = await Promise.all([
    done(t.objectStore(KEPT_HEADS).getAll()),
    done(t.objectStore(EDITS).getAll()),
  ]);
  const found = [];
  for (const head of heads) {
    if (open.has(head.id)) continue;
    const unsaved = unsavedSteps(head.saved, head.position);
    if (unsaved === 0) dropKept(head.id).catch(() => {});
    else found.push({ ...head, unsaved });
  }
  for (const r of old) {
    const id = "legacy " + r.key;
    if (open.has(id)) continue;
    if (r.script === r.savedScript) {
      dropKept(id).catch(() => {});
      continue;
    }
    found.push({
      id,
      legacy: true,
      folder: r.folder,
      picked: r.key.split("\n").pop(),
      path: r.path,
      name: r.name,
      steps: r.steps,
      position: r.steps,
      unsaved: r.steps,
      time: r.time,
    });
  }
  return found.sort((a, b) => b.time - a.time);
}

// Everything kept of id: its head and level (disk: the bytes, or null for
// no file), lines, the script lines of its steps in order (their whole
// script, undone steps included), and applied, the script of the steps up
// to its position; null when nothing is kept. A legacy record gives its
// script as one line and no position (all of it is applied).
export async function takeKept(id) {
  const db = await sharedDatabase();
  if (id.startsWith("legacy ")) {
    const r = await done(db.transaction(EDITS, "readonly").objectStore(EDITS).get(id.substring(7)));
    if (!r) return null;
    return {
      id,
      legacy: true,
      folder: r.folder,
      picked: r.key.split("\n").pop(),
      path: r.path,
      name: r.name,
      handle: null,
      base: r.base,
      disk: r.base,
      palette: r.palette,
      lines: [r.script],
      applied: r.script,
      steps: null,
      position: null,
      saved: savedAt(0),
      time: r.time,
    };
  }
  const t = db.transaction([KEPT_LEVELS, KEPT_HEADS, KEPT_STEPS], "readonly");
  const steps = t.objectStore(KEPT_STEPS);
  const [level, head, lines, keys] = await Promise.all([
    done(t.objectStore(KEPT_LEVELS).get(id)),
    done(t.objectStore(KEPT_HEADS).get(id)),
    done(steps.getAll(stepRange(id, -Infinity))),
    done(steps.getAllKeys(stepRange(id, -Infinity))),
  ]);
  if (!level || !head) return null;
  const applied = lines.filter((_, i) => keys[i][1] <= head.position).join("");
  return { ...level, ...head, disk: level.disk === "base" ? level.base : level.disk, lines, applied };
}

export async function dropKept(id) {
  const db = await sharedDatabase();
  if (id.startsWith("legacy ")) {
    const t = db.transaction(EDITS, "readwrite");
    t.objectStore(EDITS).delete(id.substring(7));
    return finished(t);
  }
  const t = db.transaction([KEPT_LEVELS, KEPT_HEADS, KEPT_STEPS], "readwrite");
  t.objectStore(KEPT_LEVELS).delete(id);
  t.objectStore(KEPT_HEADS).delete(id);
  t.objectStore(KEPT_STEPS).delete(stepRange(id, -Infinity));
  return finished(t);
}

// Keeps one session's edits as it goes: after each change, update(engine)
// works out what is new and writes only that, one write after the other;
// changes that come while a write is under way go into the next one.
// level: what keepLevel writes, once, before the first step; from: what is
// kept already ({ steps, saved } where the session goes on with kept
// records, else null); told(state) hears { id, steps, position, unsaved }
// after each write, trouble(error) once when the storage refuses.
export class Keeper {
  constructor(id, level, from, told, trouble) {
    Object.assign(this, { id, level, told, trouble });
    this.written = from !== null;
    this.steps = from ? from.steps : 0; // the steps kept, counted from the history's start
    this.saved = from ? from.saved : savedAt(0);
    this.pushed = 0;
    this.position = this.steps;
    this.pending = null; // { from, lines } not written yet
    this.writing = null; // the write under way
    this.next = null; // the write after it
    this.broken = !keepingPossible();
    if (!this.broken) holdKept(id);
  }

  // After a restore: the engine's steps so far are the kept ones.
  started(engine) {
    this.pushed = engine.pushed();
    this.position = engine.forgotten() + engine.position();
  }

  head() {
    return {
      folder: this.level.folder,
      picked: this.level.picked,
      path: this.level.path,
      name: this.level.name,
      handle: this.level.handle || null,
      steps: this.steps,
      position: this.position,
      saved: this.saved,
      time: Date.now(),
    };
  }

  // The level is kept as level now (another folder, another name, or what
  // its file holds): written again with the next write.
  relocate(level) {
    this.level = level;
    this.levelChanged = this.written;
    return this.write();
  }

  state() {
    return {
      id: this.id,
      steps: this.steps,
      position: this.position,
      unsaved: unsavedSteps(this.saved, this.position),
    };
  }

  update(engine) {
    const now = stepsToKeep(
      { pushed: this.pushed },
      { pushed: engine.pushed(), forgotten: engine.forgotten(), steps: engine.steps(), position: engine.position() },
    );
    this.pushed += now.made;
    this.position = now.position;
    if (now.made > 0) {
      const lines = [];
      const forgotten = engine.forgotten();
      if (now.from < forgotten) {
        // More steps at once than the history keeps: the forgotten ones' lines
        // are the script's beginning, kept as one record where the last of them goes.
        const kept = [];
        for (let i = 0; i < engine.position(); ++i) kept.push(engine.stepLines(i));
        const script = engine.script();
        for (let n = now.from; n < forgotten - 1; ++n) lines.push(null);
        lines.push(script.substring(0, script.length - kept.join("").length));
      }
      for (let n = Math.max(now.from, forgotten); n < now.total; ++n) lines.push(engine.stepLines(n - forgotten));
      this.saved = afterPushing(this.saved, now.from);
      this.steps = now.total;
      this.add(now.from, lines);
    }
    return this.write();
  }

  // The level as edited was saved (disk: what the folder's file holds now, or
  // undefined for a download, which leaves the folder as it was).
  savedNow(disk) {
    this.saved = savedAt(this.position);
    if (disk !== undefined) this.level = { ...this.level, disk };
    this.levelChanged = this.written && disk !== undefined;
    return this.write();
  }

  add(from, lines) {
    const p = this.pending || (this.pending = { from: null, lines: [] });
    if (p.from === null || from <= p.from) {
      p.from = from;
      p.lines = lines;
    } else {
      p.lines = p.lines.slice(0, from - p.from).concat(lines);
    }
  }

  // One write at a time; what comes meanwhile goes into the next one.
  write() {
    if (this.broken) {
      if (!this.troubleTold) {
        this.troubleTold = true;
        this.trouble(null);
      }
      return Promise.resolve(false);
    }
    this.dirty = true;
    if (!this.next) {
      this.next = (this.writing || Promise.resolve()).then(() => {
        this.next = null;
        return this.flush();
      });
    }
    return this.next;
  }

  flush() {
    // Nothing to keep before the first step.
    if (this.broken || !this.dirty || (!this.written && this.steps === 0)) return Promise.resolve(!this.broken);
    this.dirty = false;
    const { from, lines } = this.pending || { from: null, lines: [] };
    this.pending = null;
    const head = this.head();
    const state = this.state();
    const level = !this.written || this.levelChanged ? this.level : null;
    this.levelChanged = false;
    this.writing = (async () => {
      if (level && (await keepLevel(this.id, level)) === null) {
        // The storage holds no folder handle here: the names decide where the edits belong.
        this.level = { ...this.level, handle: null };
        head.handle = null;
      }
      this.written = true;
      await writeSteps(this.id, head, from, lines);
      this.told(state);
      return true;
    })().catch((error) => {
      console.error("keeping the edits:", error);
      this.broken = true;
      this.troubleTold = true;
      this.trouble(error);
      return false;
    });
    return this.writing;
  }

  // The edits stay kept, but no longer open in this tab (another data set
  // starts in it): once the last write is done, they are offered as after a
  // reload.
  async release() {
    await (this.next || this.writing || Promise.resolve());
    letGo(this.id);
  }

  // The edits are not to be kept (dropped, or kept under another id now).
  async forget() {
    this.broken = true;
    this.troubleTold = true;
    await (this.next || this.writing || Promise.resolve());
    letGo(this.id);
    if (this.written) await dropKept(this.id);
  }
}
