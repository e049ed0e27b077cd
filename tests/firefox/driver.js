// One headless Firefox for the page tests of tests/py (firefox.py starts it),
// driven with puppeteer-core over WebDriver BiDi. Each line on standard input
// is a command, {"id": N, "op": NAME, ...}; each is answered by one line on
// standard output, {"id": N, "value": ...} or {"id": N, "error": "..."}.
// Everything the tests judge (pixels, lists, timings) goes back to Python:
// this file only does what a person does to the page, with real events.
//
// Environment: BREVANE_FIREFOX, the browser; BREVANE_FIREFOX_PROFILE, an
// empty folder for its profile; BREVANE_FIREFOX_DOWNLOADS, the folder that
// every download lands in, unasked; BREVANE_FIREFOX_DRIVER, the folder that
// scripts/web-deps.sh installed puppeteer-core into.
"use strict";

const path = require("path");
const readline = require("readline");
const { createRequire } = require("module");

const puppeteer = createRequire(path.join(process.env.BREVANE_FIREFOX_DRIVER, "package.json"))("puppeteer-core");

let browser = null;
let page = null;

const ops = {
  async version() {
    return browser.version();
  },
  async goto({ url }) {
    await page.goto(url, { waitUntil: "load" });
    return null;
  },
  // A JavaScript expression in the page; a promise is waited for.
  async evaluate({ expression }) {
    return page.evaluate(expression);
  },
  // Files given to a file input, as a person picks them in its dialog.
  async upload({ selector, files }) {
    const input = await page.$(selector);
    if (!input) throw new Error("no " + selector);
    await input.uploadFile(...files);
    await input.dispose();
    return null;
  },
  // Key presses (key names as in KeyboardEvent.key) to whatever has the focus.
  async press({ keys }) {
    for (const key of keys) await page.keyboard.press(key);
    return null;
  },
  // The viewport's size in CSS pixels, as a window of that size has it.
  async viewport({ width, height }) {
    await page.setViewport({ width, height, deviceScaleFactor: 1 });
    return null;
  },
  // What the page shows in the viewport, as a PNG in base64.
  async screenshot() {
    return page.screenshot({ encoding: "base64" });
  },
  // A mouse click in the middle of the element.
  async click({ selector }) {
    await page.click(selector);
    return null;
  },
  async select({ selector, value }) {
    await page.select(selector, value);
    return null;
  },
  // What a person types into a field: a click in it, all of it chosen, the text typed, then Tab.
  async fill({ selector, text }) {
    await page.click(selector);
    await page.keyboard.down("Control");
    await page.keyboard.press("a");
    await page.keyboard.up("Control");
    await page.keyboard.type(text);
    await page.keyboard.press("Tab");
    return null;
  },
  // The mouse and the keys over an element, in order: ["move", x, y] to the
  // point (x, y) of the element, ["down", button], ["up", button] (0 left,
  // 1 middle), ["key_down", key], ["key_up", key], ["press", key] (key
  // names as KeyboardEvent.key has them), ["wheel", x, y, deltaY],
  // ["pause", seconds].
  async pointer({ selector, steps }) {
    const element = await page.$(selector);
    if (!element) throw new Error("no " + selector);
    // The whole element in view first, as a person scrolls to it.
    await element.evaluate((e) => e.scrollIntoView());
    const box = await element.boundingBox();
    await element.dispose();
    const buttons = ["left", "middle"];
    for (const [op, a, b, c] of steps) {
      if (op === "move") await page.mouse.move(box.x + a, box.y + b);
      else if (op === "down") await page.mouse.down({ button: buttons[a] });
      else if (op === "up") await page.mouse.up({ button: buttons[a] });
      else if (op === "key_down") await page.keyboard.down(a);
      else if (op === "key_up") await page.keyboard.up(a);
      else if (op === "press") await page.keyboard.press(a);
      else if (op === "pause") await new Promise((resolve) => setTimeout(resolve, a * 1000));
      else if (op === "wheel") {
        await page.mouse.move(box.x + a, box.y + b);
        await page.mouse.wheel({ deltaY: c });
      } else throw new Error("no such step: " + op);
    }
    return null;
  },
};

async function launch() {
  browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: process.env.BREVANE_FIREFOX,
    headless: true,
    userDataDir: process.env.BREVANE_FIREFOX_PROFILE,
    defaultViewport: { width: 1280, height: 900, deviceScaleFactor: 1 },
    // The machine may have no network: nothing but the test's own server is asked.
    extraPrefsFirefox: {
      "network.dns.disableIPv6": true,
      "network.captive-portal-service.enabled": false,
      "network.connectivity-service.enabled": false,
      "browser.safebrowsing.update.enabled": false,
      "app.normandy.enabled": false,
      "datareporting.policy.dataSubmissionEnabled": false,
      // Downloads go straight to the test's folder, as a person's go to theirs.
      "browser.download.folderList": 2,
      "browser.download.dir": process.env.BREVANE_FIREFOX_DOWNLOADS,
      "browser.download.useDownloadDir": true,
      "browser.download.always_ask_before_handling_new_types": false,
      "browser.download.manager.showWhenStarting": false,
    },
  });
  page = (await browser.pages())[0] || (await browser.newPage());
  // The first page has the window's own size otherwise.
  await page.setViewport({ width: 1280, height: 900, deviceScaleFactor: 1 });
  page.on("console", (message) => process.stderr.write("page: " + message.text() + "\n"));
  page.on("pageerror", (error) => process.stderr.write("page error: " + error.message + "\n"));
}

function answer(reply) {
  process.stdout.write(JSON.stringify(reply) + "\n");
}

async function main() {
  await launch();
  answer({ id: 0, value: "ready" });
  // One command at a time, in order: the tests wait for each answer.
  const lines = readline.createInterface({ input: process.stdin });
  for await (const line of lines) {
    const command = JSON.parse(line);
    if (command.op === "quit") break;
    try {
      const op = ops[command.op];
      if (!op) throw new Error("no such command: " + command.op);
      answer({ id: command.id, value: (await op(command)) ?? null });
    } catch (error) {
      answer({ id: command.id, error: String(error && error.message ? error.message : error) });
    }
  }
  await browser.close();
}

main().catch(async (error) => {
  process.stderr.write("firefox driver: " + (error.stack || error) + "\n");
  answer({ id: 0, error: String(error.message || error) });
  if (browser) await browser.close().catch(() => {});
  process.exit(1);
});
