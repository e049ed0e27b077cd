// A data folder opened through the File System Access API (Chromium-based
// browsers): one pick gives the page reading and writing, so that a level
// can be saved back in place. The folder becomes entries as data_set.js
// takes them, each with its file's handle; only the files the data set's
// outline uses are asked for their size, as a picked folder's are.
"use strict";

import { DEEPEST, outline } from "./data_set.js";

export function canOpenFolders() {
  return typeof window.showDirectoryPicker === "function";
}

export function openFolder() {
  return window.showDirectoryPicker({ id: "brevane-data", mode: "readwrite" });
}

function handleEntry(path, handle) {
  return {
    path,
    handle,
    file: null,
    get size() {
      return this.file ? this.file.size : 0;
    },
    read: async () => (await handle.getFile()).arrayBuffer(),
  };
}

// Whether the page may still read the folder of a handle kept over a reload.
export async function mayRead(handle) {
  return !handle.queryPermission || (await handle.queryPermission({ mode: "readwrite" })) === "granted";
}

export async function mayWrite(handle) {
  return !handle.requestPermission || (await handle.requestPermission({ mode: "readwrite" })) === "granted";
}

// The folder's entries down to where the data set search looks: files up to
// DEEPEST folders down, and one folder further, where a folder stands in
// place of a data file.
export async function folderEntries(handle, viewerFiles) {
  const entries = [];
  const walk = async (folder, prefix, depth) => {
    for await (const [name, child] of folder.entries()) {
      if (child.kind === "file") entries.push(handleEntry(prefix + name, child));
      else if (depth < DEEPEST + 2) await walk(child, prefix + name + "/", depth + 1);
    }
  };
  await walk(handle, "", 0);
  const { used } = outline(entries, viewerFiles);
  await Promise.all(
    [...used].map(async (entry) => {
      entry.file = await entry.handle.getFile();
    }),
  );
  return { folder: handle.name, entries, byName: [], handle };
}

// The handle of folder below handle ("" for handle itself).
export async function below(handle, folder) {
  let at = handle;
  for (const part of folder.split("/").filter((p) => p !== "")) at = await at.getDirectoryHandle(part);
  return at;
}
