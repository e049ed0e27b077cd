// The level editor: a session per level being edited, shown on the map in
// place of the viewer's run, with the tools, the panels, saving and the
// keeping of edits. What a person does becomes engine calls (edit_engine.js);
// after each change the map is drawn again by the engine and the panels and
// the overlay are laid out afresh from what the engine answers.
//
// While it is on, the page is a workspace (body.editing): the tools on the
// left, the map in the middle with the status line under it (the readout and
// every message), the panels on the right.
"use strict";

import { EditEngine } from "./edit_engine.js";
import { Keys } from "./edit_keys.js";
import { Keeper, newKeptId } from "./edit_keep.js";
import { Overlay, contourEdges, selectionColour } from "./edit_overlay.js";
import { Overview } from "./edit_overview.js";
import {
  showChecks,
  showCompare,
  showCounts,
  showHistory,
  showLegend,
  showReadout,
  showSelected,
} from "./edit_panels.js";
import { Pointer } from "./edit_pointer.js";
import { download, lockName, saveInPlace, tabsGuarded } from "./edit_save.js";
import { Tools, wholeNumber } from "./edit_tools.js";
import { canOpenFolders } from "./folder_access.js";
import { SaveFailure, refusedText, saveFailureText } from "./keep_rules.js";
import { MapView } from "./map_view.js";

const element = (id) => document.getElementById(id);

function stem(name) {
  return name.includes(".") ? name.substring(0, name.lastIndexOf(".")) : name;
}

function plural(count, one, many) {
  return count + " " + (count === 1 ? one : many);
}

// The marks of both sides of a comparison on one map: the outline of the
// changed cells, and each changed object where it stood and where it stands.
function bothSides(before, after) {
  const marks = after.slice();
  for (let i = 0; i < marks.length; ++i) if (marks[i] === 0) marks[i] = before[i];
  return marks;
}

// What a download of a level says: where the file belongs, and that a
// browser names a second download of the same name its own way.
export function downloadWords(session) {
  const dot = session.name.lastIndexOf(".");
  const second = dot > 0 ? session.name.substring(0, dot) + "(1)" + session.name.substring(dot) : session.name + "(1)";
  return (
    "Downloaded " +
    session.name +
    ": it belongs in " +
    session.path +
    " of the data folder. A second " +
    "download of it may arrive as " +
    second +
    ", the browser's name for it: rename it " +
    session.name +
    "."
  );
}

// A level being edited. context: { key, folder, picked (the level's path
// below the picked folder), path, name, bytes (the level where the history
// starts), palette, root (the data set's folder handle where the page may
// write, else null), disk (what the file in the folder holds, as far as the
// page knows: null for none; the bytes when not given), readFile(path) (a
// promise of a file of the set as it is now, or null), viewerFiles(bytes) (a
// promise of the files a viewer run of these bytes starts from),
// savedInPlace(bytes) (told of each save into root); and for kept edits
// brought back: script (their lines), position (steps applied, counted from
// the history's start), kept ({ id, steps, saved } to go on with the kept
// records, or null to keep them anew) }.
class Session {
  constructor(context, engine, canvas) {
    Object.assign(this, context);
    this.engine = engine;
    this.canvas = canvas;
    this.base = context.bytes;
    this.disk = context.disk !== undefined ? context.disk : context.bytes;
    this.colours = engine.ownerColours();
    this.reference = null; // the bytes compared with, and what they are
    this.look = null; // the zoom and pan when another level was chosen
  }

  // Whether the level holds edits that are not saved: steps its file last
  // saved lacks, as its kept records count them.
  unsaved() {
    return this.keeper.state().unsaved > 0;
  }

  // Where the kept records say the level belongs and what it was made on.
  keptLevel() {
    return {
      folder: this.folder,
      picked: this.picked,
      path: this.path,
      name: this.name,
      handle: this.root || this.keptHandle || null,
      base: this.base,
      disk: this.disk === this.base ? "base" : this.disk,
      palette: this.palette,
    };
  }
}

export class Editor {
  constructor(holder, makeModule) {
    this.holder = holder;
    this.makeModule = makeModule;
    this.sessions = new Map(); // key -> Session; reached through sessionOf(), remember() and forget() alone
    this.session = null;
    this.active = false;
    this.lastHover = null;
    this.heightsShown = false;
    this.onUnsaved = null; // told (session) whenever a level's edits may have been saved or made
    this.view = new MapView(holder);
    this.overlay = new Overlay(element("overlay"), this.view);
    this.overview = new Overview(element("overview"), this.view, () => this.viewChanged());
    this.tools = new Tools(() => this.hover(this.lastHover));
    this.pointer = new Pointer(this, holder);
    this.keys = new Keys(this, holder);
    window.brevane.dabMs = [];
    window.brevane.dabWorkMs = [];
    window.brevane.stepEndMs = [];
    window.brevane.drawMs = [];
    // The view follows the window's size: the overlay is drawn at the screen's resolution.
    new ResizeObserver(() => {
      if (this.active) this.viewChanged();
    }).observe(holder);
    // For the tests: the map drawn again whole, to hold against what the dabs drew of it.
    window.brevane.redrawMap = () => {
      if (this.active) this.engine.draw(true);
    };
    this.wire();
  }

  get engine() {
    return this.session.engine;
  }
  get canvas() {
    return this.session.canvas;
  }

  // The session of a level (its key) open in this page, or none. The one
  // place sessions are looked up. Each session's edits are kept, as they are
  // made, in records of its own (its keeper, edit_keep.js): these are what
  // outlive the page, and what a reload offers back, each level on its own.
  sessionOf(key) {
    return this.sessions.get(key) || null;
  }

  remember(session) {
    this.sessions.set(session.key, session);
  }

  forget(key) {
    this.sessions.delete(key);
  }

  // Every session let go (another data set starts in this page): their
  // edits stay kept, to be offered as after a reload.
  forgetAll() {
    for (const session of this.sessions.values()) session.keeper.release();
    this.sessions.clear();
  }

  // The keys of the levels whose edits are not saved.
  unsavedKeys() {
    return [...this.sessions.values()].filter((s) => s.unsaved()).map((s) => s.key);
  }

  wire() {
    element("symmetry").addEventListener("change", () => {
      if (!this.active) return;
      this.engine.run(this.tools.symmetryLine());
      this.hover(this.lastHover);
    });
    for (const id of ["place-owner", "place-kind", "place-model"]) {
      element(id).addEventListener("change", () => {
        if (this.active && this.tools.tool === "select" && this.engine.selection().length > 0) {
          this.attempt(() => this.tools.selectionLine(id));
        }
        this.hover(this.lastHover);
      });
    }
    element("undo").addEventListener("click", () => this.undo());
    element("redo").addEventListener("click", () => this.redo());
    element("save").addEventListener("click", () => this.save());
    element("download").addEventListener("click", () => this.downloadLevel());
    element("script").addEventListener("click", () => {
      download(stem(this.session.name) + "-edit.txt", this.engine.script(), "text/plain");
      this.say(
        "Downloaded the edit script " +
          stem(this.session.name) +
          "-edit.txt: `brevane-tool level edit " +
          this.session.name +
          " --script " +
          stem(this.session.name) +
          "-edit.txt -o NEW` replays it.",
      );
    });
    element("compare").addEventListener("change", () => this.compareWith(element("compare").value));
    element("view-heights").addEventListener("click", () => this.toggleHeights());
    element("contours").addEventListener("change", () => this.contoursChanged());
    // As it is typed: the lines follow the interval.
    element("contour-interval").addEventListener("input", () => {
      if (element("contours").checked) this.contoursChanged();
    });
    element("png-heights").addEventListener("click", () => this.saveHeightsPng());
    element("show-keys").addEventListener("click", () => this.showKeys());
    element("key-list").addEventListener("close", () => {
      if (this.active) this.canvas.focus();
    });
  }

  // Makes the session of a level on a canvas of its own: { session } or { problem }.
  async make(context) {
    const canvas = element("canvas").cloneNode(false);
    canvas.style.transform = "";
    const module = await this.makeModule({
      canvas,
      keyboardListeningElement: canvas,
      screenIsReadOnly: true,
      print: console.log,
      printErr: console.error,
    });
    const engine = new EditEngine(module, context.palette);
    const problem = engine.open(context.bytes);
    if (problem) return { problem };
    // The map at the view's size, whatever the viewer's run left in the style
    // of the canvas this one is copied from.
    canvas.style.removeProperty("width");
    canvas.style.removeProperty("height");
    if (context.script) {
      const fault = engine.run(context.script);
      if (fault) return { problem: "the kept edits do not replay (" + fault + ")" };
      if (typeof context.position === "number") engine.jump(Math.max(0, context.position - engine.forgotten()));
    }
    const session = new Session(context, engine, canvas);
    this.keepIn(session, context.kept || null);
    this.remember(session);
    return { session };
  }

  // The session's edits kept as they are made: on in the kept records of
  // kept ({ id, steps, saved }) where the replay has as many steps, else
  // under a new id, the whole history written at its next step. Every
  // level's session has its own records, so that each level's history is
  // kept, and offered after a reload, on its own.
  keepIn(session, kept) {
    const e = session.engine;
    const same = kept && e.forgotten() + e.steps() === kept.steps;
    session.keptId = same ? kept.id : newKeptId();
    session.keptState = null;
    session.keeper = new Keeper(
      session.keptId,
      session.keptLevel(),
      same ? kept : null,
      (state) => {
        session.keptState = state;
        if (this.session === session) window.brevane.kept = state;
      },
      () => {
        window.brevane.keepTrouble = true;
        if (this.session === session)
          this.say("This browser does not keep the edits here: they will not survive a reload.");
      },
    );
    if (same) session.keeper.started(e);
    return same;
  }

  // Shows the session on the map in place of what was there, the map
  // focused; the level it replaces, if another, keeps its history and its view.
  enter(session, compareChoices) {
    if (this.active && this.session && this.session !== session) this.putAside();
    this.session = session;
    this.active = true;
    window.brevane.kept = session.keptState;
    element("canvas").replaceWith(session.canvas);
    Object.assign(this.view, session.look || { zoom: 1, panX: 0, panY: 0 });
    document.body.classList.add("editing");
    this.holder.classList.add("editing");
    for (const id of ["editor", "overlay", "tool-column", "status"]) element(id).hidden = false;
    element("heights").hidden = !this.heightsShown;
    element("loading").open = false;
    element("editing-name").textContent = session.path;
    const compare = element("compare");
    compare.replaceChildren(
      new Option("nothing", ""),
      new Option(session.readFile ? "the file in your folder" : "the level as it was read", "folder"),
      ...(compareChoices || []).filter((p) => p !== session.path).map((p) => new Option(p, p)),
    );
    session.reference = null;
    this.overlay.showMarks(null);
    this.overlay.selectionColour = selectionColour(session.colours);
    showCompare("", []);
    showLegend(null);
    this.engine.run(this.tools.symmetryLine());
    this.viewChanged();
    this.redraw();
    this.changed(false);
    this.say("");
    window.brevane.editing = true;
    session.canvas.focus();
  }

  // The level on the map now makes room for another: its view is kept, a gesture dropped.
  putAside() {
    this.pointer.cancel();
    this.session.look = { zoom: this.view.zoom, panX: this.view.panX, panY: this.view.panY };
  }

  // Back to the viewer: the map is left unscaled, and the level's bytes as
  // it would be saved are given for the viewer's run.
  leave() {
    this.putAside();
    this.active = false;
    this.session.canvas.style.transform = "";
    document.body.classList.remove("editing");
    this.holder.classList.remove("editing");
    for (const id of ["editor", "overlay", "tool-column", "status", "heights"]) element(id).hidden = true;
    element("loading").open = true;
    window.brevane.editing = false;
    return this.engine.bytes();
  }

  say(text) {
    element("edit-state").textContent = text;
    window.brevane.editSaid = text;
  }

  // The map drawn again after the level changed (and the heights view, when
  // it is shown); timeStamp: the event's and taken: when its handler began,
  // to measure from the pointer to the redrawn map, and the page's own part of that.
  drawn(timeStamp, taken = null) {
    this.redraw();
    if (timeStamp === null) return;
    const now = performance.now();
    for (const [times, since] of [
      [window.brevane.dabMs, timeStamp],
      [window.brevane.dabWorkMs, taken],
    ]) {
      times.push(now - since);
      if (times.length > 200) times.shift();
    }
  }

  redraw() {
    const began = performance.now();
    this.engine.draw();
    const times = window.brevane.drawMs;
    times.push(performance.now() - began);
    if (times.length > 200) times.shift();
    if (this.heightsShown) this.engine.drawHeights(element("heights"));
    if (element("contours").checked) this.overlay.showContours(this.contours());
    this.overview.schedule(this.heightsShown ? element("heights") : this.canvas);
  }

  // Runs the script line that make() gives, telling why when there is none.
  attempt(make) {
    let line;
    try {
      line = make();
    } catch (error) {
      this.say(error.message + ".");
      return;
    }
    this.apply(line);
  }

  apply(lines) {
    const fault = this.engine.run(lines);
    // The page's controls are checked before a line is made: what is left is the engine's own word.
    if (fault) this.say("Not done: " + fault.replace(/^[0-9]+:[0-9]+: /, "") + ".");
    this.redraw();
    this.changed();
  }

  // Everything beside the map laid out again; the edits kept (keep).
  changed(keep = true) {
    const s = this.session;
    const e = s.engine;
    const began = performance.now();
    const steps = e.steps();
    const position = e.position();
    showHistory(
      steps,
      position,
      e.forgotten(),
      (i) => e.stepName(i),
      (at) => this.jump(at),
      e,
    );
    showCounts(e.counts(), s.colours, (owner) => this.selectOwner(owner));
    showChecks(e.check(), (finding) => this.showFinding(finding));
    const selection = e.selection();
    showSelected(selection);
    this.overlay.show({ buildings: e.find("select kind 2"), colours: s.colours, selection, flash: null });
    element("undo").disabled = position === 0;
    element("redo").disabled = position === steps;
    if (s.reference) this.compare();
    Object.assign(window.brevane, { editSteps: steps, editPosition: position, editSelected: selection.length });
    if (keep) this.keep();
    if (this.onUnsaved) this.onUnsaved(s);
    this.hover(this.lastHover);
    if (keep) {
      // The end of a step, as the page's report measures it against the history's length.
      window.brevane.stepEndMs.push(performance.now() - began);
      if (window.brevane.stepEndMs.length > 200) window.brevane.stepEndMs.shift();
    }
  }

  keep() {
    return this.session.keeper.update(this.session.engine);
  }

  undo() {
    this.pointer.gesture = null;
    this.engine.undo();
    this.redraw();
    this.changed();
  }

  redo() {
    this.pointer.gesture = null;
    this.engine.redo();
    this.redraw();
    this.changed();
  }

  jump(position) {
    this.pointer.gesture = null;
    this.engine.jump(position);
    this.redraw();
    this.changed();
  }

  selectOwner(owner) {
    this.apply("select owner " + owner);
    const count = this.engine.selection().length;
    this.say(
      count === 0
        ? "Owner " + owner + " has no object to select."
        : "Selected " + plural(count, "object", "objects") + " of owner " + owner + ".",
    );
  }

  // Ctrl+A: every object, with the select tool to act on them.
  selectAll() {
    this.pointer.cancel();
    this.tools.choose("select");
    this.apply("select all");
    const count = this.engine.selection().length;
    this.say(
      count === 0
        ? "The level has no object to select."
        : "Selected all " + plural(count, "object", "objects") + ": drag one to move them, Delete removes them.",
    );
  }

  // Escape: a stroke, a box or a move is dropped; else the selection. It says which.
  escape() {
    const dropped = this.pointer.cancel();
    if (dropped === "stroke") {
      this.say("Dropped the stroke: the heights are as they were before it.");
    } else if (dropped === "box") {
      this.say("Dropped the box: the selection is as it was.");
    } else if (dropped === "move") {
      this.say("Dropped the move: the selection stays where it was.");
    } else if (this.engine.selection().length > 0) {
      const count = this.engine.selection().length;
      this.apply("select none");
      this.say("Dropped the selection of " + plural(count, "object", "objects") + ".");
    } else {
      this.say("Escape: nothing to drop (no stroke, box, move or selection).");
    }
  }

  deleteSelection() {
    const count = this.engine.selection().length;
    if (count === 0) {
      this.say("Nothing is selected to delete.");
      return;
    }
    this.apply("delete");
    this.say("Deleted " + plural(count, "object", "objects") + " (Ctrl+Z brings them back).");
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
    const objects = this.engine.find(
      "select box " + 2 * cell.x + " " + 2 * cell.z + " " + (2 * cell.x + 1) + " " + (2 * cell.z + 1),
    );
    showReadout(cell, this.engine.height(cell.x, cell.z), objects);
    const tool = this.tools.current();
    const at = tool.name === "place" ? this.view.coordinateAt(point) : null;
    const owner = this.tools.placeOwner();
    this.overlay.show({
      ring: tool.brush ? { centres: this.engine.copies(cell.x, cell.z, 127), radius: this.tools.radius() } : null,
      placing: at
        ? {
            copies: this.engine.copies(at.x, at.z, 255),
            colour: owner === null ? [255, 255, 255] : this.session.colours[Math.min(owner, 4)],
          }
        : null,
    });
  }

  viewChanged() {
    this.view.hold();
    this.view.apply(this.canvas);
    this.view.apply(element("heights"));
    this.overlay.schedule();
    element("overview-box").hidden = this.view.zoom < 2;
    this.overview.schedule(this.heightsShown ? element("heights") : this.canvas);
    window.brevane.zoom = this.view.zoom;
  }

  // + and -: a step of zoom about the middle of the view.
  zoomBy(steps) {
    if (this.view.zoomAt({ x: 384, y: 384 }, steps)) this.viewChanged();
  }

  panBy(dx, dy) {
    this.view.panBy(dx, dy);
    this.viewChanged();
  }

  // T: the heights view over the map, or the map alone again. The map's
  // canvas is never drawn in any other way, so it stays what it was.
  toggleHeights() {
    this.heightsShown = !this.heightsShown;
    element("view-heights").setAttribute("aria-pressed", String(this.heightsShown));
    element("heights").hidden = !this.heightsShown;
    if (this.heightsShown) this.engine.drawHeights(element("heights"));
    this.viewChanged();
    window.brevane.heightsShown = this.heightsShown;
    this.say(
      this.heightsShown
        ? "The heights view: the level's lowest land to its highest, lit from the top " + "left; T shows the map again."
        : "The map, as the viewer draws it.",
    );
  }

  toggleContours() {
    element("contours").checked = !element("contours").checked;
    this.contoursChanged();
  }

  // The contour lines of the level as it is now, or none while the interval is no number.
  contours() {
    try {
      this.contourInterval = wholeNumber("contour-interval");
    } catch (error) {
      return null;
    }
    return contourEdges(this.engine.heights(), this.contourInterval);
  }

  contoursChanged() {
    if (!this.active) return;
    if (!element("contours").checked) {
      this.overlay.showContours(null);
      this.say("Contour lines off.");
      return;
    }
    const edges = this.contours();
    this.overlay.showContours(edges);
    if (edges) {
      this.say("Contour lines every " + this.contourInterval + " heights.");
      return;
    }
    element("contours").checked = false;
    try {
      wholeNumber("contour-interval");
    } catch (error) {
      this.say(error.message + ".");
    }
  }

  saveHeightsPng() {
    const heights = element("heights");
    this.engine.drawHeights(heights);
    heights.toBlob((blob) => download(stem(this.session.name) + "-heights.png", blob, "image/png"), "image/png");
    this.say(
      "Downloaded the heights view as " +
        stem(this.session.name) +
        "-heights.png (Save the map as PNG " +
        "saves the map as the viewer draws it).",
    );
  }

  showKeys() {
    const list = element("key-list");
    if (!list.open) list.showModal();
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
        // A level kept under a new name has no file yet: it is compared with the level it was made on.
        s.reference = bytes
          ? { bytes, what: s.path + " as it is in your folder" }
          : s.disk
            ? { bytes: s.disk, what: s.path + " as the page read it" }
            : { bytes: s.base, what: "the level the edits were made on (" + s.path + " is not in your folder yet)" };
      } else {
        s.reference = bytes ? { bytes, what: path } : null;
        if (!bytes) showCompare(path + " could not be read.", []);
      }
    }
    if (s.reference) {
      this.compare();
    } else {
      this.overlay.showMarks(null);
      showLegend(null);
      if (choice === "") showCompare("", []);
    }
  }

  compare() {
    const s = this.session;
    const result = s.engine.diff(s.reference.bytes);
    if (result.refused) {
      this.overlay.showMarks(null);
      showLegend(null);
      showCompare(s.reference.what + " is no level: " + result.refused + ".", []);
      return;
    }
    const colours = [0, 1, 2].map((mark) => s.engine.markColour(mark));
    this.overlay.showMarks(bothSides(s.engine.marks(false), s.engine.marks(true)), colours);
    showLegend(colours);
    showCompare(
      "Against " + s.reference.what + (result.lines.length === 0 ? ": the same, byte for byte." : ":"),
      result.lines,
    );
  }

  // An answer to a question about saving: resolves true to go on.
  ask(question) {
    window.brevane.questions += 1;
    element("save-question-text").textContent = question;
    element("save-question").hidden = false;
    element("panel-level").open = true;
    element("save-question").scrollIntoView({ block: "nearest" });
    this.say("Saving " + this.session.path + " waits for an answer under Level file: " + question);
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

  // session's level as edited is saved: into the folder (inPlace), or downloaded.
  saved(session, data, inPlace) {
    session.keeper.savedNow(inPlace ? data : undefined);
    if (this.onUnsaved) this.onUnsaved(session);
  }

  // #download: the level, where the viewer could read it.
  downloadLevel() {
    const s = this.session;
    const data = s.engine.bytes();
    const refused = refusedText(s.name, "downloaded", s.engine.saveRefusal(data.length));
    if (refused) {
      this.say(refused);
      return;
    }
    download(s.name, data);
    this.say(downloadWords(s));
  }

  // #save: into the folder where the page may write there, else a download.
  async save() {
    const s = this.session;
    const data = s.engine.bytes();
    const refused = refusedText(
      s.root ? s.path : s.name,
      s.root ? "saved" : "downloaded",
      s.engine.saveRefusal(data.length),
    );
    if (refused) {
      this.say(refused);
      return;
    }
    if (!s.root) {
      download(s.name, data);
      this.saved(s, data, false);
      this.say(
        downloadWords(s) +
          (canOpenFolders() ? " To save into your folder itself, open it with " + "Open the data folder." : ""),
      );
      return;
    }
    this.say("Saving " + s.path + "…");
    try {
      const result = await saveInPlace({
        root: s.root,
        path: s.path,
        known: s.disk,
        data,
        ask: (q) => this.ask(q),
        lock: lockName(s.folder, s.picked),
      });
      if (result.cancelled) {
        this.say("Not saved: " + s.path + " in your folder is as it was.");
        return;
      }
      s.disk = data;
      this.saved(s, data, true);
      s.savedInPlace(data);
      this.say(
        "Saved in your folder: " +
          s.path +
          (result.backup ? "; the file it replaced is kept as " + result.backup : "") +
          "." +
          (tabsGuarded()
            ? ""
            : " This browser cannot keep another tab from saving " +
              "the same file at the same moment: save in one tab at a time."),
      );
    } catch (error) {
      if (!(error instanceof SaveFailure)) console.error("saving:", error);
      this.say(saveFailureText(s.path, error instanceof SaveFailure ? error : { stage: "write", name: error.name }));
    }
  }
}
