// The level list's facts off the page's thread (level_facts_worker.js): the
// listing of thousands of level files and each level's count cost the
// page's thread only the messages and the list's words, so that the
// viewer's ticks keep their period while a large folder fills in. Where a
// worker cannot start or run the viewer's wasm, the page works the facts
// out itself, as it did before.
"use strict";

import { nextTurn } from "./level_list.js";

// Files a message hands over, and the most handed over and not yet counted.
// The browser looks each picked file up on the page's thread as it is
// copied to the worker, some 1 to 5 ms a file on a busy machine: one a
// message keeps each such task short.
const FILES_A_MESSAGE = 1;
const WAITING_AT_MOST = 256;

export class FactsAway {
  // A worker for the data set (data_set.js), running the wasm compiled and
  // the factory's source; listed is a promise of the level files as the
  // engine lists them, or of null where the worker cannot give them.
  constructor(dataSet, factory, wasm) {
    this.dataSet = dataSet;
    this.onFacts = () => {};
    this.onEnd = () => {};
    this.worker = new Worker(new URL("./level_facts_worker.js", import.meta.url), { type: "module" });
    this.listed = new Promise((resolve) => {
      this.worker.onerror = this.worker.onmessageerror = (event) => {
        event.preventDefault();
        this.stop();
        resolve(null);
      };
      this.worker.onmessage = ({ data }) => {
        if (data.facts) {
          this.onFacts(data.facts);
        } else {
          if (data.failed) this.stop();
          resolve(data.listed ?? null);
        }
      };
    });
    const files = [...dataSet.files.keys()];
    this.worker.postMessage({ start: { factory, wasm, files, folders: [...dataSet.inPlace], base: dataSet.base } });
  }

  stop() {
    if (this.worker) this.worker.terminate();
    this.worker = null;
    this.onEnd();
  }

  // The facts of paths (as the listing gives them): show(path, answer) for
  // each level the worker counts. The picked files go over a few at once,
  // each message a short task of the page's (the browser asks the system
  // for a file's size as it goes, and only on the page's thread), and no
  // more waiting at the worker than a few times what it reads at once. Gives
  // the paths left to count on the page: a file too large, one read by the
  // page already, kept by the browser (not picked) or not read, or all that
  // were left if the worker stopped.
  async fill(paths, show, stillWanted) {
    const set = this.dataSet;
    const here = [];
    const left = new Set();
    let next = 0;
    let moved = null; // resolved when answers come
    const wanted = () => this.worker !== null && stillWanted();
    const answered = new Promise((resolve) => {
      this.onEnd = resolve;
      this.onFacts = (answers) => {
        for (const [path, answer] of answers) {
          left.delete(path);
          // A level the page has read meanwhile (chosen, edited, saved) has
          // the page's facts, of its bytes as they are now.
          if (answer === null || set.bytes.has(set.picked(path))) {
            here.push(path);
          } else {
            set.read.push(set.files.get(set.picked(path)).path);
            show(path, answer);
          }
        }
        moved?.();
        if (!stillWanted()) this.stop();
        else if (left.size === 0 && next >= paths.length) resolve();
      };
    });
    while (next < paths.length && wanted()) {
      if (left.size >= WAITING_AT_MOST) {
        await new Promise((resolve) => {
          moved = resolve;
        });
        continue;
      }
      const levels = [];
      while (next < paths.length && levels.length < FILES_A_MESSAGE) {
        const path = paths[next++];
        const key = set.picked(path);
        const entry = set.files.get(key);
        if (entry && entry.file instanceof Blob && !set.bytes.has(key)) levels.push({ path, file: entry.file });
        else here.push(path);
      }
      if (!wanted()) {
        here.push(...levels.map((level) => level.path));
        break;
      }
      for (const level of levels) left.add(level.path);
      this.worker.postMessage({ levels });
      await nextTurn();
    }
    if (left.size > 0 && wanted()) await answered;
    this.stop();
    // What the worker did not answer, and what was never handed over.
    here.push(...left, ...paths.slice(next));
    return here;
  }
}

// A worker for the facts of dataSet, once it has listed the levels; null
// where none can run.
export async function factsAway(dataSet, factory, wasm) {
  let away;
  try {
    away = new FactsAway(dataSet, factory, wasm);
  } catch (error) {
    return null;
  }
  away.paths = await away.listed;
  return away.paths === null ? null : away;
}
