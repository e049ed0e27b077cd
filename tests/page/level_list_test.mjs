// The level list's rules (README, the page): a level is named by its file's
// name; ?level=NAME picks the first level of that name, else the first of
// that name in another case, else the viewer's own level with the name
// said unknown; the facts are the engine's counts in words.
import assert from "node:assert/strict";
import { test } from "node:test";
import { factsText, levelName, wantedLevel } from "../../web/level_list.js";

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
