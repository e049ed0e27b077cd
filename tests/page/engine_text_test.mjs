// The engine's text answers as the page takes them (src/app/page_text.h):
// a block of its own per answer, its length in 32 bits little-endian and
// then its UTF-8 bytes, freed by the page once read; null for no text. The
// module here is a memory and the calls the page makes of it, written here.
import assert from "node:assert/strict";
import { test } from "node:test";
import { callText, takeText } from "../../web/engine_text.js";

// A module whose memory holds blocks placed by place(bytes), laid out as the C side writes them.
function fakeModule() {
  const module = {
    HEAPU8: new Uint8Array(256),
    next: 8,
    freed: [],
    calls: [],
    _brevane_text_free(at) {
      module.freed.push(at);
    },
    place(bytes, length = bytes.length) {
      const at = module.next;
      new DataView(module.HEAPU8.buffer).setUint32(at, length, true);
      module.HEAPU8.set(bytes, at + 4);
      module.next += 4 + bytes.length + 4;
      return at;
    },
    ccall(name, returns, types, values) {
      module.calls.push([name, returns, types, values]);
      return module.answer;
    },
  };
  return module;
}

test("a block's text is its length's bytes read as UTF-8, and the block is freed", () => {
  const cases = [
    ["", []],
    ["ok\t1\t2", [0x6f, 0x6b, 0x09, 0x31, 0x09, 0x32]],
    ["Ä €\u{1F600}", [0xc3, 0x84, 0x20, 0xe2, 0x82, 0xac, 0xf0, 0x9f, 0x98, 0x80]],
    ["a\0b", [0x61, 0x00, 0x62]], // a zero byte is text: the length ends it, not a terminator
  ];
  for (const [text, bytes] of cases) {
    const module = fakeModule();
    const at = module.place([...bytes, 0x7a, 0x7a]); // two bytes past the length, not the text's
    new DataView(module.HEAPU8.buffer).setUint32(at, bytes.length, true);
    assert.equal(takeText(module, at), text, JSON.stringify(text));
    assert.deepEqual(module.freed, [at], JSON.stringify(text));
  }
});

test("a length of more than 255 and 65535 bytes is read in all its bytes", () => {
  const module = fakeModule();
  module.HEAPU8 = new Uint8Array(8 + 4 + 70000 + 8);
  const at = module.place(new Array(70000).fill(0x78));
  assert.equal(takeText(module, at), "x".repeat(70000));
});

test("a null pointer is no text and nothing to free", () => {
  const module = fakeModule();
  assert.equal(takeText(module, 0), null);
  assert.deepEqual(module.freed, []);
});

test("a call for text asks for the pointer, then takes its block", () => {
  const module = fakeModule();
  module.answer = module.place([0x68, 0x69]);
  assert.equal(callText(module, "brevane_found", ["string"], ["data\\pal0-c.dat"]), "hi");
  assert.deepEqual(module.calls, [["brevane_found", "number", ["string"], ["data\\pal0-c.dat"]]]);
  assert.deepEqual(module.freed, [module.answer]);
  module.answer = 0;
  assert.equal(callText(module, "brevane_edit_run", ["number", "number"], [0, 0]), null);
  assert.deepEqual(module.freed, [8]);
});
