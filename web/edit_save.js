// Saving a level: back into the user's folder where the browser lets the
// page write there (the File System Access API), or as a download. A file in
// the folder is replaced only after the page has checked that it still holds
// what the page read (or asked), and only once a copy of it is safe in the
// data set's backups folder, under a name of its own that no later save
// takes. Each write is read back before the page says it is done.
//
// Two tabs may save the same file at the same moment: the check and the
// writes are made under a lock on that file that every tab of the page
// shares (Web Locks), so that the second reads what the first wrote, and
// asks. Where a browser has no Web Locks the file is read again just before
// the writes, which leaves a moment between the two unguarded.
"use strict";

import { SaveFailure, fileAgainst } from "./keep_rules.js";

// Beside levels/, so that no listing of the levels takes the copies for levels.
export const BACKUPS = "brevane-backups";

export function sameBytes(a, b) {
  return fileAgainst(a, b) === "same";
}

export function download(name, data, type) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([data], { type: type || "application/octet-stream" }));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

const two = (n) => String(n).padStart(2, "0");

// "levl2131-20250102-030405-678.dat": the name and the local time of the save.
export function backupName(name, date, n) {
  const dot = name.lastIndexOf(".");
  const stem = dot > 0 ? name.substring(0, dot) : name;
  const extension = dot > 0 ? name.substring(dot) : "";
  const time =
    date.getFullYear() +
    two(date.getMonth() + 1) +
    two(date.getDate()) +
    "-" +
    two(date.getHours()) +
    two(date.getMinutes()) +
    two(date.getSeconds()) +
    "-" +
    String(date.getMilliseconds()).padStart(3, "0");
  return stem + "-" + time + (n > 1 ? "-" + n : "") + extension;
}

// What the browser did, as a failure of that stage of the save.
async function at(stage, part, work) {
  try {
    return await work();
  } catch (error) {
    if (error instanceof SaveFailure) throw error;
    console.error("saving:", stage, part, error);
    throw new SaveFailure(stage, (error && error.name) || "Error", part);
  }
}

async function fileIn(folder, name, stage, part) {
  try {
    return await folder.getFileHandle(name);
  } catch (error) {
    if (error.name === "NotFoundError") return null;
    throw new SaveFailure(stage, error.name || "Error", part);
  }
}

async function bytesOf(handle) {
  return new Uint8Array(await (await handle.getFile()).arrayBuffer());
}

// Writes data as the whole of the file handle, and reads it back.
async function writeWhole(handle, data, stage, part) {
  await at(stage, part, async () => {
    const writer = await handle.createWritable({ keepExistingData: false });
    try {
      await writer.write(data);
      await writer.close();
    } catch (error) {
      await writer.abort().catch(() => {});
      throw error;
    }
  });
  const back = await at(stage, part, () => bytesOf(handle));
  if (!sameBytes(back, data)) throw new SaveFailure(stage, "read-back", part);
}

async function writable(root) {
  if (!root.queryPermission || (await root.queryPermission({ mode: "readwrite" })) === "granted") return;
  if ((await root.requestPermission({ mode: "readwrite" })) !== "granted") {
    throw new SaveFailure("permission", "NotAllowedError", "");
  }
}

// Runs work while this tab holds the lock named, which every tab of the
// page shares; at once where the browser has no such locks.
function underLock(name, work) {
  if (!navigator.locks) return work();
  return navigator.locks.request(name, { mode: "exclusive" }, work);
}

export function tabsGuarded() {
  return Boolean(navigator.locks);
}

// The lock of a file: every tab that saves it names it alike.
export function lockName(folder, path) {
  return "brevane-save " + folder + "/" + path;
}

// Saves data as path (below root, the data set's folder handle). known: the
// bytes the page last knew the file to hold (null: none, as for a level
// saved under a new name). ask(question) resolves true to go on when the
// file is not what the page knows; the question is asked with the lock let
// go, and what the answer was about is checked again under it. lock: the
// file's lock name. Gives { backup } (the copy's path, or null when there
// was nothing to replace) or { cancelled }; throws a SaveFailure.
export async function saveInPlace({ root, path, known, data, ask, lock }) {
  await at("permission", "", () => writable(root));
  const parts = path.split("/");
  const name = parts.pop();
  let agreed; // what the file held when the user said to replace it
  for (;;) {
    const outcome = await underLock(lock, async () => {
      let folder = root;
      // A level saved where no file was (under a new name, or gone with its folder) makes its folders.
      const create = known === null;
      for (const part of parts) folder = await at("folder", part, () => folder.getDirectoryHandle(part, { create }));
      const file = await fileIn(folder, name, "file", path);
      const now = file ? await at("file", path, () => bytesOf(file)) : null;
      const against = fileAgainst(known, now);
      if (against !== "same" && (agreed === undefined || fileAgainst(agreed, now) !== "same")) {
        return { now, against };
      }
      let backup = null;
      if (now !== null) {
        const backups = await at("backups", BACKUPS, () => root.getDirectoryHandle(BACKUPS, { create: true }));
        const date = new Date();
        let copy = backupName(name, date, 1);
        for (let n = 2; await fileIn(backups, copy, "backup", BACKUPS + "/" + copy); ++n) {
          copy = backupName(name, date, n);
        }
        backup = BACKUPS + "/" + copy;
        const handle = await at("backup", backup, () => backups.getFileHandle(copy, { create: true }));
        await writeWhole(handle, now, "backup", backup).catch(async (error) => {
          // No copy that holds less than the file.
          await backups.removeEntry(copy).catch(() => {});
          throw error;
        });
      }
      const handle = file || (await at("file", path, () => folder.getFileHandle(name, { create: true })));
      await writeWhole(handle, data, "write", path).catch(async (error) => {
        // A write that failed changed nothing (the browser writes a file whole on close), but one that
        // read back otherwise did: the file gets what it held back, and a file made for it goes.
        if (now !== null && error.failure === "read-back") await writeWhole(handle, now, "write", path).catch(() => {});
        if (now === null) await folder.removeEntry(name).catch(() => {});
        throw error;
      });
      return { written: true, backup };
    });
    if (outcome.written) return { backup: outcome.backup };
    const question =
      outcome.against === "missing"
        ? path + " is no longer in your folder. Write it there anyway?"
        : (outcome.against === "appeared"
            ? path + " is in your folder now. Replace it?"
            : path + " has changed in your folder since the page read it. Replace it?") +
          " What it holds now is kept in " +
          BACKUPS +
          " first.";
    if (!(await ask(question))) return { cancelled: true };
    agreed = outcome.now;
  }
}
