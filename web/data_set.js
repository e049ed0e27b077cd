// The data set a visitor gives the page, of which only what the viewer needs
// is ever read. The browser lists every picked file, whatever else the folder
// holds (a disc image, a backup of everything); reading them all would cost
// their size and fail on the first file the browser cannot read.
//
// So the page outlines the picked names in a module's in-memory file system:
// each file that could be one of the viewer's five or a level, with its real
// size but none of its bytes, and each folder that stands where one of the
// five files should be. The engine's own lookup then runs over that outline
// (the case rule of the desktop, with nothing of it written again here), and
// only the files it names are read, each only when it is no larger than a
// data file may be on the desktop.
"use strict";

import { callText } from "./engine_text.js";

// Where the picked folder lies in a module's file system.
export const ROOT = "/data";

// An entry is a picked file: { path: "DATA/PAL0-C.DAT" below the picked
// folder, size in bytes, read: () => a promise of its bytes (an ArrayBuffer or
// a Uint8Array) }.
// The size is asked for only when wanted, and once: the browser asks the
// system for it anew for each file, and a folder of many files would pay for all.
function fileEntry(path, file) {
  let size = null;
  return {
    path,
    file,
    get size() {
      if (size === null) size = file.size;
      return size;
    },
    read: () => file.arrayBuffer(),
  };
}

// The viewer's five files as the engine names them ("data\pal0-c.dat" ...),
// in the order start-up reads them: the level last.
export function viewerFilesOf(module) {
  return callText(module, "brevane_viewer_files", [], [])
    .split("\n")
    .filter((l) => l !== "");
}

// Where a file that comes without its folder goes. Every data file's name is
// unique within a data set: one of the viewer's own names (in any case, as
// the engine folds it) goes to that file's folder, any other name to the
// levels folder, every file of which is a level file. The name keeps its
// spelling, so that the engine's lookup chooses among spellings as it does
// in a folder.
export function placeByName(name, viewerFiles) {
  for (const gamePath of viewerFiles) {
    const [folder, own] = gamePath.split("\\");
    if (fold(own) === fold(name)) return folder + "/" + name;
  }
  return viewerFiles[viewerFiles.length - 1].split("\\")[0] + "/" + name;
}

// Picked files, each under its path below the picked folder: a folder's
// files come with their paths; files picked one by one (or from a browser
// that picks no folders) come with their names alone, and are placed by
// them. Gives the folder's name, the entries and the paths placed by name.
export function pickedEntries(files, viewerFiles) {
  let folder = "";
  const entries = [];
  const byName = [];
  for (const file of files) {
    const parts = file.webkitRelativePath ? file.webkitRelativePath.split("/") : [];
    if (parts.length > 1) {
      folder = parts.shift();
      entries.push(fileEntry(parts.join("/"), file));
    } else {
      const path = placeByName(file.name, viewerFiles);
      byName.push(path);
      entries.push(fileEntry(path, file));
    }
  }
  return { folder, entries, byName };
}

// The sample data set the build ships for ?demo, fetched whole: it is small.
export async function demoEntries() {
  const list = await fetch("demo/files.txt");
  if (!list.ok) throw new Error("this build has no sample data set");
  const entries = [];
  for (const path of (await list.text()).split("\n").filter((line) => line !== "")) {
    const answer = await fetch("demo/" + path);
    if (!answer.ok) throw new Error("demo/" + path + ": " + answer.status);
    entries.push(fileEntry(path, await answer.blob()));
  }
  return { folder: "sample", entries, byName: [] };
}

// The entries worth keeping for the next page load (see stash.js): the
// outline's, each with the means to read it, or only its size when it is too
// large to be read (keeping it would copy it).
export function entriesToKeep(dataSet, entries) {
  const { files, used } = outline(entries, dataSet.viewerFiles);
  const readable = new Set([...files.values()].filter((entry) => entry.size <= dataSet.mostBytes));
  return entries
    .filter((entry) => used.has(entry))
    .map((entry) => ({ path: entry.path, size: entry.size, read: readable.has(entry) ? entry.read : null }));
}

// The entries of files kept so ({ path, size, key }), read by readKept(key).
export function keptEntries(kept, readKept) {
  return kept.map(({ path, size, key }) => ({
    path,
    size,
    read: key ? () => readKept(key) : () => Promise.reject(new Error("not kept")),
  }));
}

// ASCII letters only, as the engine folds names (data/fold_case.h).
function fold(name) {
  return name.replace(/[A-Z]/g, (letter) => letter.toLowerCase());
}

// Byte order of the UTF-8 spellings, as the engine compares names.
const encoder = new TextEncoder();
export function byteOrder(a, b) {
  const x = encoder.encode(a);
  const y = encoder.encode(b);
  for (let i = 0; i < x.length && i < y.length; ++i) {
    if (x[i] !== y[i]) return x[i] - y[i];
  }
  return x.length - y.length;
}

// How far below the picked folder a data set is looked for when the picked
// folder itself holds none of the five files.
export const DEEPEST = 3;

// The entries that may matter to the lookup of the viewer's files (game
// paths such as "data\pal0-c.dat"), at the picked folder and at every folder
// down to DEEPEST below it. A filter only: the fold here lets through every
// spelling the engine's rule could choose, and the rule itself chooses.
// Gives files (path -> entry), folders that stand in place of a file, and
// the entries used for either.
export function outline(entries, viewerFiles) {
  const wanted = new Map(); // folded folder name -> folded file names
  for (const gamePath of viewerFiles) {
    const [folder, name] = fold(gamePath).split("\\");
    if (!wanted.has(folder)) wanted.set(folder, new Set());
    wanted.get(folder).add(name);
  }
  const levels = fold(viewerFiles[viewerFiles.length - 1]).split("\\")[0];
  const files = new Map();
  const inPlace = new Set();
  const used = new Set();
  for (const entry of entries) {
    const parts = entry.path.split("/");
    for (let depth = 0; depth <= DEEPEST && depth + 2 <= parts.length; ++depth) {
      const folder = fold(parts[depth]);
      const names = wanted.get(folder);
      if (!names) continue;
      const name = fold(parts[depth + 1]);
      const path = parts.slice(0, depth + 2).join("/");
      if (depth + 2 === parts.length) {
        // Every file of a levels folder is a level file; elsewhere only the viewer's.
        if (!names.has(name) && folder !== levels) continue;
        files.set(path, entry);
      } else {
        // A folder where one of the five files should be: the engine names it.
        if (!names.has(name)) continue;
        inPlace.add(path);
      }
      used.add(entry);
    }
  }
  return { files, inPlace, used };
}

// A regular file that anyone may read and write, as the file system makes one.
const REGULAR_FILE = 0o100666;

// The operations of an outline, one object for all the files of one kind.
const outlineOps = new WeakMap();

// The picked files in a module's file system, read as they are wanted.
export class DataSet {
  constructor(module, source) {
    this.module = module;
    this.folder = source.folder;
    this.mostBytes = module.ccall("brevane_data_file_most_bytes", "number", [], []);
    this.viewerFiles = viewerFilesOf(module);
    const { files, inPlace } = outline(source.entries, this.viewerFiles);
    this.files = files;
    this.inPlace = inPlace;
    this.base = ""; // the data set's folder below the picked one
    this.read = []; // every path read, for the tests
    this.bytes = new Map(); // path below the picked folder -> a promise of its bytes, once asked for
    this.held = new Set(); // the paths whose bytes are in the file system
    const FS = module.FS;
    FS.mkdirTree(ROOT);
    for (const path of inPlace) FS.mkdirTree(ROOT + "/" + path);
    // Each file made straight in its folder's node: a path looked up anew for
    // each of thousands of levels would cost more than the rest of the pick.
    const folders = new Map();
    for (const [path, entry] of files) {
      const at = ROOT + "/" + path;
      const folder = at.substring(0, at.lastIndexOf("/"));
      if (!folders.has(folder)) {
        FS.mkdirTree(folder);
        folders.set(folder, FS.lookupPath(folder).node);
      }
      const parent = folders.get(folder);
      this.outlineNode(parent.node_ops.mknod(parent, at.substring(folder.length + 1), REGULAR_FILE, 0), entry);
    }
    FS.chdir(ROOT);
  }

  // An empty file that says it holds the entry's bytes: the engine sees a
  // file of that size, and refuses it by its size where the desktop does,
  // without a byte of it in memory. The size is asked for only when the
  // engine looks at the file itself, not when it lists its folder: a folder
  // of thousands of levels costs nothing for the levels not yet shown.
  outlineFile(at, entry) {
    this.module.FS.writeFile(at, new Uint8Array(0));
    this.outlineNode(this.module.FS.lookupPath(at).node, entry);
  }

  outlineNode(node, entry) {
    const own = node.ownOps || node.node_ops;
    if (!outlineOps.has(own)) {
      outlineOps.set(
        own,
        Object.assign({}, own, {
          getattr: (n) => Object.assign(own.getattr(n), { size: n.outlined.size }),
        }),
      );
    }
    node.outlined = entry;
    node.node_ops = outlineOps.get(own);
    node.ownOps = own;
  }

  // The engine's lookup, below the current folder: the path the loaders open.
  found(gamePath) {
    return callText(this.module, "brevane_found", ["string"], [gamePath]);
  }

  // Where the data set is, by the engine's search over the outline: the
  // picked folder ("") when it holds one of the five files, else every folder
  // down to DEEPEST below it that does, in byte order. The first of them is
  // used. Gives { used, holding }.
  locate() {
    this.module.FS.chdir(ROOT);
    const holding = callText(this.module, "brevane_data_sets", [], [])
      .split("\n")
      .filter((line) => line !== "")
      .map((folder) => (folder === "." ? "" : folder));
    return { used: holding.length > 0 ? holding[0] : "", holding };
  }

  // Makes folder (below the picked one) the data set's folder: the engine's
  // current folder, against which every path it gives is relative.
  enter(folder) {
    this.base = folder;
    this.module.FS.chdir(folder === "" ? ROOT : ROOT + "/" + folder);
  }

  picked(path) {
    return this.base === "" ? path : this.base + "/" + path;
  }

  // The bytes of the data set's file at path (as the engine names it), read
  // once and kept in the file system; null when it is no picked file or is
  // too large to be read. The engine then finds it as it is: a folder, an
  // outline that is too large, or nothing.
  fill(path) {
    const key = this.picked(path);
    if (!this.bytes.has(key)) this.bytes.set(key, this.readInto(path, this.files.get(key)));
    return this.bytes.get(key);
  }

  async readInto(path, entry) {
    if (!entry || entry.size > this.mostBytes) return null;
    let bytes;
    try {
      bytes = new Uint8Array(await entry.read());
    } catch (error) {
      console.error(entry.path, error);
      return null; // the outline stays: the engine says the read ended early
    }
    this.read.push(entry.path);
    this.hold(path, bytes);
    return bytes;
  }

  // The bytes of the file at path in the file system, in place of its outline.
  hold(path, bytes) {
    const node = this.module.FS.lookupPath(path).node;
    node.node_ops = node.ownOps;
    // Owned, not copied: every module that is given these bytes only reads them.
    this.module.FS.writeFile(path, bytes, { canOwn: true });
    this.held.add(this.picked(path));
  }

  // The bytes just saved into the folder at path in place of those read
  // before, so that what the page says of the file is of the file as it is.
  replace(path, bytes) {
    this.hold(path, bytes);
    this.bytes.set(this.picked(path), Promise.resolve(bytes));
  }

  // Gives back the memory of a file read for a look only.
  forget(path) {
    const key = this.picked(path);
    if (!this.held.delete(key)) return;
    this.bytes.delete(key);
    this.outlineFile(this.module.FS.cwd() + "/" + path, this.files.get(key));
  }

  // The files a run of the viewer starts from, read where they are not yet:
  // the four the engine finds here and the chosen level as
  // levels/levl2131.dat, the path the viewer reads its level from. A file
  // that cannot be read is left out: the viewer then finds it missing, and
  // every way of not reading a file leaves the same empty state.
  async viewerStart(levelPath) {
    const paths = this.viewerFiles.slice(0, -1).map((gamePath) => this.found(gamePath));
    const read = await Promise.all([...paths, levelPath].map((path) => this.fill(path)));
    paths.push(this.viewerFiles[this.viewerFiles.length - 1].replace("\\", "/"));
    return paths.map((path, i) => ({ path, bytes: read[i] })).filter(({ bytes }) => bytes !== null);
  }

  // What `brevane-tool check --level` says of each file, with levelPath as the level.
  check(levelPath) {
    return callText(this.module, "brevane_check", ["string"], [levelPath]);
  }
}
