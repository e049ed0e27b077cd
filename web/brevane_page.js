// The page around the viewer: it puts a data set (a picked folder, or the
// sample with ?demo) into the in-memory file system of a fresh module, lists
// what the viewer will make of each of its five files, and starts the viewer.
// A folder picked after the first run reloads the page, so that nothing of
// the first run reaches the second: the files wait in IndexedDB meanwhile.
"use strict";

// Read by the browser tests: frames drawn, whether the viewer ended, its status.
// Also, for the measurements: when the first frame was drawn after the page
// began to load, and how long the drawing of the last frame took (ms).
window.brevane = { frames: 0, ended: false, status: null, firstFrameMs: null, frameMs: null };

const DATA_FOLDER = "/data";
const STASH_DB = "brevane";
const STASH_STORE = "picked";
let started = false;

function say(text) {
  document.getElementById("state").textContent = text;
}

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

// Keeps the picked files (path -> File) for the next page load.
async function stash(files) {
  const db = await openStash();
  await done(db.transaction(STASH_STORE, "readwrite").objectStore(STASH_STORE).put(files, "files"));
  db.close();
}

// The files a previous load kept, once; null when there are none.
async function takeStash() {
  if (!window.indexedDB) return null;
  const db = await openStash();
  const store = db.transaction(STASH_STORE, "readwrite").objectStore(STASH_STORE);
  const files = await done(store.get("files"));
  await done(store.delete("files"));
  db.close();
  return files || null;
}

// The picked folder's files under their own names, without the folder itself:
// "Game/DATA/PAL0-C.DAT" becomes "DATA/PAL0-C.DAT".
function pickedFiles(input) {
  const files = [];
  for (const file of input.files) {
    const parts = (file.webkitRelativePath || file.name).split("/");
    if (parts.length > 1) parts.shift();
    files.push({ path: parts.join("/"), file });
  }
  return files;
}

async function demoFiles() {
  const list = await fetch("demo/files.txt");
  if (!list.ok) throw new Error("this build has no sample data set");
  const files = [];
  for (const path of (await list.text()).split("\n").filter((line) => line !== "")) {
    const answer = await fetch("demo/" + path);
    if (!answer.ok) throw new Error("demo/" + path + ": " + answer.status);
    files.push({ path, file: await answer.blob() });
  }
  return files;
}

async function readAll(files) {
  return Promise.all(files.map(async ({ path, file }) => ({ path, bytes: new Uint8Array(await file.arrayBuffer()) })));
}

// Writes the data set into a module's file system and makes its folder the current one.
function writeDataSet(module, data) {
  module.FS.mkdirTree(DATA_FOLDER);
  for (const { path, bytes } of data) {
    const at = DATA_FOLDER + "/" + path;
    module.FS.mkdirTree(at.substring(0, at.lastIndexOf("/")));
    module.FS.writeFile(at, bytes);
  }
  module.FS.chdir(DATA_FOLDER);
}

function showChecks(lines) {
  const list = document.getElementById("files");
  list.replaceChildren();
  for (const line of lines.split("\n").filter((text) => text !== "")) {
    const item = document.createElement("li");
    item.textContent = line;
    // "name: ok, facts" or "name: what is wrong"
    if (!line.substring(line.indexOf(": ") + 2).startsWith("ok,")) item.className = "bad";
    // A usable bank can still hold damaged sprites.
    if (line.includes("; damaged: ")) item.className = "bad";
    list.appendChild(item);
  }
}

async function start(files) {
  started = true;
  say("Reading the files…");
  const data = await readAll(files);
  // The file list comes from a module of its own: checking loads files that
  // the viewer's start-up loads again, and the viewer starts from nothing.
  const checker = await Brevane({ print: () => {}, printErr: console.error });
  writeDataSet(checker, data);
  showChecks(checker.ccall("brevane_check", "string", [], []));
  const viewer = await Brevane({
    canvas: document.getElementById("canvas"),
    // Every frame writes every pixel: locking need not copy the canvas back.
    screenIsReadOnly: true,
    print: console.log,
    printErr: console.error,
    onBrevaneFrame: (frames, milliseconds) => {
      if (window.brevane.firstFrameMs === null) window.brevane.firstFrameMs = performance.now();
      window.brevane.frameMs = milliseconds;
      window.brevane.frames = frames;
    },
    onBrevaneEnd: (status) => {
      window.brevane.ended = true;
      window.brevane.status = status;
      say(status === 1 ? "The viewer has ended." : "The viewer could not start (status " + status + ").");
    },
  });
  writeDataSet(viewer, data);
  say("Running: Escape ends it.");
  viewer.callMain([]);
}

function fail(error) {
  console.error(error);
  say("Could not start: " + error.message);
}

// Attached at once, so that a folder picked while the rest loads is not lost.
document.getElementById("folder").addEventListener("change", (event) => {
  const files = pickedFiles(event.target);
  if (files.length === 0) return;
  if (started) {
    stash(files).then(() => location.reload(), fail);
  } else {
    start(files).catch(fail);
  }
});

(async () => {
  const kept = await takeStash().catch(() => null);
  if (started) return;
  if (kept) {
    await start(kept);
  } else if (new URLSearchParams(location.search).has("demo")) {
    await start(await demoFiles());
  } else {
    say("No data set yet.");
  }
})().catch(fail);
