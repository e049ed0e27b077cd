// A data set given after the first run reloads the page, so that nothing of
// the first run reaches the second: its files (or the folder's handle, when
// the folder was opened for writing) wait in IndexedDB meanwhile. The files
// wait as their bytes, one record each, not as Blobs or Files: WebKit's
// private storage (a private window of Safari) refuses to keep those. The
// new load reads each file's record when it wants the file, so a folder of
// thousands of levels is never in memory at once; the records stay until the
// next data set given so replaces them.
"use strict";

import { PICKED, done, openDatabase } from "./idb.js";

const HEAD = "files";
// The bytes read before they are written, in one transaction.
const BATCH_BYTES = 16 * 1024 * 1024;

async function inStore(db, mode, work) {
  const transaction = db.transaction(PICKED, mode);
  const finished = new Promise((resolve, reject) => {
    transaction.oncomplete = resolve;
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error || new Error("the browser would not keep the files"));
  });
  const result = await work(transaction.objectStore(PICKED));
  await finished;
  return result;
}

function putAll(db, records) {
  return inStore(db, "readwrite", (store) => Promise.all(records.map(([key, value]) => done(store.put(value, key)))));
}

// Keeps what was picked for the next page load: { handle }, or { folder,
// byName, files: [{ path, size, read }] }, read null for a file too large
// to be read (only its size is kept). The record that names the files is
// written last: a stash cut short is no stash.
export async function stash(picked) {
  const db = await openDatabase();
  try {
    await inStore(db, "readwrite", (store) => done(store.clear()));
    if (picked.handle) {
      await putAll(db, [[HEAD, { handle: picked.handle }]]);
      return;
    }
    const kept = [];
    let batch = [];
    let bytes = 0;
    for (const [i, entry] of picked.files.entries()) {
      const key = entry.read ? "file " + i : null;
      kept.push({ path: entry.path, size: entry.size, key });
      if (!key) continue;
      const data = new Uint8Array(await entry.read());
      batch.push([key, data]);
      bytes += data.length;
      if (bytes >= BATCH_BYTES) {
        await putAll(db, batch);
        batch = [];
        bytes = 0;
      }
    }
    batch.push([HEAD, { folder: picked.folder, byName: picked.byName, kept }]);
    await putAll(db, batch);
  } catch (error) {
    await inStore(db, "readwrite", (store) => done(store.clear())).catch(() => {});
    throw error;
  } finally {
    db.close();
  }
}

// What a previous load kept, once: { handle }, or { folder, byName, kept:
// [{ path, size, key }] } whose keys keptBytes reads; null when there is nothing.
export async function takeStash() {
  if (!window.indexedDB) return null;
  const db = await openDatabase();
  try {
    return await inStore(db, "readwrite", async (store) => {
      const picked = await done(store.get(HEAD));
      await done(store.delete(HEAD));
      return picked || null;
    });
  } finally {
    db.close();
  }
}

// One connection for the reads of the kept files: a level list of thousands
// reads as many. It gives way to another tab's newer version of the database.
let reader = null;
function readingDatabase() {
  if (!reader) {
    reader = openDatabase().then((db) => {
      db.onversionchange = () => {
        db.close();
        reader = null;
      };
      return db;
    });
    reader.catch(() => {
      reader = null;
    });
  }
  return reader;
}

// The bytes of a kept file (a Uint8Array).
export async function keptBytes(key) {
  const bytes = await inStore(await readingDatabase(), "readonly", (store) => done(store.get(key)));
  if (!(bytes instanceof Uint8Array)) throw new Error("the browser no longer keeps this file");
  return bytes;
}
