// The viewer's modules: the wasm is compiled once, and each module is an
// instance of it.
import { givingWay } from "./viewer_run.js";
import { fail, page } from "./page_state.js";

// The wasm is compiled once; each module is an instance of it. It lies
// beside the page, or, in the page as one file (web/offline), in the page's
// own script, whose data: address brevaneWasm holds.
const WASM = window.brevaneWasm ?? "brevane.wasm";

// Starts compiling the wasm; makeModule waits for it.
export function compileViewer() {
  page.compiled = (async () => {
    const answer = fetch(WASM);
    try {
      return await WebAssembly.compileStreaming(answer);
    } catch (error) {
      // A server that does not send application/wasm, or a data: address.
      return WebAssembly.compile(await (await fetch(WASM)).arrayBuffer());
    }
  })();
}

export function makeModule(options) {
  return Brevane(
    Object.assign(
      {
        instantiateWasm: (imports, receive) => {
          givingWay(page.compiled.then((module) => WebAssembly.instantiate(module, imports))).then(
            (instance) => receive(instance),
            (error) => fail(error),
          );
          return {};
        },
      },
      options,
    ),
  );
}
