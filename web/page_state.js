// What the page knows, in one place: every module of the page reads and sets
// it here, and nothing else of the page lives at module scope; and the
// page's messages.
"use strict";

export const page = {
  dataSet: null, // the data set given
  levels: null, // the level list (a LevelList)
  editor: null, // the editor (an Editor), made once the page starts
  compiled: null, // a promise of the viewer's compiled wasm
  startFiles: null, // a promise of what the current level's runs start from
  folderHandle: null, // the picked folder, where it was opened for writing
  pendingHandle: null, // a folder opened before a reload, waiting for the browser's leave to read it
  standalone: null, // edits brought back with no data set given yet
  counting: null, // the data set whose levels are counted
  listed: null, // the paths listed, or to be listed
  listing: null, // the promise of their list
  started: false, // whether a data set was given
  making: new Map(), // the editor's sessions being made, by key: a promise of each
};

export const element = (id) => document.getElementById(id);

// The page's messages: while editing, in the editor's status line under the map.
export function say(text) {
  if (window.brevane.editing) {
    element("edit-state").textContent = text;
    window.brevane.editSaid = text;
  } else {
    element("state").textContent = text;
  }
}

export function fail(error) {
  console.error(error);
  say("Could not start: " + error.message);
}
