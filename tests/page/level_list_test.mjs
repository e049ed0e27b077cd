// The level list's rules (README, the page): a level is named by its file's
// name; ?level=NAME picks the first level of that name, else the first of
// that name in another case, else the viewer's own level with the name
// said unknown; the facts are the engine's counts in words.
import assert from "node:assert/strict";
import { test } from "node:test";
import { LevelList, factsText, levelName, wantedLevel } from "../../web/level_list.js";

test("a level is named by its file's name", () => {
  assert.equal(levelName("levels/levl2131.dat"), "levl2131.dat");
  assert.equal(levelName("set/levels/more/LEVL0001.DAT"), "LEVL0001.DAT");
  assert.equal(levelName("levl2131.dat"), "levl2131.dat");
});

test("?level= picks the level of that name, in its case first", () => {
  const fixed = "levels/levl2131.dat";
  const paths = [fixed, "levels/levl2133.dat", "levels/LEVL2134.DAT", "more/levl2134.dat", "other/levl2133.dat"];
  const cases = [
    [null, { path: fixed, unknown: null }],
    ["", { path: fixed, unknown: null }],
    ["levl2133.dat", { path: "levels/levl2133.dat", unknown: null }], // the first of two
    ["levl2134.dat", { path: "more/levl2134.dat", unknown: null }], // its own case before another's
    ["LEVL2133.dat", { path: "levels/levl2133.dat", unknown: null }], // in another case
    ["Levl2134.Dat", { path: "levels/LEVL2134.DAT", unknown: null }],
    ["levl9999.dat", { path: fixed, unknown: "levl9999.dat" }],
    ["levels/levl2133.dat", { path: fixed, unknown: "levels/levl2133.dat" }], // a name, not a path
  ];
  for (const [name, wanted] of cases) assert.deepEqual(wantedLevel(paths, fixed, name), wanted, String(name));
});

test("the engine's facts in words, or its reason", () => {
  assert.equal(
    factsText("ok\t1\t2\t3\t4\t5\t6\t0\t1024"),
    "units of owner 0: 1, 1: 2, 2: 3, 3: 4, other owners: 5; 6 buildings; heights 0 to 1024",
  );
  assert.equal(factsText("no\tthe level file is 10 bytes, not 49152"), "the level file is 10 bytes, not 49152");
});

// Just enough of a document for the list: options in a select, in order.
class Node {
  constructor() {
    this.children = [];
    this.parent = null;
    this.dataset = {};
  }
  appendChild(node) {
    this.insertBefore(node, null);
  }
  insertBefore(node, before) {
    const nodes = node.fragment ? node.children.splice(0) : [node];
    for (const one of nodes) {
      if (one.parent) one.parent.children.splice(one.parent.children.indexOf(one), 1);
      one.parent = this;
    }
    this.children.splice(before === null ? this.children.length : this.children.indexOf(before), 0, ...nodes);
  }
  replaceChildren(node) {
    for (const one of this.children) one.parent = null;
    this.children = [];
    this.appendChild(node);
  }
  remove() {
    this.parent.children.splice(this.parent.children.indexOf(this), 1);
    this.parent = null;
  }
}
class Fragment extends Node {
  fragment = true;
}

test("a long list is made a few options a turn, the options there kept with their facts", async () => {
  globalThis.document = { createElement: () => new Node(), createDocumentFragment: () => new Fragment() };
  // A clock that says a millisecond passes each time it is read: a turn that
  // spends a few ms of it has made a few options.
  let clock = 0;
  const now = performance.now;
  performance.now = () => ++clock;
  try {
    const select = new Node();
    const list = new LevelList(select);
    list.show(["levels/b.dat", "levels/d.dat", "levels/gone.dat"], "levels/b.dat");
    list.showFacts("levels/d.dat", "ok\t1\t2\t3\t4\t5\t6\t0\t1024");
    const kept = list.options.get("levels/d.dat");
    const paths = ["levels/a.dat", "levels/b.dat", "levels/c.dat", "levels/d.dat"];
    for (let n = 0; n < 1000; ++n) paths.push("levels/e" + String(n).padStart(4, "0") + ".dat");
    const made = list.showInSlices(paths);
    // Before the first turn is given back: a few options, not the list.
    const first = select.children.length - 3;
    assert.ok(first > 0 && first <= 10, String(first));
    await made;
    assert.deepEqual(
      select.children.map((option) => option.value),
      paths,
    );
    assert.equal(list.options.get("levels/d.dat"), kept);
    assert.equal(list.facts("levels/d.dat").endsWith("heights 0 to 1024"), true);
    assert.equal(list.hasFacts("levels/c.dat"), false);
  } finally {
    performance.now = now;
    delete globalThis.document;
  }
});
