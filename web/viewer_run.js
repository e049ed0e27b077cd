// One run of the viewer on the map: a fresh module on a fresh canvas each
// time, so that nothing of one run (its globals, its event listeners) reaches
// the next, as on the desktop each start is a new process.
//
// The browser's SDL would take every key of the whole page, and keep taking
// them after the run has ended: it listens on the document and cancels each
// key's default action, Tab and PageDown included. Here it listens on the
// map alone, so it hears keys only while the map has the focus, and the map's
// holder lets none through once the run has ended. Tab never reaches it, so
// that the focus can always leave the map; mouse events never do, so that a
// click gives the map the focus and the wheel scrolls the page. The viewer
// acts on Escape alone, so nothing it acts on is held back.
"use strict";

const KEYS = ["keydown", "keyup", "keypress"];
const POINTER = [
  "mousedown",
  "mouseup",
  "mousemove",
  "mouseout",
  "wheel",
  "mousewheel",
  "DOMMouseScroll",
  "touchstart",
  "touchend",
  "touchmove",
];

let current = null; // the run whose canvas is on the page

// Installs the gate on the map's holder once.
export function guardMap(holder) {
  for (const type of KEYS) {
    holder.addEventListener(
      type,
      (event) => {
        if (!current || current.ended || event.key === "Tab") event.stopPropagation();
      },
      true,
    );
  }
  for (const type of POINTER) holder.addEventListener(type, (event) => event.stopPropagation(), true);
}

// Ends the run on the map, if one runs: the editor takes the map over.
export function stopRun() {
  if (current && !current.ended) current.close();
}

// A canvas in place of the map's, with the same attributes and no listeners.
function freshCanvas() {
  const old = document.getElementById("canvas");
  const canvas = old.cloneNode(false);
  old.replaceWith(canvas);
  return canvas;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length === 0 ? null : sorted[Math.floor(sorted.length / 2)];
}

// Starts the viewer on files ({ path, bytes } below the data set's folder),
// or on a promise of them: the module is made while they are read.
// makeModule(options) gives a fresh module; report gets the run's state as it
// changes. Gives the run: close() ends it as the window's close request
// does; stale when another run was started before this one could be.
export async function startRun(makeModule, files, report) {
  if (current && !current.ended) current.close();
  const canvas = freshCanvas();
  const run = { ended: false, status: null, frames: 0, ticks: [], close: () => {} };
  current = run;
  const made = makeModule({
    canvas,
    keyboardListeningElement: canvas,
    // Every frame writes every pixel: locking need not copy the canvas back.
    screenIsReadOnly: true,
    print: console.log,
    printErr: console.error,
    onBrevaneFrame: (frames, milliseconds, tick) => {
      run.frames = frames;
      run.frameMs = milliseconds;
      run.ticks.push(tick);
      if (run.ticks.length > 64) run.ticks.shift();
      const periods = run.ticks.slice(1).map((t, i) => t - run.ticks[i]);
      run.tickMs = median(periods);
      if (run === current) report(run);
    },
    onBrevaneEnd: (status) => {
      run.ended = true;
      run.status = status;
      if (run === current) report(run);
    },
  });
  const [module, start] = await Promise.all([made, files]);
  module.FS.mkdirTree("/data");
  for (const { path, bytes } of start) {
    const at = "/data/" + path;
    module.FS.mkdirTree(at.substring(0, at.lastIndexOf("/")));
    module.FS.writeFile(at, bytes, { canOwn: true });
  }
  module.FS.chdir("/data");
  run.close = () => {
    if (!run.ended) module.ccall("brevane_close", null, [], []);
  };
  run.module = module;
  run.canvas = canvas;
  if (run !== current) {
    // Another run was asked for while this one was being made: it never starts.
    run.stale = true;
    return run;
  }
  module.callMain([]);
  return run;
}

// Gives the promise's outcome; the run on the map pauses its loop until it
// settles. WebKit hands a page the module of a WebAssembly.instantiate only
// in a turn that no posted message takes, and the running viewer takes every
// turn with one: a module made beside it (the editor's) would never start.
export async function givingWay(promise) {
  const run = current;
  if (!run || run.ended || !run.module) return promise;
  run.waiting = (run.waiting || 0) + 1;
  if (run.waiting === 1) run.module.pauseMainLoop();
  try {
    return await promise;
  } finally {
    run.waiting -= 1;
    if (run.waiting === 0 && !run.ended) run.module.resumeMainLoop();
  }
}

// The map's own pixels as a PNG file named name, saved by the browser.
export function savePng(name) {
  document.getElementById("canvas").toBlob((blob) => {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }, "image/png");
}
