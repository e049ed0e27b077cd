// Saving a level: back into the user's folder where the browser lets the
// page write there (the File System Access API), or as a download. A file in
// the folder is replaced only after the page has checked that it still holds
// what the page read (or asked), and only once a copy of it is safe in the
// data set's backups folder, under a name of its own that no later save
// takes. Each write is read back before the page says it is done.
"use strict";

// Beside levels/, so that no listing of the levels takes the copies for levels.
export const BACKUPS = "brevane-backups";

export function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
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
  const time = date.getFullYear() + two(date.getMonth() + 1) + two(date.getDate()) + "-" + two(date.getHours()) +
    two(date.getMinutes()) + two(date.getSeconds()) + "-" + String(date.getMilliseconds()).padStart(3, "0");
  return stem + "-" + time + (n > 1 ? "-" + n : "") + extension;
}

async function exists(folder, name) {
  try {
    await folder.getFileHandle(name);
    return true;
  } catch (error) {
    if (error.name === "NotFoundError") return false;
    throw error;
  }
}

async function bytesOf(handle) {
  return new Uint8Array(await (await handle.getFile()).arrayBuffer());
}

// Writes data as the whole of the file handle, and reads it back.
async function writeWhole(handle, data, what) {
  const writer = await handle.createWritable({ keepExistingData: false });
  try {
    await writer.write(data);
    await writer.close();
  } catch (error) {
    await writer.abort().catch(() => {});
    throw error;
  }
  if (!sameBytes(await bytesOf(handle), data)) throw new Error(what + " does not hold what was written");
}

async function writable(root) {
  if (!root.queryPermission || (await root.queryPermission({ mode: "readwrite" })) === "granted") return;
  if ((await root.requestPermission({ mode: "readwrite" })) !== "granted") {
    throw new Error("the browser was not allowed to write into the folder");
  }
}

// Saves data as path (below root, the data set's folder handle). known: the
// bytes the page last knew the file to hold. ask(question) resolves true to
// go on when the file is not what the page knows. Gives { backup } (the
// copy's path, or null when there was nothing to replace) or { cancelled }.
export async function saveInPlace({ root, path, known, data, ask }) {
  await writable(root);
  const parts = path.split("/");
  const name = parts.pop();
  let folder = root;
  for (const part of parts) folder = await folder.getDirectoryHandle(part);
  const file = (await exists(folder, name)) ? await folder.getFileHandle(name) : null;
  const now = file ? await bytesOf(file) : null;
  if (now === null) {
    if (!(await ask(path + " is no longer in your folder. Write it there anyway?"))) return { cancelled: true };
  } else if (!sameBytes(now, known)) {
    if (!(await ask(path + " has changed in your folder since the page read it. Replace it? What it holds now " +
      "is kept in " + BACKUPS + " first."))) return { cancelled: true };
  }
  let backup = null;
  if (now !== null) {
    const backups = await root.getDirectoryHandle(BACKUPS, { create: true });
    const date = new Date();
    let copy = backupName(name, date, 1);
    for (let n = 2; await exists(backups, copy); ++n) copy = backupName(name, date, n);
    await writeWhole(await backups.getFileHandle(copy, { create: true }), now, BACKUPS + "/" + copy);
    backup = BACKUPS + "/" + copy;
  }
  await writeWhole(file || await folder.getFileHandle(name, { create: true }), data, path);
  return { backup };
}
