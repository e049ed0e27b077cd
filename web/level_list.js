// The level files of the data set in <select id="level">, each with the facts
// the gallery shows: units of each owner, buildings, the lowest and highest
// height. The engine counts them (brevane_level_facts) as each file is read;
// the list is there before the facts are. The choice is kept in the address
// as ?level=NAME, the level file's name.
"use strict";

export function levelName(path) {
  return path.substring(path.lastIndexOf("/") + 1);
}

function fold(name) {
  return name.replace(/[A-Z]/g, (letter) => letter.toLowerCase());
}

// The level the address asks for among paths: the first of that name, else
// the first of that name in another case; fixedPath (the viewer's own level)
// when it asks for none. unknown is the name asked for that no file has.
// name: the address's ?level=, read from it unless given.
export function wantedLevel(paths, fixedPath, name = new URLSearchParams(location.search).get("level")) {
  if (name === null || name === "") return { path: fixedPath, unknown: null };
  const path = paths.find((p) => levelName(p) === name) || paths.find((p) => fold(levelName(p)) === fold(name));
  return path ? { path, unknown: null } : { path: fixedPath, unknown: name };
}

// Keeps the chosen level's name in the address, for a reload or a link.
export function rememberLevel(path) {
  const address = new URL(location.href);
  address.searchParams.set("level", levelName(path));
  history.replaceState(null, "", address);
}

// The engine's answer as words: "ok" and eight counts, or "no" and the reason.
export function factsText(answer) {
  const [verdict, ...rest] = answer.split("\t");
  if (verdict !== "ok") return rest.join("\t");
  const [u0, u1, u2, u3, others, buildings, lowest, highest] = rest;
  return (
    "units of owner 0: " +
    u0 +
    ", 1: " +
    u1 +
    ", 2: " +
    u2 +
    ", 3: " +
    u3 +
    ", other owners: " +
    others +
    "; " +
    buildings +
    " buildings; heights " +
    lowest +
    " to " +
    highest
  );
}

// A turn of the page's thread given back: the ticks and the input go first.
// The channel is closed once used: one left open for each of thousands of
// turns would keep its listener until a collection finds it.
export function nextTurn() {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(0);
  });
}

// The page's work in one turn (ms) before it gives the turn back: a small
// part of the viewer's frame.
const TURN_MS = 4;

export class LevelList {
  constructor(select) {
    this.select = select;
    this.options = new Map(); // path -> option
  }

  // The list of paths, in order; a path listed before keeps its option and its facts.
  show(paths, chosen) {
    const before = this.options;
    this.options = new Map();
    const made = document.createDocumentFragment();
    for (const path of paths) {
      let option = before.get(path);
      if (!option) {
        option = document.createElement("option");
        option.value = path;
        option.textContent = path;
      }
      this.options.set(path, option);
      made.appendChild(option);
    }
    this.select.replaceChildren(made);
    this.select.value = chosen;
    this.select.disabled = paths.length === 0;
  }

  // The same, a few ms of options a turn: a list of thousands of levels is
  // made without a long task, the options there staying where they are.
  async showInSlices(paths) {
    const before = this.options;
    this.options = new Map();
    let at = 0; // the first option of those there that comes after the paths so far
    const there = [...before.keys()];
    const placeThere = new Map(there.map((path, place) => [path, place]));
    for (let next = 0; next < paths.length;) {
      const began = performance.now();
      // Each option goes in on its own: the list's own work for an option
      // grows with the list, and is part of the turn's few ms.
      for (; next < paths.length && performance.now() - began < TURN_MS; ++next) {
        const path = paths[next];
        let option = before.get(path);
        if (option) {
          at = placeThere.get(path) + 1;
        } else {
          option = document.createElement("option");
          option.value = path;
          option.textContent = path;
          this.select.insertBefore(option, at < there.length ? before.get(there[at]) : null);
        }
        this.options.set(path, option);
      }
      await nextTurn();
    }
    for (const [path, option] of before) if (!this.options.has(path)) option.remove();
    this.select.disabled = paths.length === 0;
  }

  hasFacts(path) {
    return this.options.get(path)?.dataset.facts !== undefined;
  }

  showFacts(path, answer) {
    const option = this.options.get(path);
    if (!option) return;
    option.dataset.facts = answer;
    this.label(option);
    option.className = answer.startsWith("ok\t") ? "" : "bad";
  }

  // The facts of a level in words, or null before they are known.
  facts(path) {
    const option = this.options.get(path);
    return option && option.dataset.facts !== undefined ? factsText(option.dataset.facts) : null;
  }

  // Marks a level that holds edits not saved.
  markUnsaved(path, unsaved) {
    const option = this.options.get(path);
    if (!option || (option.dataset.unsaved === "yes") === unsaved) return;
    option.dataset.unsaved = unsaved ? "yes" : "no";
    this.label(option);
  }

  label(option) {
    const edited = option.dataset.unsaved === "yes" ? " (edited, not saved)" : "";
    const facts = option.dataset.facts;
    option.textContent = option.value + edited + (facts === undefined ? "" : " \u2014 " + factsText(facts));
  }
}
