// The page's one IndexedDB database: the files of a data set over a reload
// (stash.js) and the edits of a level as they are made (edit_keep.js).
"use strict";

const NAME = "brevane";
const VERSION = 2;
export const PICKED = "picked";
export const EDITS = "edits";

// A promise for what an IndexedDB request gives.
export function done(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

export async function openDatabase() {
  const request = indexedDB.open(NAME, VERSION);
  request.onupgradeneeded = () => {
    for (const store of [PICKED, EDITS]) {
      if (!request.result.objectStoreNames.contains(store)) request.result.createObjectStore(store);
    }
  };
  return done(request);
}
