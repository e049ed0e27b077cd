// The level editor: a session per level being edited, shown on the map in
// place of the viewer's run, with the tools, the panels, saving and the
// keeping of edits. What a person does becomes engine calls (edit_engine.js);
// after each change the map is drawn again by the engine and the panels and
// the overlay are laid out afresh from what the engine answers.
"use strict";

import { EditEngine } from "./edit_engine.js";
import { Keys } from "./edit_keys.js";
import { forgetEdit, keepEdit } from "./edit_keep.js";
import { Overlay } from "./edit_overlay.js";
import { HISTORY_SHOWN, showChecks, showCompare, showCounts, showHistory, showReadout } from "./edit_panels.js";
import { Pointer } from "./edit_pointer.js";
import { download, saveInPlace } from "./edit_save.js";
import { Tools } from "./edit_tools.js";
import { canOpenFolders } from "./folder_access.js";
import { MapView } from "./map_view.js";

const element = (id) => document.getElementById(id);

function stem(name) {
  return name.includes(".") ? name.substring(0, name.lastIndexOf(".")) : name;
}

// The marks of both sides of a comparison on one map: the outline of the
// changed cells, and each changed object where it stood and where it stands.
function bothSides(before, after) {
  const marks = after.slice();
  for (let i = 0; i < marks.length; ++i) if (marks[i] === 0) marks[i] = before[i];
  return marks;
}

// A level being edited. context: { key, folder, path, name, bytes (the file
// as read, where the history starts), palette, root (the data set's folder
// handle where the page may write, else null), disk (what the file in the
// folder holds, as far as the page knows), readFile(path) (a promise of a
// file of the set as it is now, or null), viewerFiles(bytes) (a promise of
// the files a viewer run of these bytes starts from), savedInPlace(bytes)
// (told of each save into root), script, savedScript }.
class Session {
  constructor(context, engine, canvas) {
    Object.assign(this, context);
    this.engine = engine;
    this.canvas = canvas;
    this.base = context.bytes;
    this.disk = context.disk || context.bytes;
    this.savedScript = context.savedScript || "";
    this.colours = engine.ownerColours();
    this.reference = null;  // the bytes compared with, and what they are
  }
}

export class Editor {
  constructor(holder, makeModule) {
    this.holder = holder;
    this.makeModule = makeModule;
    this.sessions = new Map();  // key -> Session
    this.session = null;
    this.active = false;
    this.lastHover = null;
    this.view = new MapView(holder);
    this.overlay = new Overlay(element("overlay"), this.view);
    this.tools = new Tools(() => this.hover(this.lastHover));
    this.pointer = new Pointer(this, holder);
    this.keys = new Keys(this, holder);
    window.brevane.dabMs = [];
    window.brevane.dabWorkMs = [];
    // For the tests: the map drawn again whole, to hold against what the dabs drew of it.
    window.brevane.redrawMap = () => { if (this.active) this.engine.draw(true); };
    this.wire();
  }

  get engine() { return this.session.engine; }
  get canvas() { return this.session.canvas; }

  wire() {
    element("symmetry").addEventListener("change", () => {
      if (!this.active) return;
      this.engine.run(this.tools.symmetryLine());
      this.hover(this.lastHover);
    });
    for (const id of ["place-owner", "place-kind", "place-model"]) {
      element(id).addEventListener("change", () => {
        if (this.active && this.tools.tool === "select" && this.engine.selection().length > 0) {
          this.apply(this.tools.selectionLine(id));
        }
        this.hover(this.lastHover);
      });
    }
    element("undo").addEventListener("click", () => this.undo());
    element("redo").addEventListener("click", () => this.redo());
    element("save").addEventListener("click", () => this.save());
    element("download").addEventListener("click", () => {
      download(this.session.name, this.engine.bytes());
      this.say("Downloaded " + this.session.name + ".");
    });
    element("script").addEventListener("click", () => {
      download(stem(this.session.name) + "-edit.txt", this.engine.script(), "text/plain");
      this.say("Downloaded the edit script " + stem(this.session.name) + "-edit.txt: `brevane-tool level edit " +
        this.session.name + " --script " + stem(this.session.name) + "-edit.txt -o NEW` replays it.");
    });
    element("compare").addEventListener("change", () => this.compareWith(element("compare").value));
  }

  // Makes the session of a level on a canvas of its own: { session } or { problem }.
  async make(context) {
    const canvas = element("canvas").cloneNode(false);
    canvas.style.transform = "";
    const module = await this.makeModule({
      canvas, keyboardListeningElement: canvas, screenIsReadOnly: true, print: console.log, printErr: console.error,
    });
    const engine = new EditEngine(module, context.palette);
    const problem = engine.open(context.bytes);
    if (problem) return { problem };
    // The map at its own size, whatever the viewer's run left in the style
    // of the canvas this one is copied from.
    canvas.style.removeProperty("width");
    canvas.style.removeProperty("height");
    if (context.script) {
      const fault = engine.run(context.script);
      if (fault) return { problem: "the kept edits do not replay (" + fault + ")" };
    }
    const session = new Session(context, engine, canvas);
    this.sessions.set(context.key, session);
    return { session };
  }

  // Shows the session on the map in place of what was there, the map focused.
  enter(session, compareChoices) {
    this.session = session;
    this.active = true;
    element("canvas").replaceWith(session.canvas);
    this.view.zoom = 1;
    this.view.panX = 0;
    this.view.panY = 0;
    this.view.apply(session.canvas);
    this.holder.classList.add("editing");
    element("editor").hidden = false;
    element("overlay").hidden = false;
    element("editing-name").textContent = session.path;
    const compare = element("compare");
    compare.replaceChildren(new Option("nothing", ""), new Option(session.readFile ?
      "the file in your folder" : "the level as it was read", "folder"),
    ...(compareChoices || []).filter((p) => p !== session.path).map((p) => new Option(p, p)));
    session.reference = null;
    this.overlay.showMarks(null);
    showCompare("", []);
    this.engine.run(this.tools.symmetryLine());
    this.engine.draw();
    this.changed(false);
    window.brevane.editing = true;
    window.brevane.zoom = 1;
    session.canvas.focus();
  }

  // Back to the viewer: the map is left unscaled, and the level's bytes as
  // it would be saved are given for the viewer's run.
  leave() {
    this.pointer.cancel();
    this.active = false;
    this.session.canvas.style.transform = "";
    this.holder.classList.remove("editing");
    element("editor").hidden = true;
    element("overlay").hidden = true;
    window.brevane.editing = false;
    return this.engine.bytes();
  }

  say(text) {
    element("edit-state").textContent = text;
    window.brevane.editSaid = text;
  }

  // The map drawn again after the level changed; timeStamp: the event's and
  // taken: when its handler began, to measure from the mouse to the redrawn
  // map, and the page's own part of that.
  drawn(timeStamp, taken = null) {
    this.engine.draw();
    if (timeStamp === null) return;
    const now = performance.now();
    for (const [times, since] of [[window.brevane.dabMs, timeStamp], [window.brevane.dabWorkMs, taken]]) {
      times.push(now - since);
      if (times.length > 200) times.shift();
    }
  }

  apply(lines) {
    const fault = this.engine.run(lines);
    if (fault) this.say("Not done: " + fault + ".");
    this.engine.draw();
    this.changed();
  }

  // Everything beside the map laid out again; the edits kept (keep).
  changed(keep = true) {
    const s = this.session;
    const e = s.engine;
    const steps = e.steps();
    const position = e.position();
    const first = Math.max(0, Math.min(position, steps - HISTORY_SHOWN) - HISTORY_SHOWN);
    const names = [];
    for (let i = first; i < Math.min(steps, first + 2 * HISTORY_SHOWN); ++i) names.push(e.stepName(i));
    showHistory(names, first, position, e.forgotten(), (at) => this.jump(at));
    showCounts(e.counts(), s.colours, (owner) => this.apply("select owner " + owner));
    showChecks(e.check(), (finding) => this.showFinding(finding));
    const selection = e.selection();
    this.overlay.show({ buildings: e.find("select kind 2"), colours: s.colours, selection, flash: null });
    element("undo").disabled = position === 0;
    element("redo").disabled = position === steps;
    if (s.reference) this.compare();
    Object.assign(window.brevane, { editSteps: steps, editPosition: position, editSelected: selection.length });
    if (keep) this.keep();
    this.hover(this.lastHover);
  }

  keep() {
    const s = this.session;
    const script = s.engine.script();
    const position = s.engine.position();
    const done = script === s.savedScript ? forgetEdit(s.key) : keepEdit({
      key: s.key, folder: s.folder, path: s.path, name: s.name, base: s.base, palette: s.palette, script,
      savedScript: s.savedScript, steps: position, time: Date.now(),
    });
    done.then(() => { window.brevane.kept = { script, position }; });
  }

  undo() {
    this.pointer.gesture = null;
    this.engine.undo();
    this.engine.draw();
    this.changed();
  }

  redo() {
    this.pointer.gesture = null;
    this.engine.redo();
    this.engine.draw();
    this.changed();
  }

  jump(position) {
    this.pointer.gesture = null;
    this.engine.jump(position);
    this.engine.draw();
    this.changed();
  }

  // Escape: a stroke, a box or a move is dropped; else the selection.
  escape() {
    if (!this.pointer.cancel() && this.engine.selection().length > 0) this.apply("select none");
  }

  deleteSelection() {
    if (this.engine.selection().length > 0) this.apply("delete");
  }

  takeHeight(cell) {
    const height = this.engine.height(cell.x, cell.z);
    this.tools.takeHeight(height);
    this.say("Height " + height + " taken from cell " + cell.x + ", " + cell.z + ".");
  }

  // The readout and the brush ring for the map pixel under the pointer (null: none).
  hover(point) {
    this.lastHover = point;
    if (!this.active) return;
    const cell = point ? this.view.cellAt(point) : null;
    if (!cell) {
      showReadout(null);
      this.overlay.show({ ring: null, placing: null });
      return;
    }
    const objects = this.engine.find("select box " + 2 * cell.x + " " + 2 * cell.z + " " + (2 * cell.x + 1) + " " +
      (2 * cell.z + 1));
    showReadout(cell, this.engine.height(cell.x, cell.z), objects);
    const tool = this.tools.current();
    const at = tool.name === "place" ? this.view.coordinateAt(point) : null;
    const owner = this.tools.placeOwner();
    this.overlay.show({
      ring: tool.brush ? { centres: this.engine.copies(cell.x, cell.z, 127), radius: this.tools.radius() } : null,
      placing: at ? { copies: this.engine.copies(at.x, at.z, 255), colour: owner === null ? [255, 255, 255] :
        this.session.colours[Math.min(owner, 4)] } : null,
    });
  }

  viewChanged() {
    this.view.apply(this.canvas);
    this.overlay.schedule();
    window.brevane.zoom = this.view.zoom;
  }

  showFinding(finding) {
    if (finding.x < 0) {
      this.say(finding.text + ".");
      return;
    }
    if (this.view.zoom > 1) {
      this.view.centreOn(3 * finding.x + 2, 3 * finding.z + 2);
      this.viewChanged();
    }
    this.overlay.show({ flash: { x: finding.x, z: finding.z } });
    this.say(finding.text + ": marked on the map.");
  }

  // What the level is compared with: "" nothing, "folder" the file as it is
  // in the folder, or another level of the set.
  async compareWith(choice) {
    const s = this.session;
    s.reference = null;
    if (choice !== "") {
      const path = choice === "folder" ? s.path : choice;
      const bytes = s.readFile ? await s.readFile(path) : null;
      if (this.session !== s || element("compare").value !== choice) return;
      if (choice === "folder") {
        s.reference = bytes ? { bytes, what: s.path + " as it is in your folder" } :
          { bytes: s.disk, what: s.path + " as the page read it" };
      } else {
        s.reference = bytes ? { bytes, what: path } : null;
        if (!bytes) showCompare(path + " could not be read.", []);
      }
    }
    if (s.reference) {
      this.compare();
    } else {
      this.overlay.showMarks(null);
      if (choice === "") showCompare("", []);
    }
  }

  compare() {
    const s = this.session;
    const result = s.engine.diff(s.reference.bytes);
    if (result.refused) {
      this.overlay.showMarks(null);
      showCompare(s.reference.what + " is no level: " + result.refused + ".", []);
      return;
    }
    const colours = [0, 1, 2].map((mark) => s.engine.markColour(mark));
    this.overlay.showMarks(bothSides(s.engine.marks(false), s.engine.marks(true)), colours);
    showCompare("Against " + s.reference.what + (result.lines.length === 0 ? ": the same, byte for byte." : ":"),
      result.lines);
  }

  // An answer to a question about saving: resolves true to go on.
  ask(question) {
    element("save-question-text").textContent = question;
    element("save-question").hidden = false;
    return new Promise((resolve) => {
      const answer = (yes) => {
        element("save-question").hidden = true;
        element("save-replace").onclick = null;
        element("save-cancel").onclick = null;
        resolve(yes);
      };
      element("save-replace").onclick = () => answer(true);
      element("save-cancel").onclick = () => answer(false);
    });
  }

  saved(data) {
    this.session.savedScript = this.engine.script();
    this.session.savedBytes = data;
    this.keep();
  }

  // #save: into the folder where the page may write there, else a download.
  async save() {
    const s = this.session;
    const data = s.engine.bytes();
    if (!s.root) {
      download(s.name, data);
      this.saved(data);
      this.say("Downloaded " + s.name + (canOpenFolders() ? ": to save into your folder itself, open it with " +
        "Open the data folder." : "."));
      return;
    }
    this.say("Saving " + s.path + "…");
    try {
      const result = await saveInPlace({ root: s.root, path: s.path, known: s.disk, data, ask: (q) => this.ask(q) });
      if (result.cancelled) {
        this.say("Not saved: " + s.path + " in your folder is as it was.");
        return;
      }
      s.disk = data;
      this.saved(data);
      s.savedInPlace(data);
      this.say("Saved in your folder: " + s.path + (result.backup ? "; the file it replaced is kept as " +
        result.backup : "") + ".");
    } catch (error) {
      console.error(error);
      this.say("Not saved: " + (error.message || error) + ". Download the level gives it to you as a file.");
    }
  }
}
