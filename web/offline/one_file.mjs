// Makes the page as one file that works opened from the disk (file://),
// where browsers refuse to fetch anything, ES modules and workers included:
//   node one_file.mjs ESBUILD_DIR PAGE_DIR FACTORY OUT
// PAGE_DIR holds index.html and what it names: each stylesheet it links is
// put into the page; the classic script brevane.js is FACTORY, the viewer's
// factory built with its wasm inside (emscripten's SINGLE_FILE); each module
// script is bundled by esbuild (installed in ESBUILD_DIR), and each worker
// that a module starts as new Worker(new URL("./x.js", import.meta.url), ...)
// is bundled too and started from its code as a blob. The wasm's address
// (a data: URL) is brevaneWasm, which the page fetches in place of
// brevane.wasm. Anything the page names that cannot be put in is an error,
// so that the file never quietly depends on another.
import { readFileSync, writeFileSync, mkdirSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";

const [esbuildDir, pageDir, factoryPath, outPath] = process.argv.slice(2);
if (!outPath) {
  console.error("usage: node one_file.mjs ESBUILD_DIR PAGE_DIR FACTORY OUT");
  process.exit(2);
}
const esbuild = createRequire(path.join(path.resolve(esbuildDir), "package.json"))("esbuild");

function fail(text) {
  console.error("one_file.mjs: " + text);
  process.exit(1);
}

// Inline text must not end the element it stands in.
function inline(text, what, tag) {
  if (new RegExp("</" + tag, "i").test(text)) fail(what + " holds </" + tag + ", which would end its element");
  return text;
}

const read = (file) => readFileSync(file, "utf8");

// A worker's code, bundled on its own.
async function workerCode(file) {
  const built = await esbuild.build({
    entryPoints: [file],
    bundle: true,
    write: false,
    format: "iife",
    charset: "utf8",
    logLevel: "silent",
  });
  return built.outputFiles[0].text;
}

// Every new Worker(new URL("./x.js", import.meta.url), options) of a module,
// with the worker's code, bundled, as a blob in place of its address. It
// starts as a classic worker whatever the options say: Chromium refuses a
// module worker from a blob in a page opened from a file.
const WORKER = /new\s+Worker\(\s*new\s+URL\(\s*(["'])(\.\/[^"']+)\1\s*,\s*import\.meta\.url\s*\)/g;
const workersInline = {
  name: "workers-inline",
  setup(build) {
    build.onLoad({ filter: /\.js$/ }, async (args) => {
      const source = read(args.path);
      let result = "";
      let last = 0;
      for (const found of source.matchAll(WORKER)) {
        const code = await workerCode(path.resolve(path.dirname(args.path), found[2]));
        result +=
          source.slice(last, found.index) +
          '((code, options) => new Worker(URL.createObjectURL(new Blob([code], { type: "text/javascript" })), ' +
          'Object.assign({}, options, { type: "classic" })))(' +
          JSON.stringify(code);
        last = found.index + found[0].length;
      }
      if (/\bimportScripts\s*\(|new\s+(Shared)?Worker\(\s*["'`]/.test(source)) {
        fail(args.path + " loads a script by its address, which a page opened from a file cannot fetch");
      }
      return { contents: result + source.slice(last), loader: "js" };
    });
  },
};

async function moduleCode(file) {
  const built = await esbuild.build({
    entryPoints: [file],
    bundle: true,
    write: false,
    format: "esm",
    charset: "utf8",
    logLevel: "silent",
    plugins: [workersInline],
  });
  return built.outputFiles[0].text;
}

// The factory with its wasm's data: URL named brevaneWasm, held once.
function factoryCode() {
  const code = read(factoryPath);
  const uris = code.match(/(["'])data:application\/octet-stream;base64,[A-Za-z0-9+/=]+\1/g) ?? [];
  if (uris.length !== 1) fail(factoryPath + " holds " + uris.length + " embedded wasm files, not one");
  return "var brevaneWasm = " + uris[0] + ";\n" + code.replace(uris[0], () => "brevaneWasm");
}

let page = read(path.join(pageDir, "index.html"));
const parts = [];
// Each element is replaced by what it names; the text between is copied.
const ELEMENT =
  /<link\s+rel="stylesheet"\s+href="([^"]+)">|<script\s+src="([^"]+)"><\/script>|<script\s+type="module"\s+src="([^"]+)"><\/script>/g;
let last = 0;
for (const found of page.matchAll(ELEMENT)) {
  parts.push(page.slice(last, found.index));
  last = found.index + found[0].length;
  const [, style, script, module] = found;
  if (style) {
    parts.push("<style>\n" + inline(read(path.join(pageDir, style)), style, "style") + "</style>");
  } else if (script === "brevane.js") {
    parts.push("<script>\n" + inline(factoryCode(), script, "script") + "</script>");
  } else if (script) {
    parts.push("<script>\n" + inline(read(path.join(pageDir, script)), script, "script") + "</script>");
  } else {
    parts.push(
      '<script type="module">\n' + inline(await moduleCode(path.join(pageDir, module)), module, "script") + "</script>",
    );
  }
}
parts.push(page.slice(last));
page = parts.join("");
const left = page.match(/<(link|script)\b[^>]*\b(href|src)="(?!data:)[^"]*"/);
if (left) fail("index.html names a file that is not put in: " + left[0]);
mkdirSync(path.dirname(outPath), { recursive: true });
writeFileSync(outPath, page);
