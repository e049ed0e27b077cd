// Nothing of an edit is lost with the tab: as each step is made, the level's
// bytes as read and the history's script are kept in IndexedDB, so that
// after a reload, a closed tab or a crash the page can offer them back
// (replaying the script on those bytes gives the same level). A record is
// kept per level of a folder; it is offered while its script is not the one
// last saved.
"use strict";

import { EDITS, done, openDatabase } from "./idb.js";

let queue = Promise.resolve();

// Writes one after the other, so that the last step's record is the one kept.
function later(work) {
  queue = queue.then(work).catch((error) => console.error("keeping the edits:", error));
  return queue;
}

async function inStore(mode, work) {
  const db = await openDatabase();
  try {
    return await work(db.transaction(EDITS, mode).objectStore(EDITS));
  } finally {
    db.close();
  }
}

// record: { key, folder, path, name, base, palette, script, savedScript, steps, time }.
export function keepEdit(record) {
  return later(() => inStore("readwrite", (store) => done(store.put(record, record.key))));
}

export function forgetEdit(key) {
  return later(() => inStore("readwrite", (store) => done(store.delete(key))));
}

// The records whose edits were not saved, the newest first.
export async function unsavedEdits() {
  if (!window.indexedDB) return [];
  await queue;
  const records = await inStore("readonly", (store) => done(store.getAll()));
  return records.filter((r) => r.script !== r.savedScript).sort((a, b) => b.time - a.time);
}
