// The history's list (HACKING.md, "The page's kept edits"): only the rows in
// view are drawn, with a few beyond each edge; the step undone or redone to,
// and a new step at the end of a list that showed its end, stay in view; row
// 0 is the level as read, each row carries its step's number counted from
// the history's start, forgotten steps included.
import assert from "node:assert/strict";
import { test } from "node:test";
import { rowOf, rowsInView, scrollFor } from "../../web/history_list.js";

// A few rows beyond the view's edges, all of them below it at the list's top: more would cost the list's length again.
const FEW = 10;

test("every row in view is drawn, and only a few beyond each edge", () => {
  const cases = [
    // [scroll, view height, row height, rows]
    [0, 200, 20, 5000],
    [0, 200, 20, 3],
    [10, 200, 20, 5000], // rows 0 to 10 in view, 0 and 10 in part
    [99990, 200, 20, 5000], // the end: rows 4999.5 and on
    [500, 195, 24.5, 100],
    [0, 0, 20, 40], // a list not laid out yet shows a row
    [4000, 300, 30, 50], // scrolled past the end (a list that just shrank)
  ];
  for (const [scroll, view, row, rows] of cases) {
    const name = JSON.stringify({ scroll, view, row, rows });
    const { first, last } = rowsInView(scroll, view, row, rows);
    const top = Math.min(Math.floor(scroll / row), rows - 1);
    const bottom = Math.min(rows, Math.max(top + 1, Math.ceil((scroll + view) / row)));
    assert.ok(first >= 0 && last <= rows && first < last, name + ": " + [first, last]);
    assert.ok(
      first <= top && last >= bottom,
      name + ": rows " + top + " to " + bottom + " in view, drawn " + [first, last],
    );
    assert.ok(top - first + (last - bottom) <= FEW, name + ": drawn " + [first, last]);
  }
});

test("the row undone or redone to is brought into view; a list that showed its end follows a new step", () => {
  const view = { viewHeight: 200, rowHeight: 20 };
  const cases = [
    // [scroll, position, followed, moved, the scroll after]
    [0, 5, false, true, 0], // in view: stays
    [0, 9, false, true, 0], // the last row in view, whole
    [0, 10, true, true, 20], // a new step at the end: its row's bottom at the view's
    [0, 30, false, true, 510], // out of view below: centred, 30 * 20 - (200 - 20) / 2
    [600, 2, false, true, 0], // out of view above, near the top: as far up as it goes
    [600, 25, false, true, 410],
    [600, 40, false, false, 600], // no move: the scroll is the user's
    [0, 40, true, false, 0],
  ];
  for (const [scroll, position, followed, moved, after] of cases) {
    const got = scrollFor({ scroll, position, followed, moved, ...view });
    assert.equal(got, after, JSON.stringify({ scroll, position, followed, moved }));
    if (moved) assert.ok(position * 20 >= got && position * 20 + 20 <= got + 200, "row " + position + " in view");
  }
});

test("each row's words, number and state", () => {
  const name = (i) => "step " + i;
  const cases = [
    // [row, position, forgotten, words, number, state]
    [0, 0, 0, "the level as read", 0, "current"],
    [0, 2, 0, "the level as read", 0, ""],
    [1, 2, 0, "step 0", 1, ""],
    [2, 2, 0, "step 1", 2, "current"],
    [3, 2, 0, "step 2", 3, "undone"],
    [0, 1, 10, "the level as of 10 forgotten steps", 10, ""],
    [0, 0, 1, "the level as of 1 forgotten step", 1, "current"],
    [1, 1, 10, "step 0", 11, "current"],
    [4, 1, 10, "step 3", 14, "undone"],
  ];
  for (const [at, position, forgotten, text, step, state] of cases) {
    assert.deepEqual(
      rowOf(at, { position, forgotten, name }),
      { text, step, state },
      JSON.stringify({ at, position, forgotten }),
    );
  }
});
