// Which picked files the page outlines for the engine's lookup (README, the
// page and check): each of the five data files at the picked folder or in a
// data set up to three levels below it, its folder and name in any ASCII
// case; every file of a levels folder; and each folder that stands where
// one of the five files should be. Nothing else is outlined, so nothing else
// is read. And the order the engine names things in: the bytes of UTF-8.
import assert from "node:assert/strict";
import { test } from "node:test";
import { byteOrder, outline, placeByName } from "../../web/data_set.js";

const VIEWER = [
  "language\\lang00.dat",
  "data\\pal0-c.dat",
  "data\\hfx0-0.dat",
  "data\\hspr0-0.dat",
  "levels\\levl2131.dat",
];

const entry = (path) => ({ path, size: 1, read: () => Promise.reject(new Error("not read here")) });

test("the five files and every level are outlined, at the picked folder and up to three levels below", () => {
  const cases = [
    // [path below the picked folder, outlined as a file, as a folder in a file's place]
    ["data/pal0-c.dat", true, false],
    ["DATA/PAL0-C.DAT", true, false],
    ["Data/Hspr0-0.Dat", true, false],
    ["language/lang00.dat", true, false],
    ["levels/levl2131.dat", true, false],
    ["levels/my own level.bin", true, false], // every file of levels/ is a level file
    ["LEVELS/Ä.dat", true, false],
    ["set/data/pal0-c.dat", true, false],
    ["a/b/set/data/hfx0-0.dat", true, false], // three levels below
    ["a/b/c/set/data/hfx0-0.dat", false, false], // four
    ["data/readme.txt", false, false], // data/ holds only its own files
    ["language/lang01.dat", false, false],
    ["levels/more/levl2132.dat", false, false], // a levels folder's own files alone
    ["other/levl2131.dat", false, false],
    ["pal0-c.dat", false, false],
    ["data/pal0-c.dat/inside", false, true], // a folder where the palette should be
    ["set/levels/levl2131.dat/x/y", false, true],
    ["dätä/pal0-c.dat", false, false], // only ASCII letters fold
  ];
  const entries = cases.map(([path]) => entry(path));
  const { files, inPlace, used } = outline(entries, VIEWER);
  cases.forEach(([path, file, folder], i) => {
    assert.equal(files.has(path) && files.get(path) === entries[i], file, path + " as a file");
    assert.equal(used.has(entries[i]), file || folder, path + " used");
  });
  assert.deepEqual([...inPlace].sort(), ["data/pal0-c.dat", "set/levels/levl2131.dat"]);
  assert.equal(files.size, cases.filter(([, file]) => file).length);
});

test("only ASCII letters fold, as the engine folds names: the Kelvin sign is no K", () => {
  const entries = [entry("\u212Ait/x.dat"), entry("KIT/X.DAT"), entry("levels/\u212A.dat")];
  const { files } = outline(entries, ["kit\\x.dat", "levels\\l.dat"]);
  assert.deepEqual([...files.keys()].sort(), ["KIT/X.DAT", "levels/\u212A.dat"]);
  assert.equal(placeByName("\u212Ait.dat", ["kit\\kit.dat", "levels\\l.dat"]), "levels/\u212Ait.dat");
});

test("a file picked alone goes to its own folder by its name in any case, any other to levels/", () => {
  const cases = [
    ["pal0-c.dat", "data/pal0-c.dat"],
    ["PAL0-C.DAT", "data/PAL0-C.DAT"],
    ["Lang00.dat", "language/Lang00.dat"],
    ["hfx0-0.dat", "data/hfx0-0.dat"],
    ["levl2131.dat", "levels/levl2131.dat"],
    ["something.else", "levels/something.else"],
  ];
  for (const [name, path] of cases) assert.equal(placeByName(name, VIEWER), path, name);
});

test("names sort in the byte order of their UTF-8, as the engine sorts them", () => {
  const names = ["b", "B", "a", "ä", "Z", "ab", "", "z", "\u{1F600}", "\uFFFD", "aa"];
  // Upper case before lower, a prefix first, U+FFFD (EF BF BD) before U+1F600 (F0 9F 98 80), which UTF-16 puts first.
  assert.deepEqual(names.sort(byteOrder), ["", "B", "Z", "a", "aa", "ab", "b", "z", "ä", "\uFFFD", "\u{1F600}"]);
});
