// Saving a level in place (README, "Saving"): the file is replaced only while
// it holds what the page read, or after the page asked; the file it replaces
// is copied first into brevane-backups/, named after it and the time and
// never the name of an earlier copy; each write is read back, and a file that
// reads back otherwise gets what it held back; each failure is one line.
// The folder is a small file system in memory with the File System Access
// API's calls, written here.
import assert from "node:assert/strict";
import { test } from "node:test";
import { backupName, saveInPlace } from "../../web/edit_save.js";
import { saveFailureText } from "../../web/keep_rules.js";

// Node before 21 has no navigator: a browser without Web Locks, which the save takes as it comes.
globalThis.navigator ??= {};

const fault = (name) => new DOMException(name, name);

class FileHandle {
  constructor(bytes, folder) {
    this.kind = "file";
    this.bytes = bytes;
    this.folder = folder;
  }
  async getFile() {
    const bytes = this.bytes.slice();
    return { arrayBuffer: async () => bytes.buffer };
  }
  async createWritable() {
    let written = new Uint8Array(0);
    return {
      write: async (data) => {
        written = Uint8Array.from(data);
      },
      close: async () => {
        // A disk that keeps the last byte wrong, once, for the write the test names by its bytes.
        const root = this.folder.root;
        if (root.garble && String(written) === String(root.garble)) {
          root.garble = null;
          written[written.length - 1] ^= 0xff;
        }
        this.bytes = written;
      },
      abort: async () => {},
    };
  }
}

class FolderHandle {
  constructor(root) {
    this.kind = "directory";
    this.entries = new Map();
    this.root = root || this;
  }
  entry(name, kind, create, make) {
    const found = this.entries.get(name);
    if (found && found.kind !== kind) throw fault("TypeMismatchError");
    if (found) return found;
    if (!create) throw fault("NotFoundError");
    const made = make();
    this.entries.set(name, made);
    return made;
  }
  async getDirectoryHandle(name, { create = false } = {}) {
    return this.entry(name, "directory", create, () => new FolderHandle(this.root));
  }
  async getFileHandle(name, { create = false } = {}) {
    return this.entry(name, "file", create, () => new FileHandle(new Uint8Array(0), this));
  }
  async removeEntry(name) {
    if (!this.entries.delete(name)) throw fault("NotFoundError");
  }
  // Test helpers: a file by its path, made with its folders; what a path holds.
  put(path, bytes) {
    const parts = path.split("/");
    const name = parts.pop();
    let folder = this;
    for (const part of parts)
      folder = folder.entries.get(part) ?? folder.entry(part, "directory", true, () => new FolderHandle(this));
    folder.entries.set(name, new FileHandle(Uint8Array.from(bytes), folder));
  }
  at(path) {
    let here = this;
    for (const part of path.split("/")) {
      if (!here || here.kind !== "directory") return undefined;
      here = here.entries.get(part);
    }
    return here;
  }
  bytesAt(path) {
    const file = this.at(path);
    return file && file.kind === "file" ? [...file.bytes] : undefined;
  }
  backups() {
    const folder = this.at("brevane-backups");
    return folder ? [...folder.entries.keys()].sort() : [];
  }
}

const PATH = "levels/levl2131.dat";
const OLD = [1, 2, 3];
const NEW = [7, 8, 9, 10];
const COPY = /^levl2131-\d{8}-\d{6}-\d{3}\.dat$/;

// A save of NEW over a file the page read as known, answering each question with answer.
async function save(root, known, answer = true) {
  const questions = [];
  const outcome = await saveInPlace({
    root,
    path: PATH,
    known: known === null ? null : Uint8Array.from(known),
    data: Uint8Array.from(NEW),
    ask: async (question) => {
      questions.push(question);
      return answer;
    },
    lock: "brevane-save test/" + PATH,
  });
  return { outcome, questions };
}

test("a backup is named after the file and the local time, then -2, -3 ...", () => {
  const date = new Date(2025, 0, 2, 3, 4, 5, 678);
  assert.equal(backupName("levl2131.dat", date, 1), "levl2131-20250102-030405-678.dat");
  assert.equal(backupName("levl2131.dat", date, 2), "levl2131-20250102-030405-678-2.dat");
  assert.equal(backupName("LEVEL", new Date(2026, 11, 31, 23, 59, 9, 5), 1), "LEVEL-20261231-235909-005");
});

test("the file as the page read it is replaced at once, its old bytes copied first", async () => {
  const root = new FolderHandle();
  root.put(PATH, OLD);
  const { outcome, questions } = await save(root, OLD);
  assert.deepEqual(questions, []);
  assert.deepEqual(root.bytesAt(PATH), NEW);
  const [copy, ...more] = root.backups();
  assert.match(copy, COPY);
  assert.deepEqual(more, []);
  assert.deepEqual(root.bytesAt("brevane-backups/" + copy), OLD);
  assert.deepEqual(outcome, { backup: "brevane-backups/" + copy });
  // A second save a moment later takes no earlier copy's name.
  await save(root, NEW);
  assert.equal(root.backups().length, 2);
  assert.deepEqual(
    root
      .backups()
      .map((name) => root.bytesAt("brevane-backups/" + name))
      .sort(),
    [NEW, OLD].sort(),
  );
});

test("a file not as the page knew it is replaced only when the user says so", async () => {
  const cases = [
    // [what the folder holds, what the page knew, the question's start, answer, the file after, copies after]
    [
      "changed",
      [4, 5, 6],
      OLD,
      PATH + " has changed in your folder since the page read it. Replace it?",
      false,
      [4, 5, 6],
      0,
    ],
    ["changed", [4, 5, 6], OLD, PATH + " has changed in your folder since the page read it. Replace it?", true, NEW, 1],
    // Nothing to keep a copy of: the question says nothing of one.
    ["missing", undefined, OLD, PATH + " is no longer in your folder. Write it there anyway?", false, undefined, 0],
    ["missing", undefined, OLD, PATH + " is no longer in your folder. Write it there anyway?", true, NEW, 0],
    ["appeared", [4, 5, 6], null, PATH + " is in your folder now. Replace it?", false, [4, 5, 6], 0],
    ["appeared", [4, 5, 6], null, PATH + " is in your folder now. Replace it?", true, NEW, 1],
  ];
  for (const [what, holds, known, question, answer, after, copies] of cases) {
    const root = new FolderHandle();
    root.put("levels/other.dat", [0]);
    if (holds) root.put(PATH, holds);
    const { outcome, questions } = await save(root, known, answer);
    const name = what + (answer ? ", replaced" : ", cancelled");
    const copied = what === "missing" ? "" : " What it holds now is kept in brevane-backups first.";
    assert.deepEqual(questions, [question + copied], name);
    assert.deepEqual(root.bytesAt(PATH), after, name);
    assert.equal(root.backups().length, copies, name);
    if (copies) assert.deepEqual(root.bytesAt("brevane-backups/" + root.backups()[0]), holds, name);
    assert.deepEqual(
      outcome,
      answer ? { backup: copies ? "brevane-backups/" + root.backups()[0] : null } : { cancelled: true },
      name,
    );
  }
});

test("what the user said yes to is checked again: a file changed meanwhile is asked about again", async () => {
  const root = new FolderHandle();
  root.put(PATH, [4, 5, 6]);
  const questions = [];
  const outcome = await saveInPlace({
    root,
    path: PATH,
    known: Uint8Array.from(OLD),
    data: Uint8Array.from(NEW),
    lock: "l",
    ask: async (question) => {
      questions.push(question);
      // Another tab saves while the question is open.
      if (questions.length === 1) root.put(PATH, [4, 5, 6, 7]);
      return true;
    },
  });
  const changed =
    PATH +
    " has changed in your folder since the page read it. Replace it? What it holds now is " +
    "kept in brevane-backups first.";
  assert.deepEqual(questions, [changed, changed]);
  assert.deepEqual(root.bytesAt(PATH), NEW);
  assert.deepEqual(root.bytesAt(outcome.backup), [4, 5, 6, 7]);
});

test("a copy never takes the name of an earlier one made in the same millisecond", async () => {
  const RealDate = globalThis.Date;
  globalThis.Date = class extends RealDate {
    constructor(...given) {
      if (given.length) super(...given);
      else super(2025, 0, 2, 3, 4, 5, 678);
    }
  };
  try {
    const root = new FolderHandle();
    root.put(PATH, OLD);
    root.put("brevane-backups/levl2131-20250102-030405-678.dat", [9]);
    root.put("brevane-backups/levl2131-20250102-030405-678-2.dat", [9, 9]);
    const { outcome } = await save(root, OLD);
    assert.equal(outcome.backup, "brevane-backups/levl2131-20250102-030405-678-3.dat");
    assert.deepEqual(root.bytesAt(outcome.backup), OLD);
    assert.deepEqual(root.bytesAt("brevane-backups/levl2131-20250102-030405-678.dat"), [9]);
    assert.deepEqual(root.bytesAt("brevane-backups/levl2131-20250102-030405-678-2.dat"), [9, 9]);
  } finally {
    globalThis.Date = RealDate;
  }
});

test("a level saved where no file was makes its folders and asks nothing", async () => {
  const root = new FolderHandle();
  const { outcome, questions } = await save(root, null);
  assert.deepEqual(questions, []);
  assert.deepEqual(root.bytesAt(PATH), NEW);
  assert.deepEqual(root.backups(), []);
  assert.deepEqual(outcome, { backup: null });
});

test("a write that reads back otherwise gives the file what it held back, and says so", async () => {
  const cases = [
    // [the write garbled, the stage, the part named]
    [
      OLD,
      "backup",
      /^levels\/levl2131\.dat was not saved: brevane-backups\/levl2131-\d{8}-\d{6}-\d{3}\.dat did not read back as written; try again, or use Download\.$/,
    ],
    [
      NEW,
      "write",
      /^levels\/levl2131\.dat was not saved: levels\/levl2131\.dat did not read back as written; try again, or use Download\.$/,
    ],
  ];
  for (const [garbled, stage, line] of cases) {
    const root = new FolderHandle();
    root.put(PATH, OLD);
    root.garble = garbled;
    const failure = await save(root, OLD).then(
      () => null,
      (error) => error,
    );
    assert.ok(failure, stage + ": the save went through");
    assert.deepEqual([failure.stage, failure.failure], [stage, "read-back"]);
    assert.match(saveFailureText(PATH, failure), line);
    // The file holds what it held; a copy that holds less than the file is not left behind.
    assert.deepEqual(root.bytesAt(PATH), OLD, stage);
    for (const copy of root.backups()) assert.deepEqual(root.bytesAt("brevane-backups/" + copy), OLD, stage);
    assert.equal(root.backups().length, stage === "backup" ? 0 : 1, stage);
  }
});

test("what stands in the way stops the save, the file untouched, with the README's line", async () => {
  const cases = [
    [
      "brevane-backups",
      "a file",
      "levels/levl2131.dat was not saved: brevane-backups is a file, not a folder; rename it or use Download.",
    ],
    [
      "levels",
      "a file",
      "levels/levl2131.dat was not saved: levels is a file, not a folder; rename it or use Download.",
    ],
    [
      PATH,
      "a folder",
      "levels/levl2131.dat was not saved: levels/levl2131.dat is a folder, not a file; rename it or use Download.",
    ],
    // The file's folder gone since the page read it: nothing is made in its place.
    [
      "levels",
      "gone",
      "levels/levl2131.dat was not saved: the folder levels is no longer there; open the data folder again, or use Download.",
    ],
  ];
  for (const [path, what, line] of cases) {
    const root = new FolderHandle();
    if (path !== "levels") root.put(PATH === path ? "levels/keep.dat" : PATH, OLD);
    if (what === "a file") root.put(path, [0]);
    else if (what === "a folder") root.put(path + "/inside.dat", [0]);
    const failure = await save(root, path === PATH ? null : OLD).then(
      () => null,
      (error) => error,
    );
    assert.ok(failure, path + " as " + what);
    assert.equal(saveFailureText(PATH, failure), line, path);
    if (what === "gone") assert.equal(root.at("levels"), undefined);
    if (path === "brevane-backups") assert.deepEqual(root.bytesAt(PATH), OLD);
  }
});
