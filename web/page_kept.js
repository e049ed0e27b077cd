// Kept edits: where they belong, the offer of every level's, and bringing
// them back on the data set open now or on the level kept with them.
import { dropKept, holdKept, letGo, listKept, takeKept } from "./edit_keep.js";
import { askConflict, differences, showOffer } from "./edit_restore.js";
import { below, canOpenFolders } from "./folder_access.js";
import { belongsTo, fileAgainst, keptName } from "./keep_rules.js";
import { levelName, rememberLevel } from "./level_list.js";
import { makeModule } from "./page_module.js";
import { listLevels } from "./page_levels.js";
import { choose } from "./page_run.js";
import { enterEditor, keptContext, quitEditor, readNow, sessionKey, setContext } from "./page_sessions.js";
import { element, fail, page, say } from "./page_state.js";

// Kept edits, and where they belong: "here" (the data set open now, the
// same folder by its handle where both have one, else by its name), "none"
// (no data set yet) or "other-folder".
export async function whereKept(record) {
  if (!page.dataSet) return "none";
  const root = page.folderHandle ? await below(page.folderHandle, page.dataSet.base).catch(() => null) : null;
  let sameEntry = null;
  if (root && record.handle && record.handle.isSameEntry) {
    sameEntry = await record.handle.isSameEntry(root).catch(() => false);
  }
  return belongsTo(record, { folder: page.dataSet.folder, picked: page.dataSet.picked(record.path) }, sameEntry);
}

// Every level's edits kept from an earlier load and not saved, offered back
// each on its own, the newest first.
export async function offerEdits() {
  const kept = await listKept().catch(() => []);
  const items = [];
  for (const head of kept) items.push({ head, where: await whereKept(head) });
  showOffer(
    items,
    (head) => restore(head).catch(fail),
    (head) => dropKept(head.id).then(offerEdits, fail),
  );
}

// The session of kept edits on a level of the data set: the kept level and
// its steps (kept: go on in the kept records), or the applied steps replayed
// on the folder's file (replay). Gives the session, or says why not.
export async function keptSession(record, context, { replay, now, path }) {
  Object.assign(
    context,
    replay
      ? { bytes: now, disk: now, script: record.applied, position: null, kept: null }
      : {
          bytes: record.base,
          disk: now,
          script: record.lines.join(""),
          position: record.position,
          kept: { id: record.id, steps: record.steps, saved: record.saved },
        },
  );
  if (path && path !== context.path) Object.assign(context, await setContext(path), { disk: null });
  const made = await page.editor.make(context);
  if (made.problem) {
    say(
      (replay
        ? "The edits do not replay onto " + record.path + " of your folder: "
        : "The edits to " + record.path + " cannot be brought back: ") + made.problem,
    );
    return null;
  }
  // Going on in the kept records: they say where the level is kept now.
  if (made.session.keptId === record.id) made.session.keeper.relocate(made.session.keptLevel());
  return made.session;
}

// A path beside path, named after name, that neither the folder nor a
// level open in this page has.
export function freePath(path, name) {
  const folder = path.substring(0, path.lastIndexOf("/") + 1);
  const taken = new Set([...page.levels.options.keys()].map(levelName));
  for (;;) {
    const candidate = folder + keptName(name, taken);
    if (!page.editor.sessionOf(sessionKey(candidate))) return candidate;
    taken.add(levelName(candidate));
  }
}

// What the folder's file holds against the level kept edits were made on;
// when it differs, asks, and gives "replay", "keep" (with the new path) or
// "drop"; "same" when it is that level.
export async function folderAgainst(record, palette) {
  const now = page.levels.options.has(record.path) ? await readNow(record.path) : null;
  const against = fileAgainst(record.disk, now);
  if (against === "same") return { answer: "same", now };
  const newPath = against === "missing" ? record.path : freePath(record.path, record.name);
  const lines = now ? await differences(makeModule, palette, record.disk, now) : [];
  const answer = await askConflict({
    path: record.path,
    steps: record.position ?? record.steps,
    against,
    lines,
    newPath,
  });
  return { answer, now, newPath };
}

// Kept edits brought back on their level of the data set open now, asking
// first when the folder's file is not the level they were made on: the
// session, null when they could not be, or "dropped".
export async function restoreHere(record, context) {
  const { answer, now, newPath } = await folderAgainst(record, context.palette);
  if (answer === "drop") {
    letGo(record.id);
    await dropKept(record.id);
    say("The edits to " + record.path + " are dropped.");
    await offerEdits();
    return "dropped";
  }
  return keptSession(record, context, { replay: answer === "replay", now, path: answer === "keep" ? newPath : null });
}

// Brings kept edits back: on the level of the data set given, where they
// belong to it (asking first when the folder's file is not the level they
// were made on); else on the level kept with them, saved by a download
// until their folder is given again.
export async function restore(head) {
  const record = await takeKept(head.id);
  if (!record) {
    say("The edits to " + head.path + " are no longer kept.");
    await offerEdits();
    return;
  }
  if (!(await holdKept(record.id))) {
    say("The edits to " + head.path + " are open in another tab.");
    await offerEdits();
    return;
  }
  element("restore-offer").hidden = true;
  const where = await whereKept(record);
  let session = null;
  let apart = null;
  if (where === "here") {
    // What the folder holds, all of it, before the edits are placed in it.
    await listLevels();
    const context = await setContext(record.path);
    const open = page.editor.sessionOf(context.key);
    if (open && open.engine.forgotten() + open.engine.steps() > 0) {
      // The level has a history of its own in this page: the kept edits go on beside it, on the level they
      // were made on, under a name of their own.
      apart = freePath(record.path, record.name);
      session = await keptSession(record, context, { replay: false, now: null, path: apart });
    } else {
      if (open) {
        // Opened in this page and left as it was read: the kept edits take its place.
        page.editor.forget(open.key);
        await open.keeper.forget();
      }
      session = await restoreHere(record, context);
      if (session === "dropped") return;
    }
  } else {
    const context = Object.assign(keptContext(record), {
      script: record.lines.join(""),
      position: record.position,
      kept: record.legacy ? null : { id: record.id, steps: record.steps, saved: record.saved },
    });
    const made = await page.editor.make(context);
    if (made.problem) say("The edits to " + record.path + " cannot be brought back: " + made.problem);
    else session = made.session;
    if (session) page.standalone = session;
  }
  if (!session) {
    letGo(record.id);
    await offerEdits();
    return;
  }
  if (session.keptId !== record.id) {
    // Kept anew (a legacy record, or another step count): the old record goes once the new one is written.
    letGo(record.id);
    session.keeper.update(session.engine).then((kept) => kept && dropKept(record.id));
  }
  await showSession(session, where === "here" && page.levels.options.has(session.path));
  const saving = session.root
    ? session.disk === null
      ? " Save writes them as " + session.path + "."
      : ""
    : canOpenFolders()
      ? " To save them into your folder, open it again with Open the data folder: they carry over."
      : " Save downloads the level.";
  page.editor.say(
    (apart
      ? record.path +
        " has a history of its own in this page: the kept edits are back beside it, " +
        "on the level they were made on."
      : "The edits are back.") + saving,
  );
  await offerEdits();
}

// The editor on session, its level chosen in the list where it is there.
export async function showSession(session, inList) {
  if (page.editor.active) quitEditor();
  if (inList && window.brevane.level !== session.path) {
    page.levels.select.value = session.path;
    rememberLevel(session.path);
    await choose(session.path, false);
  }
  if (!inList) window.brevane.level = session.path;
  enterEditor(session);
}

// Edits brought back before the data set was given go on in its level,
// where they belong to it and it is the level they were made on; else the
// page asks.
export async function carryOver() {
  const s = page.standalone;
  if (!s) return;
  const record = {
    folder: s.folder,
    picked: s.picked,
    path: s.path,
    name: s.name,
    handle: s.keptHandle,
    disk: s.disk,
    steps: s.engine.forgotten() + s.engine.position(),
  };
  if ((await whereKept(record)) !== "here") return;
  await listLevels();
  page.standalone = null;
  const context = await setContext(s.path);
  const { answer, now, newPath } = await folderAgainst(record, context.palette);
  if (answer === "drop") {
    if (page.editor.active && page.editor.session === s) quitEditor();
    page.editor.forget(s.key);
    await s.keeper.forget();
    say("The edits to " + s.path + " are dropped.");
    return;
  }
  if (answer === "replay") {
    const made = await keptSession({ ...record, applied: s.engine.script() }, context, { replay: true, now });
    if (!made) return;
    page.editor.forget(s.key);
    const kept = made.keeper.update(made.engine);
    await showSession(made, true);
    await kept;
    await s.keeper.forget();
    page.editor.say("The edits are replayed onto " + made.path + " of this folder.");
    return;
  }
  const path = answer === "keep" ? newPath : s.path;
  const placed = path === s.path ? context : await setContext(path);
  Object.assign(s, {
    root: placed.root,
    readFile: placed.readFile,
    viewerFiles: placed.viewerFiles,
    savedInPlace: placed.savedInPlace,
    disk: answer === "keep" ? null : now,
    path,
    name: levelName(path),
    picked: page.dataSet.picked(path),
  });
  page.editor.forget(s.key);
  s.key = sessionKey(path);
  page.editor.remember(s);
  s.keeper.relocate(s.keptLevel());
  await showSession(s, page.levels.options.has(path));
  page.editor.say(
    answer === "keep"
      ? "The edits stay on the level they were made on: Save writes them as " + path + "."
      : "The edits carry over to " + s.path + " of this folder.",
  );
}
