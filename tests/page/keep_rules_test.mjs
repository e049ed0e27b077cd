// The rules of keeping and saving a level's edits, from the page's kept
// edits in HACKING.md and the README: the steps a file last saved lacks, the
// steps a keeper writes, the file against what the page knew, where kept
// edits belong and the free name they are saved under.
import assert from "node:assert/strict";
import { test } from "node:test";
import {
  afterPushing,
  belongsTo,
  fileAgainst,
  keptName,
  savedAt,
  stepsText,
  stepsToKeep,
  unsavedSteps,
} from "../../web/keep_rules.js";

test("the steps a saved file lacks: those applied since, and those undone or dropped", () => {
  const cases = [
    // [what happened, saved, position now, unsaved]
    ["saved, nothing since", savedAt(3), 3, 0],
    ["two steps after the save", savedAt(3), 5, 2],
    ["one step undone after the save", savedAt(3), 2, 1],
    ["saved at the start, then three steps", savedAt(0), 3, 3],
    // Saved at 3, undone to 1, then a new step: the file holds 2 steps the history dropped, and lacks the new one.
    ["two undone, a new step pushed", afterPushing(savedAt(3), 1), 2, 3],
    ["undone to 1 only", savedAt(3), 1, 2],
  ];
  for (const [what, saved, position, unsaved] of cases) {
    assert.equal(unsavedSteps(saved, position), unsaved, what);
  }
});

test("a new step after an undo keeps only the steps both histories share", () => {
  assert.deepEqual(afterPushing(savedAt(4), 2), { at: 4, common: 2 });
  assert.deepEqual(afterPushing(afterPushing(savedAt(4), 2), 3), { at: 4, common: 2 });
  assert.deepEqual(afterPushing(savedAt(1), 5), { at: 1, common: 1 });
});

test("a keeper writes the steps pushed since its last look, counted from the history's start", () => {
  // 10 steps forgotten, 5 in the history, 4 applied; 2 pushed since the last look at 7 pushed.
  assert.deepEqual(stepsToKeep({ pushed: 7 }, { pushed: 9, forgotten: 10, steps: 5, position: 4 }), {
    made: 2,
    from: 13,
    total: 15,
    position: 14,
  });
  // An undo alone pushes nothing: only the position changes.
  assert.deepEqual(stepsToKeep({ pushed: 3 }, { pushed: 3, forgotten: 0, steps: 3, position: 1 }), {
    made: 0,
    from: 3,
    total: 3,
    position: 1,
  });
});

test("the folder's file against the bytes the page knew it to hold", () => {
  const bytes = (...values) => Uint8Array.from(values);
  const cases = [
    [bytes(1, 2, 3), bytes(1, 2, 3), "same"],
    [bytes(1, 2, 3), bytes(1, 2, 4), "changed"],
    [bytes(9, 2, 3), bytes(1, 2, 3), "changed"],
    [bytes(1, 2, 3), bytes(1, 2), "changed"],
    [bytes(1, 2), bytes(1, 2, 3), "changed"],
    [bytes(), bytes(), "same"],
    [bytes(1), null, "missing"],
    [null, bytes(1), "appeared"],
    [null, null, "same"],
  ];
  for (const [known, now, against] of cases) {
    assert.equal(fileAgainst(known, now), against, `${known} against ${now}`);
  }
});

test("kept edits belong here by the folders' handles where both have one, else by the names", () => {
  const record = { folder: "set", picked: "levels/levl2131.dat" };
  const cases = [
    [null, null, "none"],
    [{ folder: "set", picked: "levels/levl2131.dat" }, null, "here"],
    [{ folder: "other", picked: "levels/levl2131.dat" }, null, "other-folder"],
    [{ folder: "set", picked: "levels/levl2132.dat" }, null, "other-folder"],
    // The handles decide over the names, either way.
    [{ folder: "set", picked: "levels/levl2131.dat" }, false, "other-folder"],
    [{ folder: "renamed", picked: "levels/levl2131.dat" }, true, "here"],
  ];
  for (const [set, sameEntry, where] of cases) {
    assert.equal(belongsTo(record, set, sameEntry), where, JSON.stringify([set, sameEntry]));
  }
});

test("kept edits saved apart take NAME-kept, then -kept-2 ..., free of the folder's names in any case", () => {
  const cases = [
    ["levl2131.dat", [], "levl2131-kept.dat"],
    ["levl2131.dat", ["levl2131.dat"], "levl2131-kept.dat"],
    ["levl2131.dat", ["levl2131-kept.dat"], "levl2131-kept-2.dat"],
    ["levl2131.dat", ["LEVL2131-KEPT.DAT", "levl2131-kept-2.dat"], "levl2131-kept-3.dat"],
    ["LEVL2131.DAT", ["levl2131-kept.dat"], "LEVL2131-kept-2.DAT"],
    ["level", ["level-kept"], "level-kept-2"],
    [".hidden", [], ".hidden-kept"],
    ["a.b.dat", [], "a.b-kept.dat"],
  ];
  for (const [name, taken, free] of cases) {
    assert.equal(keptName(name, new Set(taken)), free, `${name} beside ${taken}`);
  }
});

test("steps are counted in words", () => {
  assert.deepEqual([0, 1, 2, 5000].map(stepsText), ["0 steps", "1 step", "2 steps", "5000 steps"]);
});
