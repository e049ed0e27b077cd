// The level list's facts worked out off the page's thread, so that a folder
// of thousands of levels costs the viewer's ticks nothing: a module of the
// viewer's own wasm, its files outlined as the page outlines them, lists the
// level files and counts each level as its bytes come (see level_facts.js).
//
// Messages, in order: { start: { factory, wasm, files, folders, base } },
// the factory's source, the compiled wasm and the outline (every file and
// every folder standing in place of a file, below the picked folder, and
// the data set's folder there); the answer is { listed: paths } as the
// engine lists the level files, or { failed: why }. Then any number of
// { levels: [{ path, file }] }, the picked files, answered a few at once by
// { facts: [[path, answer], ...] }, each answer the engine's, or null for a
// file too large or not read here: the page works those out as before.
"use strict";

import { callText } from "./engine_text.js";

const ROOT = "/data";
// Answers go a few at once, at the latest this long (ms) after the first;
// each is a line of the list written anew on the page, in one task for all.
const SEND_AFTER = 30;
const SEND_COUNT = 64;
// Files read at once, so that the reads' waits overlap.
const READ_AT_ONCE = 64;

let module = null;
let mostBytes = 0;
const waiting = []; // the levels handed over, waiting[next] the next to read
let next = 0;
let reading = 0;
let answers = [];
let timer = null;

// The factory as the page defines it, its outer names (its script's address,
// the embedded wasm's, neither used when the wasm comes compiled) given here.
function factoryOf(source) {
  return new Function(
    "var _scriptDir, brevaneWasm = 'data:application/octet-stream;base64,';\nreturn (" + source + ");",
  )();
}

async function start({ factory, wasm, files, folders, base }) {
  module = await factoryOf(factory)({
    print: () => {},
    printErr: () => {},
    instantiateWasm: (imports, receive) => {
      WebAssembly.instantiate(wasm, imports).then(
        (instance) => receive(instance),
        (error) => self.postMessage({ failed: String(error) }),
      );
      return {};
    },
  });
  mostBytes = module.ccall("brevane_data_file_most_bytes", "number", [], []);
  const FS = module.FS;
  FS.mkdirTree(ROOT);
  for (const path of folders) FS.mkdirTree(ROOT + "/" + path);
  const made = new Set();
  const empty = new Uint8Array(0);
  for (const path of files) {
    const at = ROOT + "/" + path;
    const folder = at.substring(0, at.lastIndexOf("/"));
    if (!made.has(folder)) {
      FS.mkdirTree(folder);
      made.add(folder);
    }
    FS.writeFile(at, empty);
  }
  FS.chdir(base === "" ? ROOT : ROOT + "/" + base);
  return callText(module, "brevane_level_files", [], [])
    .split("\n")
    .filter((line) => line !== "");
}

function send() {
  clearTimeout(timer);
  timer = null;
  self.postMessage({ facts: answers });
  answers = [];
}

// The level's bytes at its path for the count, and then no more.
function count(path, bytes) {
  if (bytes === null) return null;
  module.FS.writeFile(path, bytes, { canOwn: true });
  const answer = callText(module, "brevane_level_facts", ["string"], [path]);
  module.FS.writeFile(path, new Uint8Array(0));
  return answer;
}

async function bytesOf(file) {
  if (file.size > mostBytes) return null;
  try {
    return new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    return null;
  }
}

async function reader() {
  while (next < waiting.length) {
    const { path, file } = waiting[next];
    waiting[next++] = null;
    // Pushed once counted: the answers sent meanwhile are a new list.
    const answer = count(path, await bytesOf(file));
    answers.push([path, answer]);
    if (answers.length >= SEND_COUNT) send();
    else if (timer === null) timer = setTimeout(send, SEND_AFTER);
  }
  reading -= 1;
}

self.onmessage = async ({ data }) => {
  if (data.start) {
    try {
      self.postMessage({ listed: await start(data.start) });
    } catch (error) {
      self.postMessage({ failed: String(error) });
    }
  } else {
    for (const level of data.levels) waiting.push(level);
    while (reading < READ_AT_ONCE && next < waiting.length) {
      reading += 1;
      reader();
    }
  }
};
