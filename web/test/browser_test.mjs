// The browser build in Debian's headless chromium, driven through its DevTools protocol
// (puppeteer-core with the system's browser; nothing is downloaded). At each screen size it
// loads the page from a local server, waits for the first frame, starts a new girl, dresses
// her (a category, a tile) and checks that the canvas changed where she stands, saves her under
// a typed name, reloads the page, opens the gallery and finds her tile; the page must log no
// error. It writes a screenshot of each step and the measured figures to OUT_DIR.
//
//   node browser_test.mjs BUILD_DIR OUT_DIR
// Exit status 0 when every size passed. The last line reads "N passed, N failed".
import {spawn} from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [buildDir, outDir] = process.argv.slice(2);
if (!buildDir || !outDir) {
  console.error("usage: node browser_test.mjs BUILD_DIR OUT_DIR");
  process.exit(2);
}
fs.mkdirSync(outDir, {recursive: true});
const here = path.dirname(new URL(import.meta.url).pathname);

const sizes = [
  {name: "phone", width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
  {name: "tablet", width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
  {name: "laptop", width: 1366, height: 768, deviceScaleFactor: 1, isMobile: false, hasTouch: false},
];

// The local server, on a free port it prints.
function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(here, "..", "serve.py"), "--port", "0", buildDir],
                         {stdio: ["ignore", "pipe", "inherit"]});
    server.stdout.on("data", (chunk) => {
      const m = /http:\/\/[\d.]+:(\d+)\//.exec(String(chunk));
      if (!m) return;
      // The connectivity probe asks the local server too: this machine may have no network.
      const origin = `http://127.0.0.1:${m[1]}/`;
      resolve({server, url: `${origin}?probe-url=${encodeURIComponent(origin + "manifest.webmanifest")}`});
    });
    server.on("exit", (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

function browserArgs(userDataDir) {
  const args = [
    "--headless=new", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-default-apps", "--mute-audio",
    // WebGL on the CPU: SwiftShader, as a machine without a GPU has.
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
    `--user-data-dir=${userDataDir}`,
  ];
  // Chromium's sandbox refuses to run as root; only then is it turned off.
  if (process.geteuid && process.geteuid() === 0) args.push("--no-sandbox");
  return args;
}

// How long one size may take in all: a few times what a loaded two-core machine needs.
const sizeDeadlineMs = Number(process.env.DRESSUP_SIZE_SECONDS || 480) * 1000;
// How long the page may leave a trivial question unanswered before it counts as frozen.
const frozenMs = 60000;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(page, what, test, timeoutMs = 60000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = await page.evaluate(test);
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

// A game object's place on the page (CSS pixels), through the page's locate call.
async function locate(page, objectPath) {
  return page.evaluate((p) => window.dressup.locate(p), objectPath);
}

async function frameCount(page) {
  return page.evaluate(() => window.dressup.frames.length);
}

// Lets the game run the given number of animation frames.
async function frames(page, n) {
  const start = await frameCount(page);
  await waitFor(page, `${n} frames`, `window.dressup.frames.length >= ${start + n}`);
}

const AD_CLOSE = "AdOverlay/Close";

// Closes an interstitial if one covers the game (the game asks for one at each new game and
// after every few choices; it may come a moment after the tap that asked for it).
async function closeAd(page, size) {
  const ad = await locate(page, AD_CLOSE);
  if (!ad || !ad.active) return false;
  await press(page, size, ad);
  await frames(page, 3);
  return true;
}

// A finger or the mouse rests a moment, as a child's does, so down and up come in separate frames.
async function press(page, size, o) {
  if (size.hasTouch) {
    await page.touchscreen.touchStart(o.x, o.y);
    await sleep(50);
    await page.touchscreen.touchEnd();
  } else {
    await page.mouse.click(o.x, o.y, {delay: 50});
  }
}

// Taps an object once it shows, closing any ad in the way first; with `opens`, taps again
// (after closing an ad that took the tap) until that object shows.
async function tap(page, size, objectPath, opens) {
  for (let attempt = 0; attempt < 4; attempt++) {
    let o = null;
    // An ad's close button may take a while to accept a tap (a video runs to its end first).
    for (const until = Date.now() + 30000; Date.now() < until;) {
      if (objectPath !== AD_CLOSE && await closeAd(page, size)) {
        await sleep(200);
        continue;
      }
      o = await locate(page, objectPath);
      if (o && o.active) break;
      await sleep(100);
    }
    o = await locate(page, objectPath);
    if (!o) throw new Error(`no object ${objectPath}`);
    if (!o.active) throw new Error(`${objectPath} is hidden`);
    await press(page, size, o);
    await frames(page, 3);
    if (!opens) return o;
    for (const until = Date.now() + 3000; Date.now() < until;) {
      const shown = await locate(page, opens);
      if (shown && shown.active) return o;
      await sleep(100);
    }
  }
  throw new Error(`tapping ${objectPath} never showed ${opens}`);
}

async function shot(page, file, clip) {
  return page.screenshot({path: path.join(outDir, file), clip, captureBeyondViewport: false});
}

async function pixelsAround(page, o, half) {
  const clip = {x: Math.max(0, o.x - half), y: Math.max(0, o.y - half), width: 2 * half, height: 2 * half};
  return page.screenshot({clip, encoding: "base64", captureBeyondViewport: false});
}

async function openPage(page, url) {
  const started = Date.now();
  await page.goto(url, {waitUntil: "domcontentloaded"});
  await waitFor(page, "the first frame", "window.dressup && window.dressup.firstFrameAt > 0");
  const firstFrameMs = await page.evaluate(() => window.dressup.firstFrameAt);
  await waitFor(page, "the editing screen", () => {
    const o = window.dressup.locate("Canvas/MainPanel/NewGirl");
    return o && o.active;
  });
  return {firstFrameMs, wallMs: Date.now() - started};
}

// What the test was doing and what the page said last, for the message of a failure: a page
// whose main thread is blocked answers nothing, so these are kept on this side as they come.
class Trace {
  constructor() { this.step = "starting"; this.since = Date.now(); this.lines = []; }
  at(step) { this.step = step; this.since = Date.now(); }
  said(line) {
    this.lines.push(line);
    if (this.lines.length > 25) this.lines.shift();
  }
  describe() {
    return `at step "${this.step}" for ${Math.round((Date.now() - this.since) / 1000)} s; ` +
           `last page lines: ${this.lines.join(" | ") || "none"}`;
  }
}

// Each size in its own browser, so that a page that stops answering is killed with its browser
// and the next size still runs.
async function runSize(url, size) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "dressup-chromium-"));
  const browser = await puppeteer.launch({executablePath: "/usr/bin/chromium", headless: "new",
                                          protocolTimeout: sizeDeadlineMs, args: browserArgs(userDataDir),
                                          defaultViewport: null});
  const trace = new Trace();
  let timer;
  const deadline = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`no end after ${sizeDeadlineMs / 1000} s`)),
                       sizeDeadlineMs);
  });
  let page = null;
  let beat;
  try {
    page = await browser.newPage();
    page.on("console", (m) => trace.said(`${m.type()}: ${m.text()}`));
    page.on("pageerror", (e) => trace.said(`page error: ${e.message}`));
    // A page whose main thread is blocked answers nothing: that fails at once, not at the deadline.
    const frozen = new Promise((_, reject) => {
      beat = setInterval(async () => {
        const answered = await Promise.race([page.evaluate(() => true).catch(() => true), sleep(frozenMs)]);
        if (!answered) reject(new Error(`the page stopped answering for ${frozenMs / 1000} s`));
      }, 5000);
    });
    return await Promise.race([steps(page, url, size, trace), deadline, frozen]);
  } catch (e) {
    // A page that answers gets a screenshot and its own view of the game; one that does not is
    // described from this side only.
    const answers = page && await Promise.race([page.evaluate(() => 1).catch(() => 0), sleep(5000)]);
    let state = {};
    if (answers) {
      await shot(page, `${size.name}-failed.png`).catch(() => {});
      state = await page.evaluate(() => ({
        log: window.dressup.log.slice(-12),
        shown: ["AdOverlay", "Canvas/NetPanel", "Canvas/Tutorial", "Canvas/NamePanel", "Canvas/ManuPanel"]
            .filter((p) => { const o = window.dressup.locate(p); return o && o.active; }),
      })).catch(() => ({}));
    }
    const seen = answers ? `shown: ${state.shown}; game log: ${(state.log || []).join(" | ")}; ${trace.describe()}`
                         : `the page no longer answers; ${trace.describe()}`;
    throw new Error(`${e.message || e} (${seen})`);
  } finally {
    clearTimeout(timer);
    clearInterval(beat);
    const proc = browser.process();
    await Promise.race([browser.close().catch(() => {}), sleep(10000)]);
    if (proc && proc.exitCode === null) proc.kill("SIGKILL");
    fs.rmSync(userDataDir, {recursive: true, force: true});
  }
}

async function steps(page, url, size, trace) {
  const step = (what) => trace.at(what);
  const errors = [];
  page.on("pageerror", (e) => errors.push(`page error: ${e.message}`));
  page.on("console", (m) => { if (m.type() === "error") errors.push(`console error: ${m.text()}`); });
  await page.setViewport(size);
  const name = size.name;
  const figures = {size: `${size.width}x${size.height}@${size.deviceScaleFactor}`};

  step("load the page");
  const load = await openPage(page, url);
  figures.firstFrameMs = Math.round(load.firstFrameMs);
  await frames(page, 10);
  await shot(page, `${name}-1-menu.png`);

  step("New Girl");
  await tap(page, size, "Canvas/MainPanel/NewGirl");
  // A first game (each size starts with empty storage) shows the tutorial hand over the
  // editor, which the first tap dismisses.
  await tap(page, size, "Canvas/Tutorial");
  await closeAd(page, size);
  // Where the figure's head is: above the centre of the figure, whatever the screen's shape.
  const girl = await locate(page, "World/Girl");
  const half = Math.round(Math.min(size.width, size.height * 9 / 16) * 0.3);
  const head = {x: girl.x, y: girl.y - half};
  const before = await pixelsAround(page, head, half);
  step("hair category and tile");
  await tap(page, size, "Canvas/ManuPanel/Cat4", "Canvas/ManuPanel/GirlBar4/Tile2");
  await closeAd(page, size);
  await tap(page, size, "Canvas/ManuPanel/GirlBar4/Tile2");
  await closeAd(page, size);
  // The new picture is decoded on a worker and drawn from a frame after it is ready.
  let after = before;
  for (const until = Date.now() + 10000; after === before && Date.now() < until;) {
    await frames(page, 2);
    after = await pixelsAround(page, head, half);
  }
  if (before === after) throw new Error("the figure's hair did not change on the canvas");
  await shot(page, `${name}-2-dressed.png`);

  // Each category opened, with the longest frame it took.
  figures.longestFrameMsPerCategory = {};
  for (const cat of [1, 2, 3, 5, 6, 8, 10, 11, 0]) {
    step(`open category ${cat}`);
    const from = await frameCount(page);
    await tap(page, size, `Canvas/ManuPanel/Cat${cat}`, `Canvas/ManuPanel/GirlBar${cat}`);
    await frames(page, 20);
    const worst = await page.evaluate((i) => Math.max(...window.dressup.frames.slice(i).map((f) => f[1])), from);
    figures.longestFrameMsPerCategory[cat] = Number(worst.toFixed(1));
    await closeAd(page, size);
  }

  step("Done, Save and a typed name");
  await tap(page, size, "Canvas/ManuPanel/Done");
  await closeAd(page, size);
  await sleep(600);
  await tap(page, size, "Canvas/FinishView/SaveButton", "Canvas/NamePanel");
  await tap(page, size, "Canvas/NamePanel/Box/Input");
  const typed = `Mia${name}`;
  await page.keyboard.type(typed);
  await frames(page, 3);
  await shot(page, `${name}-3-name.png`);
  await tap(page, size, "Canvas/NamePanel/Box/Ok");
  step("wait for \"saved\"");
  const savedUntil = Date.now() + 15000;
  for (;;) {
    const saved = await locate(page, "Canvas/Saved");
    if (saved && saved.active) break;
    if (Date.now() > savedUntil) throw new Error("the save never showed as done");
    await sleep(100);
  }
  await shot(page, `${name}-4-saved.png`);

  // Still frames: nothing moves on the finished view once the flash is gone.
  step("still frames");
  const stillFrom = await frameCount(page);
  await frames(page, 60);
  figures.frames = await page.evaluate((i) => {
    const f = window.dressup.frames.slice(i);
    const changed = f.filter((x) => x[2]).map((x) => x[1]);
    const still = f.filter((x) => !x[2]).map((x) => x[1]);
    const median = (a) => a.length ? a.slice().sort((p, q) => p - q)[Math.floor(a.length / 2)] : null;
    return {changed: changed.length, still: still.length, changedMedianMs: median(changed), stillMedianMs: median(still)};
  }, stillFrom);

  figures.session = await page.evaluate(() => {
    const f = window.dressup.frames;
    const pick = (changed) => f.filter((x) => x[2] === changed).map((x) => x[1]).sort((p, q) => p - q);
    const at = (a, q) => a.length ? Number(a[Math.min(a.length - 1, Math.floor(q * a.length))].toFixed(2)) : null;
    const changed = pick(true), still = pick(false);
    return {changedFrames: changed.length, changedMedianMs: at(changed, 0.5), changedP95Ms: at(changed, 0.95),
            changedMaxMs: at(changed, 1), stillFrames: still.length, stillMedianMs: at(still, 0.5), stillP95Ms: at(still, 0.95)};
  });
  step("reload");
  await page.reload({waitUntil: "domcontentloaded"});
  await waitFor(page, "the first frame after the reload", "window.dressup && window.dressup.firstFrameAt > 0");
  const again = await openPage(page, url);
  figures.reloadFirstFrameMs = Math.round(again.firstFrameMs);
  await frames(page, 5);
  step("open the gallery");
  await tap(page, size, "Canvas/MainPanel/OpenGallery", "Canvas/Gallery");
  await closeAd(page, size);
  const tileUntil = Date.now() + 20000;
  let tiles = [];
  for (;;) {
    const scroll = await locate(page, "Canvas/Gallery/Scroll");
    const holder = scroll && scroll.children.length ? await locate(page, `Canvas/Gallery/Scroll/${scroll.children[0]}`) : null;
    tiles = holder ? holder.children : [];
    // The samples' tiles, and one per saved girl, named by her record number.
    if (tiles.some((t) => /^Girl\d+$/.test(t))) break;
    if (Date.now() > tileUntil) throw new Error(`no gallery tile for ${typed}; tiles: ${tiles.join(", ")}`);
    await sleep(200);
  }
  await frames(page, 10);
  await shot(page, `${name}-5-gallery.png`);
  figures.galleryTiles = tiles;
  const pageErrors = errors.concat(await page.evaluate(() => window.dressup.errors));
  if (pageErrors.length) throw new Error(pageErrors.join("; "));
  return figures;
}

const {server, url} = await startServer();
let passed = 0, failed = 0;
const results = {};
try {
  for (const size of sizes) {
    try {
      results[size.name] = await runSize(url, size);
      passed++;
      console.log(`ok ${size.name}: ${JSON.stringify(results[size.name])}`);
    } catch (e) {
      failed++;
      results[size.name] = {error: String(e.message || e)};
      console.log(`FAILED ${size.name}: ${e.message || e}`);
    }
  }
} finally {
  server.kill();
}
fs.writeFileSync(path.join(outDir, "results.json"), JSON.stringify(results, null, 2));
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
