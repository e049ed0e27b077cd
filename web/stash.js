// A folder picked after the first run reloads the page, so that nothing of
// the first run reaches the second: its files wait in IndexedDB meanwhile.
"use strict";

const STASH_DB = "brevane";
const STASH_STORE = "picked";

// A promise for what an IndexedDB request gives.
function done(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function openStash() {
  const request = indexedDB.open(STASH_DB, 1);
  request.onupgradeneeded = () => request.result.createObjectStore(STASH_STORE);
  return done(request);
}

// Keeps what was picked ({ folder, byName, kept: [{ path, size, file }] }) for the next page load.
export async function stash(picked) {
  const db = await openStash();
  await done(db.transaction(STASH_STORE, "readwrite").objectStore(STASH_STORE).put(picked, "files"));
  db.close();
}

// What a previous load kept, once; null when there is nothing.
export async function takeStash() {
  if (!window.indexedDB) return null;
  const db = await openStash();
  const store = db.transaction(STASH_STORE, "readwrite").objectStore(STASH_STORE);
  const picked = await done(store.get("files"));
  await done(store.delete("files"));
  db.close();
  return picked || null;
}
