// Pieces of a level in the editor: the box of cells (the Box tool), copy,
// cut and paste (Ctrl+C, Ctrl+X, Ctrl+V; a paste's preview follows the
// pointer, R turns it, M mirrors it, a click puts it down, Escape drops it),
// fill (the Fill tool), the limit (the box of cells as the only place edits
// reach, K), a piece file pasted or saved, and the balance analysis panel
// with its picture on the overlay. Every edit is a script line the engine
// runs, so the page's script replays to the same bytes in `brevane-tool
// level edit`; the clipboard's bytes are the page's own too, so that a copy
// made in one level pastes in another.
"use strict";

import { download, lockName, saveInPlace } from "./edit_save.js";
import { wholeNumber } from "./edit_tools.js";
import { SaveFailure, saveFailureText } from "./keep_rules.js";
import {
  UPRIGHT,
  boxSize,
  boxWords,
  cellBox,
  mirroredOnce,
  orientationWords,
  ownersList,
  pasteLine,
  pieceShape,
  placedShape,
  turnedOnce,
} from "./region_rules.js";

const element = (id) => document.getElementById(id);

function stem(name) {
  return name.includes(".") ? name.substring(0, name.lastIndexOf(".")) : name;
}

const sameBytes = (a, b) => a && b && a.length === b.length && a.every((v, i) => v === b[i]);

// As the tool's write path holds a piece file: one that begins with BVPC.
const isPieceFile = (bytes) => bytes.length >= 4 && String.fromCharCode(...bytes.subarray(0, 4)) === "BVPC";

const NEEDS_COPY = "Paste needs a copy first: select a box and press Ctrl+C";
const NEEDS_BOX = "needs a box of cells: drag one with Box (B)";

export class Regions {
  constructor(editor) {
    this.editor = editor;
    this.clipboard = null; // the piece file bytes last copied, cut or read, in whichever level
    this.preview = null; // { orientation, shape, at } while a paste is shown
    window.brevane.analyseMs = [];
    window.brevane.analysis = null;
    element("copy").addEventListener("click", () => this.copy(false));
    element("cut").addEventListener("click", () => this.copy(true));
    element("paste").addEventListener("click", () => this.startPaste());
    element("paste-turn").addEventListener("click", () => this.previewKey("r"));
    element("paste-mirror").addEventListener("click", () => this.previewKey("m"));
    element("limit").addEventListener("click", () => this.toggleLimit());
    element("piece-file").addEventListener("change", () => this.readPieceFile());
    element("save-piece").addEventListener("click", () => this.savePiece());
    element("analysis").addEventListener("change", () => this.analyse(true));
    // As it is typed, as the contour lines follow their interval.
    for (const id of ["analysis-owners", "analysis-room"]) {
      element(id).addEventListener("input", () => {
        if (element("analysis").checked) this.analyse(true);
      });
    }
  }

  get session() {
    return this.editor.session;
  }
  get engine() {
    return this.editor.engine;
  }

  say(text) {
    this.editor.say(text);
  }

  // Ctrl+C, Ctrl+X and Ctrl+V.
  byKey(key) {
    if (key === "v") this.startPaste();
    else this.copy(key === "x");
  }

  // A box of cells dragged with Box: from a cell to a cell.
  boxDone(from, to) {
    const box = cellBox(from, to);
    this.session.cells = box;
    const { width, height } = boxSize(box);
    this.editor.overlay.show({ cells: box });
    this.say(
      "The box of " +
        width +
        " x " +
        height +
        " cells from " +
        box.x0 +
        ", " +
        box.z0 +
        " to " +
        box.x1 +
        ", " +
        box.z1 +
        ": Ctrl+C copies it, Ctrl+X cuts it, K limits the edits to it.",
    );
  }

  boxDragged(from, to) {
    this.editor.overlay.show({ cells: cellBox(from, to) });
  }

  // The engine's clipboard is the page's, for a level whose own is another.
  copy(cut) {
    if (!this.editor.active) return;
    const s = this.session;
    if (!s.cells) {
      this.say((cut ? "Cut " : "Copy ") + NEEDS_BOX + ", then press " + (cut ? "Ctrl+X." : "Ctrl+C."));
      return;
    }
    const fault = this.engine.run((cut ? "cut box " : "copy box ") + boxWords(s.cells));
    if (fault) {
      this.say("Not done: " + fault.replace(/^[0-9]+:[0-9]+: /, "") + ".");
      return;
    }
    const note = this.engine.note();
    this.clipboard = this.engine.clipboard();
    const shape = pieceShape(this.clipboard);
    const { width, height } = boxSize(s.cells);
    if (cut) {
      this.editor.redraw();
      this.editor.changed();
    }
    const objects = shape ? shape.objects.length : 0;
    this.say(
      (cut ? "Cut " : "Copied ") +
        width +
        " x " +
        height +
        " cells and " +
        objects +
        (objects === 1 ? " object" : " objects") +
        (note ? " (" + note + ")" : "") +
        ": Ctrl+V pastes them, in this level or another.",
    );
  }

  // Ctrl+V: the clipboard follows the pointer until a click puts it down.
  startPaste() {
    if (!this.editor.active) return;
    if (!this.clipboard) {
      this.say(NEEDS_COPY + ".");
      return;
    }
    if (!sameBytes(this.engine.clipboard(), this.clipboard)) {
      const problem = this.engine.setClipboard(this.clipboard);
      if (problem) {
        this.say("The clipboard cannot be pasted here: " + problem + ".");
        return;
      }
    }
    this.editor.pointer.cancel();
    this.preview = { orientation: UPRIGHT, piece: pieceShape(this.clipboard), at: null };
    this.showPreview();
    const { width, height } = this.preview.piece;
    this.say(
      "Pasting " +
        width +
        " x " +
        height +
        " cells: a click on the map puts the piece's top-left " +
        "corner there; R turns it, M mirrors it, Escape drops it.",
    );
  }

  showPreview() {
    const p = this.preview;
    for (const id of ["paste-turn", "paste-mirror"]) element(id).disabled = !p;
    if (!p) {
      this.editor.overlay.show({ preview: null });
      return;
    }
    const shape = placedShape(p.piece, p.orientation);
    // Where the symmetry in force repeats the paste: the copies of its two corners, copy by copy.
    let copies = [];
    if (p.at) {
      const first = this.engine.copies(p.at.x, p.at.z, 127);
      const last = this.engine.copies(p.at.x + shape.width - 1, p.at.z + shape.height - 1, 127);
      copies = first.slice(1).map((corner, i) => cellBox(corner, last[i + 1]));
    }
    this.editor.overlay.show({ preview: { at: p.at, shape, copies, colours: this.session.colours } });
  }

  // R and M while a paste is shown: true when the key was taken.
  previewKey(key) {
    const p = this.preview;
    if (!p || (key !== "r" && key !== "m")) return false;
    p.orientation = key === "r" ? turnedOnce(p.orientation) : mirroredOnce(p.orientation);
    this.showPreview();
    this.say("The piece " + orientationWords(p.orientation) + ": a click puts it down.");
    return true;
  }

  // The pointer over cell (null: off the map).
  hover(cell) {
    if (!this.preview) return;
    this.preview.at = cell;
    this.showPreview();
  }

  // A press on the map while pasting: the paste at that cell. True when taken.
  pressed(cell) {
    const p = this.preview;
    if (!p) return false;
    let line;
    try {
      line = pasteLine(cell, p.orientation, element("paste-heights").value, element("paste-objects").checked);
    } catch (error) {
      this.say(error.message + ".");
      return true;
    }
    this.preview = null;
    this.showPreview();
    const before = this.engine.steps() + this.engine.forgotten();
    const fault = this.engine.run(line);
    const note = fault ? "" : this.engine.note();
    this.editor.redraw();
    this.editor.changed();
    if (fault) {
      this.say("Not pasted: " + fault.replace(/^[0-9]+:[0-9]+: /, "") + ".");
    } else {
      const made = this.engine.steps() + this.engine.forgotten() > before;
      this.say(
        (made ? "Pasted at " : "The paste changed nothing at ") +
          cell.x +
          ", " +
          cell.z +
          ", " +
          orientationWords(p.orientation) +
          (note ? "; " + note : "") +
          ". Ctrl+V pastes again.",
      );
    }
    return true;
  }

  // A click with Fill: the fill from that cell (Shift: its height taken).
  fillAt(cell, shift) {
    if (shift) {
      this.editor.takeHeight(cell);
      return;
    }
    this.editor.attempt(() => this.editor.tools.fillLine(cell));
  }

  // Escape: the paste shown is dropped; true when there was one.
  dropPreview() {
    if (!this.preview) return false;
    this.preview = null;
    this.showPreview();
    this.say("Dropped the paste: nothing was pasted.");
    return true;
  }

  // Escape, when nothing else was to drop: the box of cells.
  dropBox() {
    const s = this.session;
    if (!s.cells) return false;
    s.cells = null;
    this.editor.overlay.show({ cells: null });
    this.say("Dropped the box of cells" + (s.limit ? "; the limit stays (K lifts it)." : "."));
    return true;
  }

  // K: the box of cells as the limit of every brush, fill, paste and cut, or no limit.
  toggleLimit() {
    if (!this.editor.active) return;
    const s = this.session;
    if (s.limit) {
      this.engine.run("limit none");
      s.limit = null;
      this.say("No limit: the edits reach the whole map.");
    } else if (!s.cells) {
      this.say("Limit " + NEEDS_BOX + ", then press K.");
    } else {
      const fault = this.engine.run("limit box " + boxWords(s.cells));
      if (fault) {
        this.say("Not done: " + fault.replace(/^[0-9]+:[0-9]+: /, "") + ".");
        return;
      }
      s.limit = s.cells;
      const { width, height } = boxSize(s.limit);
      this.say(
        "Brushes, fills, pastes and cuts change only the " +
          width +
          " x " +
          height +
          " cells of the box " +
          "now; K lifts the limit.",
      );
    }
    this.showLimit();
  }

  showLimit() {
    const s = this.session;
    element("limit").setAttribute("aria-pressed", s.limit ? "true" : "false");
    this.editor.overlay.show({ limit: s.limit || null });
    window.brevane.limit = s.limit || null;
  }

  // A level shown: its own box, limit and analysis; no paste under way.
  entered() {
    const s = this.session;
    this.preview = null;
    this.showPreview();
    this.editor.overlay.show({ cells: s.cells || null });
    this.showLimit();
    this.analyse(false);
  }

  // A piece file picked: it is the clipboard, and its paste shown.
  async readPieceFile() {
    const input = element("piece-file");
    const file = input.files && input.files[0];
    if (!file || !this.editor.active) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    input.value = "";
    const problem = this.engine.setClipboard(bytes);
    if (problem) {
      this.say(file.name + " is no piece file: " + problem + ".");
      return;
    }
    this.clipboard = this.engine.clipboard();
    this.startPaste();
  }

  // The clipboard as a piece file: into the data folder where the page may
  // write there (never over a file that is no piece), else a download.
  async savePiece() {
    if (!this.editor.active) return;
    const s = this.session;
    if (!this.clipboard) {
      this.say("Save the piece needs a copy first: select a box and press Ctrl+C.");
      return;
    }
    const name = stem(s.name) + ".piece";
    const data = this.clipboard;
    if (!s.root) {
      download(name, data);
      this.say(
        "Downloaded the piece " +
          name +
          ": `brevane-tool level edit` pastes it with `paste " +
          name +
          " at X Z`, and Paste a piece file takes it here.",
      );
      return;
    }
    this.say("Saving " + name + "…");
    try {
      const result = await saveInPlace({
        root: s.root,
        path: name,
        known: null,
        data,
        ask: (q) => this.editor.ask(q),
        lock: lockName(s.folder, name),
        replaceable: isPieceFile,
      });
      if (result.refused) {
        this.say("Not saved: " + name + " in your folder is no piece file, and stays as it is.");
      } else if (result.cancelled) {
        this.say("Not saved: " + name + " in your folder is as it was.");
      } else {
        this.say(
          "Saved the piece in your folder: " +
            name +
            (result.backup ? "; the file it replaced is kept as " + result.backup : "") +
            ".",
        );
      }
    } catch (error) {
      if (!(error instanceof SaveFailure)) console.error("saving:", error);
      this.say(saveFailureText(name, error instanceof SaveFailure ? error : { stage: "write", name: error.name }));
    }
  }

  // After each step and when a level is shown: the analysis again, when it
  // is on; told: say what is wrong with its controls.
  analyse(told) {
    const overlay = this.editor.overlay;
    if (!this.editor.active || !element("analysis").checked) {
      overlay.showAnalysis(null);
      element("analysis-lines").replaceChildren();
      window.brevane.analysis = null;
      return;
    }
    const owners = ownersList(element("analysis-owners").value);
    let room = null;
    try {
      room = wholeNumber("analysis-room");
    } catch (error) {
      if (told) this.say(error.message + ".");
    }
    if (owners === null && told) this.say("Owners is a list of owners from 0 to 255 apart by commas, as 0,2.");
    if (owners === null || room === null) {
      overlay.showAnalysis(null);
      element("analysis-lines").replaceChildren();
      window.brevane.analysis = null;
      return;
    }
    const began = performance.now();
    const lines = this.engine.analyse(owners, room);
    const picture = this.engine.analysisPicture();
    const times = window.brevane.analyseMs;
    times.push(performance.now() - began);
    if (times.length > 200) times.shift();
    overlay.showAnalysis(picture);
    element("analysis-lines").replaceChildren(
      ...lines.map((line) => {
        const item = document.createElement("li");
        item.textContent = line;
        return item;
      }),
    );
    window.brevane.analysis = lines;
    if (told) {
      this.say(
        "The balance of " +
          (owners === "" ? "every owner with units" : "owners " + owners) +
          ", the room within cost " +
          room +
          ": its lines under Balance, each owner's part tinted on the map.",
      );
    }
  }
}
