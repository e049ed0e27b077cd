// The text the engine's C API answers with (src/app/page_text.h): a block
// the call made for that one answer, its length in bytes (32 bits,
// little-endian) and then its UTF-8 bytes. The page owns it once the call
// returns: it is read here and handed back to brevane_text_free at once.
// A null pointer is no text (null), as the calls that answer "null, or a
// problem" give for success.
"use strict";

const decoder = new TextDecoder();

// The text of the block at pointer at in module's memory, the block freed.
export function takeText(module, at) {
  if (at === 0) return null;
  try {
    const bytes = module.HEAPU8;
    const length = (bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24)) >>> 0;
    return decoder.decode(bytes.subarray(at + 4, at + 4 + length));
  } finally {
    module._brevane_text_free(at);
  }
}

// Calls the C function name with ccall's argument types and values; its text.
export function callText(module, name, types, values) {
  return takeText(module, module.ccall(name, "number", types, values));
}
