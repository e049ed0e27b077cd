// The history's list of steps, drawn only where it can be seen: a list of
// thousands of steps would cost its length at every step. The list scrolls
// in a box of its own; its rows have one height, so the rows in view follow
// from the scroll position, and the rows above and below them are room
// (a spacer each) rather than rows. A few rows beyond each edge are drawn as
// well, so that a scroll shows drawn rows at once.
"use strict";

const SPARE = 8;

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
    this.drawn = null;  // [first, last) drawn
    this.scheduled = false;
    list.addEventListener("scroll", () => this.schedule());
  }

  // steps: how many there are; position: how many are applied; forgotten:
  // older steps no longer kept; name(i): the name of step i (0 the oldest kept).
  show(steps, position, forgotten, name) {
    const followed = this.atEnd();
    Object.assign(this, { rows: steps + 1, position, forgotten, name });
    this.drawn = null;
    this.draw();
    // A new step at the end stays in view, as the list's end was.
    if (followed && this.rowHeight > 0) {
      const bottom = (position + 1) * this.rowHeight;
      if (bottom > this.list.scrollTop + this.list.clientHeight) {
        this.list.scrollTop = bottom - this.list.clientHeight;
        this.draw();
      }
    }
  }

  atEnd() {
    const l = this.list;
    return l.scrollTop + l.clientHeight >= l.scrollHeight - Math.max(this.rowHeight, 1) * 1.5;
  }

  schedule() {
    if (this.scheduled) return;
    this.scheduled = true;
    requestAnimationFrame(() => {
      this.scheduled = false;
      this.draw();
    });
  }

  row(at) {
    const text = at === 0 ? (this.forgotten > 0 ? "the level as of " + this.forgotten + " forgotten steps" :
      "the level as read") : this.name(at - 1);
    const item = make("li", undefined, at === this.position ? "current" : at > this.position ? "undone" : "");
    // Numbered as the steps are: the level as read is 0, step n is n.
    item.value = this.forgotten + at;
    const button = make("button", text);
    button.type = "button";
    button.dataset.position = String(at);
    if (at === this.position) button.setAttribute("aria-current", "step");
    button.addEventListener("click", () => this.onJump(at));
    item.append(button);
    return item;
  }

  // Room for rows not drawn, so that the list scrolls as if they were there.
  spacer(rows) {
    const item = make("li", undefined, "spacer");
    item.setAttribute("aria-hidden", "true");
    item.style.height = rows * this.rowHeight + "px";
    return item;
  }

  draw() {
    const l = this.list;
    if (this.rowHeight === 0) {
      // The rows' height, from the first row drawn.
      l.replaceChildren(this.row(0));
      this.rowHeight = l.firstChild.getBoundingClientRect().height;
      if (this.rowHeight === 0) {
        // Not laid out (hidden): the first rows, until the list can be measured.
        l.replaceChildren(...Array.from({ length: Math.min(this.rows, 2 * SPARE) }, (_, at) => this.row(at)));
        return;
      }
    }
    const h = this.rowHeight;
    const seen = Math.ceil(Math.max(l.clientHeight, h) / h);
    const first = Math.max(0, Math.min(this.rows - 1, Math.floor(l.scrollTop / h)) - SPARE);
    const last = Math.min(this.rows, first + seen + 2 * SPARE + 1);
    if (this.drawn && this.drawn[0] === first && this.drawn[1] === last) return;
    this.drawn = [first, last];
    const items = [];
    if (first > 0) items.push(this.spacer(first));
    for (let at = first; at < last; ++at) items.push(this.row(at));
    if (last < this.rows) items.push(this.spacer(this.rows - last));
    l.replaceChildren(...items);
  }
}
