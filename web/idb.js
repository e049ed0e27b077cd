// The page's one IndexedDB database: the files of a data set over a reload
// (stash.js) and the edits of each level as they are made (edit_keep.js).
// Bytes go in as Uint8Array or ArrayBuffer, never as Blob or File: the
// private storage of some browsers (WebKit's) refuses those.
"use strict";

const NAME = "brevane";
const VERSION = 3;
export const PICKED = "picked";
// The kept edits of the page before they were kept a step at a time: one
// record per level with the whole script. Still read, so that edits kept by
// that page are offered back; never written.
export const EDITS = "edits";
// A level's kept edits: the level they were made on (once per session), the
// state of its history (at every step) and each step's script lines.
export const KEPT_LEVELS = "kept-levels";
export const KEPT_HEADS = "kept-heads";
export const KEPT_STEPS = "kept-steps";
const STORES = [PICKED, EDITS, KEPT_LEVELS, KEPT_HEADS, KEPT_STEPS];

// A promise for what an IndexedDB request gives.
export function done(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

// A promise that a transaction has ended, its writes on the disk.
export function finished(transaction) {
  return new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () =>
      reject(transaction.error || new DOMException("the transaction was aborted", "AbortError"));
  });
}

export async function openDatabase() {
  const request = indexedDB.open(NAME, VERSION);
  request.onupgradeneeded = () => {
    for (const store of STORES) {
      if (!request.result.objectStoreNames.contains(store)) request.result.createObjectStore(store);
    }
  };
  return done(request);
}

// One connection for the many small writes of the kept edits, given up when
// another tab's page needs a newer version of the database.
let shared = null;
export function sharedDatabase() {
  if (!shared) {
    shared = openDatabase().then(
      (db) => {
        db.onversionchange = () => {
          db.close();
          shared = null;
        };
        // Closed by the browser (the site's data cleared, say): the next use opens it again.
        db.onclose = () => {
          shared = null;
        };
        return db;
      },
      (error) => {
        shared = null;
        throw error;
      },
    );
  }
  return shared;
}
