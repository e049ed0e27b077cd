// What keeping and saving a level's edits must do, decided from plain
// values: no page, no storage, no browser, so that each rule can be tried on
// its own. edit_keep.js, edit_save.js and the page act on these answers.
"use strict";

// Steps are counted from the level the history began with, forgotten steps
// included: step n (1, 2, ...) is the n-th step pushed and still in the
// history; position is how many of them are applied.

// Where the file last saved stands against the history: { at, common }, the
// position it was saved at, and how many steps from the start its history
// and today's still share (new steps after an undo drop the ones it holds).
export function savedAt(position) {
  return { at: position, common: position };
}

export function afterPushing(saved, kept) {
  return { at: saved.at, common: Math.min(saved.common, kept) };
}

// How many steps the level as edited is away from the file last saved: the
// steps applied since, and those the file holds that are undone or dropped.
export function unsavedSteps(saved, position) {
  const common = Math.min(saved.common, saved.at, position);
  return saved.at - common + (position - common);
}

// What a keeper writes after a change. before: { pushed } at the last look;
// now: { pushed, forgotten, steps, position } from the engine. The steps
// pushed since are the last ones: from is how many steps before them stay
// as kept (every kept step after from is replaced); total the steps now.
export function stepsToKeep(before, now) {
  const made = now.pushed - before.pushed;
  const total = now.forgotten + now.steps;
  return { made, from: total - made, total, position: now.forgotten + now.position };
}

// The bytes a file holds against the bytes the page knows it to hold (null:
// no file): "same", "changed" or "missing" (and "appeared" where no file was known).
export function fileAgainst(known, now) {
  if (now === null) return known === null ? "same" : "missing";
  if (known === null) return "appeared";
  if (known.length !== now.length) return "changed";
  for (let i = 0; i < known.length; ++i) if (known[i] !== now[i]) return "changed";
  return "same";
}

// Whether kept edits belong to the data set open now. record: { folder,
// picked }, the picked folder's name and the level's path below it; set:
// null (no data set yet) or { folder, picked } of the same level there;
// sameEntry: whether the data set folders' handles are one folder, where
// both have one (it decides), else null (the names decide).
export function belongsTo(record, set, sameEntry) {
  if (set === null) return "none";
  if (sameEntry !== null) return sameEntry ? "here" : "other-folder";
  return record.folder === set.folder && record.picked === set.picked ? "here" : "other-folder";
}

// The offer of one level's kept edits: where: belongsTo's answer; when: the
// time of the last step, as the page shows times.
export function offerText(head, where, when) {
  let text =
    "Edits to " +
    head.path +
    (head.folder ? " of the folder " + head.folder : "") +
    ": " +
    stepsText(head.unsaved) +
    " not saved, the last at " +
    when +
    ".";
  if (where === "other-folder") {
    text +=
      " They were made in another folder than the one open now: brought back, they stay on the level " +
      "they were made on.";
  }
  return text;
}

function fold(name) {
  return name.replace(/[A-Z]/g, (letter) => letter.toLowerCase());
}

// A name beside name for a level kept apart from the file of that name:
// "levl2131.dat" -> "levl2131-kept.dat", "-kept-2" ... where taken (names
// of the folder, compared without regard to case) has it.
export function keptName(name, taken) {
  const dot = name.lastIndexOf(".");
  const stem = dot > 0 ? name.substring(0, dot) : name;
  const extension = dot > 0 ? name.substring(dot) : "";
  const names = new Set([...taken].map(fold));
  for (let n = 1; ; ++n) {
    const candidate = stem + "-kept" + (n > 1 ? "-" + n : "") + extension;
    if (!names.has(fold(candidate))) return candidate;
  }
}

export function stepsText(n) {
  return n + (n === 1 ? " step" : " steps");
}

// A failure of a save in place: stage, what the save was doing ("folder"
// a folder on the way to the file, part its name; "backups" the backups
// folder; "backup" the copy of the file replaced, part its path; "file"
// the file itself; "write" writing it; "permission" asking to write);
// name: the browser's name for what went wrong (a DOMException's), or
// "read-back" when what was written reads back otherwise.
export class SaveFailure extends Error {
  constructor(stage, name, part) {
    super(stage + ": " + name + (part ? " (" + part + ")" : ""));
    Object.assign(this, { stage, failure: name, part: part || "" });
  }
}

const AGAIN = "try again, or use Download";

// The one line that says a save failed, in the page's words: the file and
// what to do, never the browser's own text.
export function saveFailureText(path, failure) {
  const { stage, part } = failure;
  const name = failure.failure || failure.name || "";
  const because = (reason) => path + " was not saved: " + reason + ".";
  if (stage === "permission" || name === "NotAllowedError" || name === "SecurityError") {
    return because(
      "the browser was not allowed to write into your folder; open it again with Open the data " +
        "folder, or use Download",
    );
  }
  if (name === "read-back")
    return because((stage === "backup" ? part : path) + " did not read back as written; " + AGAIN);
  if (name === "TypeMismatchError") {
    if (stage === "folder") return because(part + " is a file, not a folder; rename it or use Download");
    if (stage === "backups") return because(part + " is a file, not a folder; rename it or use Download");
    if (stage === "backup") return because(part + " is a folder, not a file; rename it or use Download");
    return because(path + " is a folder, not a file; rename it or use Download");
  }
  if (name === "NotFoundError") {
    return because(
      (stage === "folder" ? "the folder " + part : "a part of your folder") +
        " is no longer there; " +
        "open the data folder again, or use Download",
    );
  }
  const copy = stage === "backup" || stage === "backups" ? " for the copy of the file it replaces" : "";
  if (name === "QuotaExceededError")
    return because("there is no room left on the disk" + copy + "; make room, or use Download");
  if (name === "NoModificationAllowedError" || name === "InvalidModificationError" || name === "InvalidStateError") {
    return because("another program or tab is writing " + (copy ? "into brevane-backups" : "the file") + "; " + AGAIN);
  }
  return because("the browser could not write it" + copy + "; " + AGAIN);
}

// Why a level of length bytes may not be saved (the engine's words, as the
// tool refuses it), as the line the page says; null when it may.
export function refusedText(path, verb, refusal) {
  return refusal ? path + " was not " + verb + ": it " + refusal + "." : null;
}
