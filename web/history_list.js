// The history's list of steps, drawn only where it can be seen: a list of
// thousands of steps would cost its length at every step. The list scrolls
// in a box of its own; its rows have one height, so the rows in view follow
// from the scroll position, and the rows above and below them are room (a
// spacer each) rather than rows. A few rows beyond each edge are drawn as
// well, so that a scroll shows drawn rows at once, and a row stays the same
// element while it is drawn, so that a step costs a row or two, not a list.
"use strict";

const SPARE = 4;

// The rows [first, last) to draw for a scroll position: those in a view
// viewHeight high, of rows of rowHeight, and SPARE more beyond each edge.
export function rowsInView(scroll, viewHeight, rowHeight, rows) {
  const seen = Math.ceil(Math.max(viewHeight, rowHeight) / rowHeight);
  const first = Math.max(0, Math.min(rows - 1, Math.floor(scroll / rowHeight)) - SPARE);
  return { first, last: Math.min(rows, first + seen + 2 * SPARE + 1) };
}

// The scroll that keeps position's row in view after a change: a new step
// at the end stays in view, as the list's end was (followed); so does the
// step undone or redone to (moved), centred when it was out of view.
export function scrollFor({ scroll, viewHeight, rowHeight, position, followed, moved }) {
  const top = position * rowHeight;
  const bottom = top + rowHeight;
  if (followed && moved && bottom > scroll + viewHeight) return bottom - viewHeight;
  if (moved && (top < scroll || bottom > scroll + viewHeight)) return Math.max(0, top - (viewHeight - rowHeight) / 2);
  return scroll;
}

// Row at's words, number and state: row 0 is the level as read (or as of
// the forgotten steps), row n step n - 1 of the kept ones, named by
// name(i); numbered from the history's start; "current" the position's
// row, "undone" those after it.
export function rowOf(at, { position, forgotten, name }) {
  const forgottenSteps = forgotten + (forgotten === 1 ? " forgotten step" : " forgotten steps");
  const text = at === 0 ? (forgotten > 0 ? "the level as of " + forgottenSteps : "the level as read") : name(at - 1);
  const state = at === position ? "current" : at > position ? "undone" : "";
  return { text, step: forgotten + at, state };
}

function make(tag, text, className) {
  const node = document.createElement(tag);
  if (text !== undefined) node.textContent = text;
  if (className) node.className = className;
  return node;
}

export class HistoryList {
  // list: the <ol> that scrolls; onJump(position) for a click on a row.
  constructor(list, onJump) {
    this.list = list;
    this.onJump = onJump;
    this.rows = 1;
    this.position = 0;
    this.forgotten = 0;
    this.name = () => "";
    this.rowHeight = 0;
    this.items = new Map(); // position -> its row, for the rows drawn
    this.staleFrom = Infinity; // the rows from here on are to be filled again
    this.source = null;
    this.drawn = null; // [first, last) drawn, in that order, between the spacers, of rows
    this.above = make("li", undefined, "spacer");
    this.below = make("li", undefined, "spacer");
    for (const spacer of [this.above, this.below]) spacer.setAttribute("aria-hidden", "true");
    this.scheduled = false;
    list.addEventListener("scroll", () => this.schedule());
  }

  // steps: how many there are; position: how many are applied; forgotten:
  // older steps no longer kept; name(i): the name of step i (0 the oldest
  // kept); source: whose history it is (another source's rows are all new).
  show(steps, position, forgotten, name, source) {
    const l = this.list;
    const followed = this.atEnd();
    const moved = position !== this.position;
    // The rows up to the lower of the two positions are the same steps, applied as they were; the
    // others may be undone or redone, or other steps in place of undone ones.
    const from =
      source !== this.source || forgotten !== this.forgotten || steps + 1 < this.rows
        ? 0
        : Math.min(position, this.position);
    this.staleFrom = Math.min(this.staleFrom, from);
    Object.assign(this, { rows: steps + 1, position, forgotten, name, source });
    if (this.rowHeight === 0 && !this.measure()) return;
    const scroll = scrollFor({
      scroll: l.scrollTop,
      viewHeight: l.clientHeight,
      rowHeight: this.rowHeight,
      position,
      followed,
      moved,
    });
    this.draw(scroll);
    if (scroll !== l.scrollTop) l.scrollTop = scroll;
  }

  atEnd() {
    const l = this.list;
    return l.scrollTop + l.clientHeight >= l.scrollHeight - Math.max(this.rowHeight, 1) * 1.5;
  }

  // The rows' height, from the first row drawn; false while the list is not laid out (hidden).
  measure() {
    const l = this.list;
    const first = this.row(0);
    l.replaceChildren(first);
    this.rowHeight = first.getBoundingClientRect().height;
    if (this.rowHeight > 0) {
      this.items.set(0, first);
      this.drawn = [0, 1, 1];
      return true;
    }
    // The first rows, until the list can be measured.
    l.replaceChildren(...Array.from({ length: Math.min(this.rows, 2 * SPARE) }, (_, at) => this.row(at)));
    this.drawn = null;
    this.items.clear();
    return false;
  }

  schedule() {
    if (this.scheduled) return;
    this.scheduled = true;
    requestAnimationFrame(() => {
      this.scheduled = false;
      if (this.rowHeight === 0 && !this.measure()) return;
      this.draw(this.list.scrollTop);
    });
  }

  row(at) {
    const item = make("li");
    const button = make("button");
    button.type = "button";
    button.dataset.position = String(at);
    button.addEventListener("click", () => this.onJump(at));
    item.append(button);
    this.fill(item, at);
    return item;
  }

  // A row's text, number and state as the history is now.
  fill(item, at) {
    const { text, step: number, state } = rowOf(at, this);
    const button = item.firstChild;
    if (button.textContent !== text) button.textContent = text;
    if (item.className !== state) item.className = state;
    // Numbered as the steps are, counted from the history's start: the level as read is 0, step n is n.
    // The number is drawn before the row's text (the stylesheet's #history button::before); the list's
    // own markers are off, and its value says the same number to whatever reads the list's order.
    const step = String(number);
    if (button.dataset.step !== step) button.dataset.step = step;
    item.value = number;
    if (at === this.position) button.setAttribute("aria-current", "step");
    else button.removeAttribute("aria-current");
  }

  draw(scroll) {
    const l = this.list;
    const h = this.rowHeight;
    const { first, last } = rowsInView(scroll, l.clientHeight, h, this.rows);
    const same = this.drawn && this.drawn[0] === first && this.drawn[1] === last && this.drawn[2] === this.rows;
    if (same && this.staleFrom >= last) return;
    for (const at of this.items.keys()) {
      if (at < first || at >= last || at >= this.rows) this.items.delete(at);
    }
    for (let at = first; at < last; ++at) {
      const item = this.items.get(at);
      if (item) {
        if (at >= this.staleFrom) this.fill(item, at);
      } else {
        this.items.set(at, this.row(at));
      }
    }
    this.staleFrom = Infinity;
    this.above.style.height = first * h + "px";
    this.below.style.height = (this.rows - last) * h + "px";
    if (!same) {
      const rows = [];
      for (let at = first; at < last; ++at) rows.push(this.items.get(at));
      l.replaceChildren(...(first > 0 ? [this.above] : []), ...rows, ...(last < this.rows ? [this.below] : []));
    }
    this.drawn = [first, last, this.rows];
  }
}
