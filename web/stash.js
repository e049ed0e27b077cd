// A data set given after the first run reloads the page, so that nothing of
// the first run reaches the second: its files (or the folder's handle, when
// the folder was opened for writing) wait in IndexedDB meanwhile.
"use strict";

import { PICKED, done, openDatabase } from "./idb.js";

// Keeps what was picked ({ folder, byName, kept: [{ path, size, file }] },
// or { handle }) for the next page load.
export async function stash(picked) {
  const db = await openDatabase();
  await done(db.transaction(PICKED, "readwrite").objectStore(PICKED).put(picked, "files"));
  db.close();
}

// What a previous load kept, once; null when there is nothing.
export async function takeStash() {
  if (!window.indexedDB) return null;
  const db = await openDatabase();
  const store = db.transaction(PICKED, "readwrite").objectStore(PICKED);
  const picked = await done(store.get("files"));
  await done(store.delete("files"));
  db.close();
  return picked || null;
}
