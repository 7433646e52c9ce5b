// The browser build's deployable folder in Debian's headless chromium, driven through its
// DevTools protocol (puppeteer-core with the system's browser; nothing is downloaded). At each
// screen size it loads the page from web/serve.py (a host that sends the isolation headers),
// waits for the first frame, measures the black bands around the game, starts a new girl,
// dresses her (a category, a tile) and checks that the canvas changed where she stands, saves
// her under a typed name, reloads the page, opens the gallery and finds her tile; the page must
// log no error. A phone on its side only shows its first frame (the page asks to turn it). It
// writes a screenshot of each step and the measured figures to OUT_DIR.
//
// Then, at the phone's size, each in a new browser: the picture the phone's run saved brought
// into an empty storage through the file chooser and by a drop, and a file that is no picture
// refused; a saved picture damaged in IndexedDB (a blank tile); a damaged store in IndexedDB
// (moved aside, a new one kept); the folder on a plain `python3 -m http.server` (no headers:
// the service worker isolates the page) with a save, a reload, the gallery, then the server
// stopped and the game started again offline; a probe page on another origin without CORS
// headers (no no-network panel while it answers, the panel once it stops); two tabs that both
// save, with every character in the gallery after a reload; typing with the CPU slowed six
// times and a suggestion-bar word.
//
//   node browser_test.mjs DIST_DIR OUT_DIR [CASES]
// CASES, a regular expression, runs only the sizes and scenarios whose names match (the import
// scenarios need the phone's saved picture in OUT_DIR). Exit status 0 when every case passed.
// The last line reads "N passed, N failed".
import {spawn} from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [distDir, outDir, onlyPattern] = process.argv.slice(2);
const only = onlyPattern ? new RegExp(onlyPattern) : null;
if (!distDir || !outDir) {
  console.error("usage: node browser_test.mjs DIST_DIR OUT_DIR [CASES]");
  process.exit(2);
}
fs.mkdirSync(outDir, {recursive: true});
const here = path.dirname(new URL(import.meta.url).pathname);

const sizes = [
  {name: "phone", width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
  {name: "phone-landscape", width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
   firstFrameOnly: true},
  {name: "tablet", width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
  {name: "laptop", width: 1366, height: 768, deviceScaleFactor: 1, isMobile: false, hasTouch: false},
  {name: "desktop", width: 1920, height: 1080, deviceScaleFactor: 1, isMobile: false, hasTouch: false},
];

// A local server on a free port, once it has said which: `command` prints the address.
function startServerProcess(args, errors = "inherit") {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", args, {stdio: ["ignore", "pipe", errors]});
    let said = "";
    server.stdout.on("data", (chunk) => {
      said += String(chunk);
      const m = /http:\/\/[\d.]+:(\d+)\//.exec(said);
      if (m) resolve({server, url: `http://127.0.0.1:${m[1]}/`});
    });
    server.on("exit", (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

// The folder served by web/serve.py: with the isolation headers, as a host told to send them.
// The page's connectivity probe asks the page's own origin (probe.txt of the folder).
function startServer() {
  return startServerProcess([path.join(here, "..", "serve.py"), "--port", "0", distDir]);
}

// A folder served as a static host that sets no headers does: Python's own server (which logs
// every request on its standard error, left out).
function startPlainServer(dir) {
  return startServerProcess(["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", dir], "ignore");
}

// Stops a server and waits until it is gone.
async function stopServer(s) {
  if (s.server.exitCode !== null || s.server.signalCode !== null) return;
  const gone = new Promise((resolve) => s.server.once("exit", resolve));
  s.server.kill();
  await gone;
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

// A page that loads again (the service worker's first load, a tab handing the game over)
// answers nothing for a moment: such a question is asked again.
async function waitFor(page, what, test, timeoutMs = 60000, arg = undefined) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    let value = null;
    try {
      value = typeof test === "string" ? await page.evaluate(test) : await page.evaluate(test, arg);
    } catch (e) {
      if (!/context was destroyed|navigation|Cannot find context|detached/i.test(String(e.message || e))) throw e;
    }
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
      if (await opened(page, opens)) return o;
      await sleep(100);
    }
  }
  throw new Error(`tapping ${objectPath} never showed ${opens.shows || opens}`);
}

// Whether what a tap opens is up: an object's path (shown), or {shows, hides} for a screen
// that lies under the one the tap takes away (the gallery under the menu).
async function opened(page, opens) {
  const shows = await locate(page, opens.shows || opens);
  if (!shows || !shows.active) return false;
  if (!opens.hides) return true;
  const hides = await locate(page, opens.hides);
  return !hides || !hides.active;
}

async function shot(page, file, clip) {
  return page.screenshot({path: path.join(outDir, file), clip, captureBeyondViewport: false});
}

async function pixelsAround(page, o, half) {
  const clip = {x: Math.max(0, o.x - half), y: Math.max(0, o.y - half), width: 2 * half, height: 2 * half};
  return page.screenshot({clip, encoding: "base64", captureBeyondViewport: false});
}

// What the game's field holds and whether the page's text box (which a phone's on-screen
// keyboard types into) has the focus.
async function keyboardState(page) {
  return page.evaluate(() => window.dressup.keyboard());
}

async function waitForTyped(page, text) {
  await waitFor(page, `the name box to hold "${text}"`, (t) => window.dressup.keyboard().inGame === t, 20000, text);
}

// The name box takes the keyboard as its panel opens: the page's text box has the focus, so a
// phone shows its keyboard, and what is typed there (a key at a time, Backspace too) reaches the
// game. A desktop's keys reach it as well when the box has lost the focus (a click elsewhere on
// the page): then SDL's own key handling takes them, each key once.
async function typeName(page, size, typed) {
  await waitFor(page, "the page's text box to take the keyboard", () => window.dressup.keyboard().focused);
  await page.keyboard.type(typed + "xy", {delay: 20});
  await page.keyboard.press("Backspace");
  await page.keyboard.press("Backspace");
  await waitForTyped(page, typed);
  if (size.hasTouch) return;
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.type("z");
  await waitForTyped(page, typed + "z");
  await page.keyboard.press("Backspace");
  await waitForTyped(page, typed);
}

// Enter ends the typing as a phone's Done does: the field lets go and the page's box is blurred,
// so the phone's keyboard closes.
async function endTyping(page) {
  await page.keyboard.press("Enter");
  await waitFor(page, "the typing to end", () => {
    const k = window.dressup.keyboard();
    return !k.wanted && !k.focused;
  });
}

// The gallery's tiles (the samples', and one per saved character named by its kind and record
// number) once `test` accepts them.
async function waitForTiles(page, what, test) {
  const until = Date.now() + 20000;
  for (;;) {
    const scroll = await locate(page, "Canvas/Gallery/Scroll");
    const holder = scroll && scroll.children.length ? await locate(page, `Canvas/Gallery/Scroll/${scroll.children[0]}`) : null;
    const tiles = holder ? holder.children : [];
    if (test(tiles)) return tiles;
    if (Date.now() > until) throw new Error(`no ${what}; tiles: ${tiles.join(", ")}`);
    await sleep(200);
  }
}

async function waitForLog(page, what, pattern, timeoutMs = 20000) {
  return waitFor(page, what, (p) => window.dressup.log.find((l) => new RegExp(p).test(l)) || null, timeoutMs,
                 pattern.source);
}

// Helpers the test puts into the page (of the game or of any page of its origin): the storage
// folder's IndexedDB database, as the game's file system keeps it there.
async function addTestHelpers(page) {
  await page.evaluateOnNewDocument(() => {
    const request = (r) => new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    window.dressupTest = {
      // The storage folder, which names its database.
      storageDir: async () => (await indexedDB.databases()).map((d) => d.name).find((n) => /\/dressup$/.test(n)),
      // The files of the storage folder in IndexedDB.
      files: async () => {
        const db = await request(indexedDB.open(await window.dressupTest.storageDir()));
        const keys = await request(db.transaction("FILE_DATA").objectStore("FILE_DATA").getAllKeys());
        db.close();
        return keys.map(String);
      },
      // What IndexedDB holds of the first file matching `pattern`: its size, time and whether
      // its bytes hold `text` (a store's keys and texts are stored as they are).
      look: async (pattern, text) => {
        const db = await request(indexedDB.open(await window.dressupTest.storageDir()));
        const store = db.transaction("FILE_DATA").objectStore("FILE_DATA");
        const key = (await request(store.getAllKeys())).map(String).find((k) => new RegExp(pattern).test(k));
        const entry = key ? await request(store.get(key)) : null;
        db.close();
        if (!entry || !entry.contents) return `${pattern}: none`;
        const bytes = new TextDecoder("latin1").decode(entry.contents);
        return `${key}: ${entry.contents.length} bytes of ${entry.timestamp.toISOString()}, ` +
            `${bytes.includes(text) ? "holds" : "lacks"} "${text}"`;
      },
      // Puts `text` in place of what the first file matching `pattern` holds, as a damaged disk
      // would; its time stamp stays, so the game's file system takes the damage for its own.
      damage: async (pattern, text) => {
        const db = await request(indexedDB.open(await window.dressupTest.storageDir()));
        const store = db.transaction("FILE_DATA", "readwrite").objectStore("FILE_DATA");
        const key = (await request(store.getAllKeys())).map(String).find((k) => new RegExp(pattern).test(k));
        if (!key) throw new Error(`no file like ${pattern}`);
        const entry = await request(store.get(key));
        entry.contents = new TextEncoder().encode(text);
        await request(store.put(entry, key));
        db.close();
        return key;
      },
      // Every file IndexedDB holds of the storage folder, with its time and its bytes (base64).
      everything: async () => {
        const db = await request(indexedDB.open(await window.dressupTest.storageDir()));
        const store = db.transaction("FILE_DATA").objectStore("FILE_DATA");
        const keys = (await request(store.getAllKeys())).map(String);
        const out = [];
        for (const key of keys) {
          const entry = await request(store.get(key));
          let bytes = "";
          const c = entry.contents;
          if (c) for (const b of new Uint8Array(c.buffer, c.byteOffset, c.byteLength)) bytes += String.fromCharCode(b);
          out.push({key, time: entry.timestamp.toISOString(), mode: entry.mode, contents: entry.contents ? btoa(bytes) : null});
        }
        db.close();
        return out;
      },
      // The same from the game's own file system, as the page holds it now.
      inMemory: () => {
        const FS = Module.FS;
        const out = [];
        const walk = (dir) => {
          for (const name of FS.readdir(dir)) {
            if (name === "." || name === "..") continue;
            const p = `${dir}/${name}`;
            const st = FS.stat(p);
            if (FS.isDir(st.mode)) { out.push({key: p, time: new Date(st.mtime).toISOString(), contents: null}); walk(p); continue; }
            let bytes = "";
            for (const b of FS.readFile(p)) bytes += String.fromCharCode(b);
            out.push({key: p, time: new Date(st.mtime).toISOString(), contents: btoa(bytes)});
          }
        };
        walk(Module.dressupStorageDir);
        return out;
      },
      // Drops a file onto the page, as a file dragged from the desktop is.
      drop: (name, base64) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const transfer = new DataTransfer();
        transfer.items.add(new File([bytes], name, {type: "image/png"}));
        document.body.dispatchEvent(new DragEvent("drop", {dataTransfer: transfer, bubbles: true, cancelable: true}));
      },
    };
  });
}

// Waits for the game's first frame and its editing screen (after any load the page makes
// itself: the service worker's first, a hand-over between tabs).
async function waitForGame(page) {
  await waitFor(page, "the first frame", "window.dressup && window.dressup.firstFrameAt > 0");
  const firstFrameMs = await page.evaluate(() => window.dressup.firstFrameAt);
  await waitFor(page, "the editing screen", () => {
    const o = window.dressup.locate("Canvas/MainPanel/NewGirl");
    return o && o.active;
  });
  return firstFrameMs;
}

async function openPage(page, url) {
  const started = Date.now();
  await page.goto(url, {waitUntil: "domcontentloaded"});
  const firstFrameMs = await waitForGame(page);
  return {firstFrameMs, wallMs: Date.now() - started};
}

// The black bands around the game on a screenshot of the whole page, in the screen's pixels:
// how many rows at the top and bottom and columns at the left and right are black from edge to
// edge (a letterbox's bands), and what part of all pixels is black.
async function blackArea(page) {
  const png = await page.screenshot({encoding: "base64", captureBeyondViewport: false});
  return page.evaluate(async (b64) => {
    const bitmap = await createImageBitmap(await (await fetch("data:image/png;base64," + b64)).blob());
    const w = bitmap.width, h = bitmap.height;
    const canvas = new OffscreenCanvas(w, h);
    const g = canvas.getContext("2d");
    g.drawImage(bitmap, 0, 0);
    const d = g.getImageData(0, 0, w, h).data;
    const dark = (x, y) => { const i = 4 * (y * w + x); return d[i] <= 8 && d[i + 1] <= 8 && d[i + 2] <= 8; };
    const row = (y) => { for (let x = 0; x < w; x++) if (!dark(x, y)) return false; return true; };
    const column = (x) => { for (let y = 0; y < h; y++) if (!dark(x, y)) return false; return true; };
    let top = 0, bottom = 0, left = 0, right = 0;
    while (top < h && row(top)) top++;
    while (bottom < h - top && row(h - 1 - bottom)) bottom++;
    while (left < w && column(left)) left++;
    while (right < w - left && column(w - 1 - right)) right++;
    let black = 0;
    for (let y = 0; y < h; y++) for (let x = 0; x < w; x++) if (dark(x, y)) black++;
    return {screen: `${w}x${h}`, top, bottom, left, right, blackShare: Number((black / (w * h)).toFixed(4))};
  }, png);
}

// A few pixels of black at an edge is rounding; a band is the game not filling the screen.
const mostBlackPixels = 3;
function checkFilled(name, black) {
  const bands = ["top", "bottom", "left", "right"].filter((side) => black[side] > mostBlackPixels);
  if (bands.length) throw new Error(`${name}: black bands at the ${bands.map((b) => `${b} (${black[b]} px)`).join(", ")}`);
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
// Each case in its own browser, so that a page that stops answering is killed with its browser
// and the next case still runs. `body(page, trace)` runs the case on a new page.
async function runCase(name, size, body) {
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
    page.on("requestfailed", (r) => trace.said(`request failed: ${r.url()} ${(r.failure() || {}).errorText}`));
    await addTestHelpers(page);
    await page.setViewport(size);
    // A page whose main thread is blocked answers nothing: that fails at once, not at the deadline.
    const frozen = new Promise((_, reject) => {
      beat = setInterval(async () => {
        const answered = await Promise.race([page.evaluate(() => true).catch(() => true), sleep(frozenMs)]);
        if (!answered) reject(new Error(`the page stopped answering for ${frozenMs / 1000} s`));
      }, 5000);
    });
    return await Promise.race([body(page, trace, browser), deadline, frozen]);
  } catch (e) {
    // A page that answers gets a screenshot and its own view of the game; one that does not is
    // described from this side only.
    const answers = page && await Promise.race([page.evaluate(() => 1).catch(() => 0), sleep(5000)]);
    let state = {};
    if (answers) {
      await shot(page, `${name}-failed.png`).catch(() => {});
      await keepStorage(page, path.join(outDir, `${name}-failed-storage`)).catch((e) => console.log(`cannot keep the storage: ${e}`));
      state = await page.evaluate(() => ({
        log: window.dressup.log.slice(-12),
        shown: ["AdOverlay", "Canvas/NetPanel", "Canvas/Tutorial", "Canvas/NamePanel", "Canvas/ManuPanel",
                "Canvas/Gallery", "Canvas/CantOpen"]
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

// What IndexedDB holds of the storage folder, written under `dir` (for a failed case's reader).
async function keepStorage(page, dir) {
  await keepFiles(await page.evaluate(() => window.dressupTest.everything()), dir);
  await keepFiles(await page.evaluate(() => window.dressupTest.inMemory()), `${dir}-in-memory`);
}

async function keepFiles(files, dir) {
  fs.rmSync(dir, {recursive: true, force: true});
  for (const f of files) {
    const to = path.join(dir, f.key.replace(/^\/+/, "").replace(/[?]/g, "_"));
    if (f.contents === null) { fs.mkdirSync(to, {recursive: true}); continue; }
    fs.mkdirSync(path.dirname(to), {recursive: true});
    fs.writeFileSync(to, Buffer.from(f.contents, "base64"));
    fs.utimesSync(to, new Date(f.time), new Date(f.time));
  }
}

// The page's errors. The site has no favicon, which the browser asks for on pages other than the
// game's own (the test's visits to the manifest): that miss is not the game's.
function watchErrors(page) {
  const errors = [];
  page.on("pageerror", (e) => errors.push(`page error: ${e.message}`));
  page.on("console", (m) => {
    if (m.type() !== "error" || /\/favicon\.ico$/.test((m.location() || {}).url || "")) return;
    errors.push(`console error: ${m.text()} ${(m.location() || {}).url || ""}`);
  });
  return errors;
}

async function checkNoErrors(page, errors) {
  const pageErrors = errors.concat(await page.evaluate(() => window.dressup.errors));
  if (pageErrors.length) throw new Error(pageErrors.join("; "));
}

// The page is told each step too, so that it files every frame under the step it fell in.
function tellStep(page, what) {
  page.evaluate((w) => { if (window.dressup) window.dressup.step = w; }, what).catch(() => {});
}

// The longest frames of the page's session (at most `count`, each over `overMs`): when it fell
// (ms since the navigation), its frame number, the test's step, where the game says its time
// went, and the log lines written just before it ended. Figures only: a loaded machine makes
// long frames, so they fail nothing.
async function longestFrames(page, firstStep, count = 5, overMs = 50) {
  return page.evaluate((firstStep, count, overMs) => {
    const d = window.dressup;
    return d.frames.map((f, i) => ({i, f})).filter(({f}) => f[1] > overMs)
        .sort((p, q) => q.f[1] - p.f[1]).slice(0, count)
        .map(({i, f}) => ({ms: Number(f[1].toFixed(1)), frame: i + 1, atMs: Math.round(f[0]),
                           step: f[3] || firstStep, detail: f[4] || null,
                           log: f[4] ? d.log.slice(Math.max(0, f[4].log - 3), f[4].log) : []}));
  }, firstStep, count, overMs);
}

function printLongestFrames(name, when, frames) {
  if (!frames.length) {
    console.log(`${name} ${when}: no frame over 50 ms`);
    return;
  }
  console.log(`${name} ${when}: the ${frames.length} longest frames over 50 ms`);
  for (const f of frames) {
    const {log, ...detail} = f.detail || {};
    console.log(`  ${f.ms} ms, frame ${f.frame} at ${f.atMs} ms, step "${f.step}": ${JSON.stringify(detail)}` +
                (f.log.length ? ` | log: ${f.log.join(" / ")}` : ""));
  }
}

async function steps(page, url, size, trace) {
  const step = (what) => {
    trace.at(what);
    tellStep(page, what);
  };
  const errors = watchErrors(page);
  const name = size.name;
  const figures = {size: `${size.width}x${size.height}@${size.deviceScaleFactor}`};

  step("load the page");
  const load = await openPage(page, url);
  figures.firstFrameMs = Math.round(load.firstFrameMs);
  await frames(page, 10);
  await shot(page, `${name}-1-menu.png`);
  figures.black = await blackArea(page);
  checkFilled(name, figures.black);
  figures.gameSize = (await locate(page, "Canvas/MainPanel/NewGirl")).window;
  if (size.firstFrameOnly) {
    // A phone on its side: the page shows the phone turning upright over the game, which is
    // laid out for this shape underneath.
    await waitFor(page, "the picture asking to turn the phone",
                  () => document.getElementById("turn").classList.contains("shown"));
    await page.evaluate(() => document.getElementById("turn").classList.remove("shown"));
    await frames(page, 5);
    await shot(page, `${name}-2-under-the-turn-picture.png`);
    figures.blackUnderTheTurnPicture = await blackArea(page);
    checkFilled(`${name} under the turn picture`, figures.blackUnderTheTurnPicture);
    await checkNoErrors(page, errors);
    return figures;
  }

  step("New Girl");
  await tap(page, size, "Canvas/MainPanel/NewGirl", {shows: "Canvas/ManuPanel", hides: "Canvas/MainPanel"});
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
  const typed = `Mia${name}`;
  await typeName(page, size, typed);
  await shot(page, `${name}-3-name.png`);
  await endTyping(page);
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
  // Every clip the taps played (the music, the clicks) was loaded and decoded.
  figures.longestFrames = await longestFrames(page, "load the page");
  printLongestFrames(name, "session", figures.longestFrames);
  figures.audio = await page.evaluate(() => window.dressup.log.filter((l) => /^audio:/.test(l)));
  const unplayable = figures.audio.filter((l) => /cannot load the sound/.test(l));
  if (unplayable.length) throw new Error(unplayable.join("; "));
  step("reload");
  await page.reload({waitUntil: "domcontentloaded"});
  await waitFor(page, "the first frame after the reload", "window.dressup && window.dressup.firstFrameAt > 0");
  const again = await openPage(page, url);
  figures.reloadFirstFrameMs = Math.round(again.firstFrameMs);
  await frames(page, 5);
  step("open the gallery");
  await tap(page, size, "Canvas/MainPanel/OpenGallery", {shows: "Canvas/Gallery", hides: "Canvas/MainPanel"});
  await closeAd(page, size);
  const tiles = await waitForTiles(page, `a gallery tile for ${typed}`, (t) => t.some((n) => /^Girl\d+$/.test(n)));
  await frames(page, 10);
  await shot(page, `${name}-5-gallery.png`);
  figures.galleryTiles = tiles;
  figures.memoryMB = await page.evaluate(() => Math.round(Module.HEAP8.length / 1048576));
  figures.longestFramesAfterReload = await longestFrames(page, "reload");
  printLongestFrames(name, "after the reload, gallery open", figures.longestFramesAfterReload);
  // The saved picture as the game wrote it, which the import scenarios bring in.
  const picture = await page.evaluate(async () => {
    const dir = await window.dressupTest.storageDir();
    const name = Module.FS.readdir(dir).find((f) => /Girl\d/.test(f) && !/thumb/i.test(f));
    if (!name) return null;
    const bytes = Module.FS.readFile(dir + "/" + name);
    let text = "";
    for (let at = 0; at < bytes.length; at += 8192) text += String.fromCharCode(...bytes.subarray(at, at + 8192));
    return btoa(text);
  });
  if (!picture) throw new Error("no saved picture in the storage folder");
  fs.writeFileSync(path.join(outDir, `${name}-saved-picture.png`), Buffer.from(picture, "base64"));
  await checkNoErrors(page, errors);
  return figures;
}

const phone = sizes[0];

async function openGallery(page, size) {
  await tap(page, size, "Canvas/MainPanel/OpenGallery", {shows: "Canvas/Gallery", hides: "Canvas/MainPanel"});
  await closeAd(page, size);
}

// The file chooser the next tap opens. Asked for before the tap, it is awaited after it: a tap
// that takes long (an ad closed first, a loaded machine) makes the case fail at that await,
// with the case's own report, instead of ending the whole run as an unhandled rejection.
function fileChooser(page) {
  const chooser = page.waitForFileChooser({timeout: 120000});
  chooser.catch(() => {});
  return chooser;
}

function savedPicture() {
  const file = path.join(outDir, "phone-saved-picture.png");
  if (!fs.existsSync(file)) throw new Error("no picture saved by the phone's run to bring in");
  return file;
}

// A saved picture brought into an empty storage: through the gallery's "add a picture" (the
// browser's file chooser) and dropped onto the page; a file that is no picture is refused with
// the "can't open this" picture. The pictures brought in are still there after a reload.
async function importScenario(page, url, size, trace) {
  const errors = watchErrors(page);
  const file = savedPicture();
  trace.at("open the gallery");
  await openPage(page, url);
  await frames(page, 5);
  await openGallery(page, size);
  trace.at("add a picture through the file chooser");
  const chooser = fileChooser(page);
  await tap(page, size, "Canvas/Gallery/AddPicture");
  await (await chooser).accept([file]);
  await waitForLog(page, "the chosen picture to be saved", /^import: .* is saved as Girl1 /);
  await waitForTiles(page, "the chosen picture's tile", (t) => t.includes("Girl1"));
  await frames(page, 10);
  await shot(page, "import-1-chosen.png");

  trace.at("drop a picture");
  await page.evaluate((b) => window.dressupTest.drop("dropped.png", b), fs.readFileSync(file).toString("base64"));
  const saved = await waitForLog(page, "the dropped picture to be saved", /^import: dropped\.png is saved as Girl2 /);
  if (!/\(2\)"$/.test(saved)) throw new Error(`the second copy kept its name: ${saved}`);
  await waitForTiles(page, "the dropped picture's tile", (t) => t.includes("Girl2"));

  trace.at("choose a file that is no picture");
  const notPicture = path.join(outDir, "not-a-picture.png");
  fs.writeFileSync(notPicture, "a letter, not a picture\n");
  const refusal = fileChooser(page);
  await tap(page, size, "Canvas/Gallery/AddPicture");
  await (await refusal).accept([notPicture]);
  await waitForLog(page, "the refusal", /^import: cannot open not-a-picture\.png: /);
  await waitFor(page, "the can't-open picture", () => window.dressup.locate("Canvas/CantOpen").active);
  await frames(page, 10);
  await shot(page, "import-2-refused.png");
  await tap(page, size, "Canvas/CantOpen/Box/Close");

  trace.at("reload and open the gallery");
  await page.reload({waitUntil: "domcontentloaded"});
  await openPage(page, url);
  await openGallery(page, size);
  await waitForTiles(page, "the imported tiles after a reload", (t) => t.includes("Girl1") && t.includes("Girl2"));
  await frames(page, 10);
  await shot(page, "import-3-after-reload.png");
  await checkNoErrors(page, errors);
  return {};
}

// Storage with one saved character, brought in by a drop; then the page is left for another
// page of the site, as a closed tab is, so that the test can damage what IndexedDB holds.
async function storageWithOneCharacter(page, url, size, trace) {
  trace.at("bring in one character by a drop");
  await openPage(page, url);
  await page.evaluate((b) => window.dressupTest.drop("saved.png", b), fs.readFileSync(savedPicture()).toString("base64"));
  await waitForLog(page, "the dropped picture to be saved", /^import: saved\.png is saved as Girl1 /);
  // The commit is in IndexedDB once the game has copied the folder there.
  await waitFor(page, "the saved picture in IndexedDB", async () =>
    (await window.dressupTest.files()).some((f) => /Girl1/.test(f)));
  await frames(page, 30);
  await page.goto(new URL("manifest.webmanifest", url).href);
}

// A saved picture whose file no longer decodes: its tile is blank, it can still be opened or
// deleted, and the log says why.
async function damagedPictureScenario(page, url, size, trace) {
  const errors = watchErrors(page);
  await storageWithOneCharacter(page, url, size, trace);
  trace.at("damage the picture, open the gallery");
  const damaged = await page.evaluate(() => window.dressupTest.damage("Girl1(?!.*thumb)", "no picture at all"));
  await openPage(page, url);
  await openGallery(page, size);
  await waitForTiles(page, "the damaged picture's tile", (t) => t.includes("Girl1"));
  const line = await waitForLog(page, "the log to say the picture cannot be shown", /^picture .* cannot be shown: /);
  await frames(page, 10);
  await shot(page, "damaged-picture.png");
  await checkNoErrors(page, errors);
  return {damaged, log: line};
}

// A store in IndexedDB that is no database: moved aside as on the desktop, the game starts with
// an empty store and keeps it; the next visit finds that one.
async function damagedStoreScenario(page, url, size, trace) {
  const errors = watchErrors(page);
  await storageWithOneCharacter(page, url, size, trace);
  trace.at("damage the store, open the game");
  await page.evaluate(() => window.dressupTest.damage("prefs\\.sqlite3$", "not a database ".repeat(512)));
  await openPage(page, url);
  const line = await waitForLog(page, "the store to be moved aside", /^prefs: .* is not a usable store .*; moved it to .* and started with an empty store$/);
  await waitFor(page, "the moved store in IndexedDB", async () =>
    (await window.dressupTest.files()).some((f) => /prefs\.sqlite3\.corrupt-/.test(f)));
  await openGallery(page, size);
  await waitForTiles(page, "the gallery without the lost record", (t) => t.length > 0 && !t.includes("Girl1"));
  await frames(page, 10);
  await shot(page, "damaged-store.png");
  trace.at("reload");
  await page.reload({waitUntil: "domcontentloaded"});
  await openPage(page, url);
  await frames(page, 30);
  const again = await page.evaluate(() => window.dressup.log.filter((l) => /not a usable store/.test(l)));
  if (again.length) throw new Error(`the new store did not last: ${again.join(" | ")}`);
  await checkNoErrors(page, errors);
  return {log: line};
}

// From the editing screen, a new girl: the tutorial hand that shows over the first game of a
// storage is dismissed by its first tap, and the interstitial a new game asks for is closed.
async function startNewGirl(page, size) {
  await tap(page, size, "Canvas/MainPanel/NewGirl", {shows: "Canvas/ManuPanel", hides: "Canvas/MainPanel"});
  for (const until = Date.now() + 3000; Date.now() < until; await sleep(100)) {
    const tutorial = await locate(page, "Canvas/Tutorial");
    if (tutorial && tutorial.active) {
      await tap(page, size, "Canvas/Tutorial");
      break;
    }
  }
  await closeAd(page, size);
}

// From the editing screen, a new girl with a hairstyle, finished, and the name panel open with
// the page's text box focused.
async function openNamePanel(page, size) {
  await startNewGirl(page, size);
  await tap(page, size, "Canvas/ManuPanel/Cat4", "Canvas/ManuPanel/GirlBar4/Tile2");
  await closeAd(page, size);
  await tap(page, size, "Canvas/ManuPanel/GirlBar4/Tile2");
  await closeAd(page, size);
  await tap(page, size, "Canvas/ManuPanel/Done");
  await closeAd(page, size);
  await sleep(600);
  await tap(page, size, "Canvas/FinishView/SaveButton", "Canvas/NamePanel");
  await waitFor(page, "the page's text box to take the keyboard", () => window.dressup.keyboard().focused);
}

// A new girl saved under `typed` from the editing screen, until "Saved" shows.
async function saveGirl(page, size, typed) {
  await openNamePanel(page, size);
  await page.keyboard.type(typed, {delay: 20});
  await waitForTyped(page, typed);
  await endTyping(page);
  await tap(page, size, "Canvas/NamePanel/Box/Ok");
  await waitFor(page, `"saved" for ${typed}`, () => {
    const saved = window.dressup.locate("Canvas/Saved");
    return saved && saved.active;
  }, 30000);
}

const girlTiles = (tiles) => tiles.filter((n) => /^Girl\d+$/.test(n));

// Waits for `count` saved girls' tiles; a failure also says which files IndexedDB holds.
async function waitForGirls(page, what, count) {
  try {
    return await waitForTiles(page, what, (t) => girlTiles(t).length === count);
  } catch (e) {
    const files = await page.evaluate(() => window.dressupTest.files()).catch((f) => [`unreadable: ${f}`]);
    const store = await page.evaluate(() => window.dressupTest.look("prefs\\.sqlite3$", "GirlPath")).catch((f) => `unreadable: ${f}`);
    const log = await page.evaluate(() => window.dressup.log.filter((l) => /prefs|storage|save|import|picture/.test(l)));
    throw new Error(`${e.message}; IndexedDB holds ${files.join(", ")}; ${store}; the log: ${log.join(" | ")}`);
  }
}

// The folder on a host that sets no headers: the first load installs the service worker and
// loads again under it, isolated; a save, a reload and the gallery as on any host. Then the
// server stops and the page loads again: the game starts from the service worker's copies, and
// the no-network panel shows.
async function staticHostScenario(page, url, size, trace) {
  const errors = watchErrors(page);
  const host = await startPlainServer(distDir);
  try {
    trace.at("first visit");
    await openPage(page, host.url);
    const isolation = await page.evaluate(() => ({isolated: self.crossOriginIsolated,
                                                  controlled: !!navigator.serviceWorker.controller}));
    if (!isolation.isolated || !isolation.controlled) throw new Error(`not isolated: ${JSON.stringify(isolation)}`);
    await frames(page, 10);
    await shot(page, "static-host-1-first-frame.png");
    trace.at("save");
    await saveGirl(page, size, "Lia");
    trace.at("reload, gallery");
    await page.reload({waitUntil: "domcontentloaded"});
    await waitForGame(page);
    // On a loaded machine the first probe after the reload has been seen to fail while the host
    // answers; the panel then covers the menu. The child's answer is its retry button, which
    // must then clear it; the result says that it showed.
    await frames(page, 10);
    const panelAfterReload = await page.evaluate(() => window.dressup.locate("Canvas/NetPanel").active);
    if (panelAfterReload) {
      await tap(page, size, "Canvas/NetPanel/Box/Retry");
      await waitFor(page, "the no-network panel to go after a retry", () => !window.dressup.locate("Canvas/NetPanel").active, 30000);
    }
    await openGallery(page, size);
    await waitForGirls(page, "the saved tile", 1);
    await frames(page, 10);
    await shot(page, "static-host-2-gallery.png");
    trace.at("offline: the server stopped, the page loaded again");
    await stopServer(host);
    await page.reload({waitUntil: "domcontentloaded"});
    await waitForGame(page);
    // Offline, the first probe fails three seconds after the start and the no-network panel then
    // covers the game (only a retry that finds the network takes it away), so the saved tile is
    // looked for when the test reaches the gallery before the panel comes.
    const panelShown = () => page.evaluate(() => window.dressup.locate("Canvas/NetPanel").active);
    let offlineGallery = "covered by the no-network panel";
    if (!await panelShown()) {
      try {
        await openGallery(page, size);
      } catch (e) {
        if (!await panelShown()) throw e;
      }
      if (await page.evaluate(() => window.dressup.locate("Canvas/Gallery").active)) {
        await waitForGirls(page, "the saved tile offline", 1);
        offlineGallery = "shown with the saved tile";
        await tap(page, size, "Canvas/Gallery/Back").catch(() => {});
      }
    }
    await waitFor(page, "the no-network panel", () => window.dressup.locate("Canvas/NetPanel").active, 60000);
    await frames(page, 10);
    await shot(page, "static-host-3-offline.png");
    // Being offline is the one error the page may log here: its probe cannot be fetched.
    await checkNoErrors(page, errors.filter((e) => !/probe\.txt|Failed to fetch|ERR_CONNECTION_REFUSED/.test(e)));
    return {isolation, panelAfterReload, offlineGallery};
  } finally {
    await stopServer(host);
  }
}

// The connectivity probe named by ?probe-url= on another origin that sends no CORS headers
// (a plain server on another port), under the page's isolation: no no-network panel while it
// answers (the game checks 3 s after the start, then every 5 s), the panel once it stops.
async function probeElsewhereScenario(page, url, size, trace) {
  const errors = watchErrors(page);
  const probeDir = fs.mkdtempSync(path.join(os.tmpdir(), "dressup-probe-"));
  fs.writeFileSync(path.join(probeDir, "probe.html"), "<!doctype html><p>up</p>\n");
  const host = await startPlainServer(distDir);
  const probe = await startPlainServer(probeDir);
  try {
    trace.at("the probe answers");
    await openPage(page, `${host.url}?probe-url=${encodeURIComponent(probe.url + "probe.html")}`);
    // Three checks' worth of frames (the game's time is the page's own).
    for (let i = 0; i < 60; i++) {
      await frames(page, 10);
      if (await page.evaluate(() => window.dressup.locate("Canvas/NetPanel").active))
        throw new Error("the no-network panel showed while the probe page answered");
      if (await page.evaluate(() => performance.now() - window.dressup.firstFrameAt > 14000)) break;
    }
    await shot(page, "probe-1-answers.png");
    trace.at("the probe stopped");
    await stopServer(probe);
    trace.at("the probe stopped: waiting for the panel");
    await waitFor(page, "the no-network panel", () => window.dressup.locate("Canvas/NetPanel").active, 60000);
    trace.at("the panel showed");
    await frames(page, 10);
    await shot(page, "probe-2-stopped.png");
    await checkNoErrors(page, errors.filter((e) => !/probe\.html|Failed to fetch|ERR_CONNECTION_REFUSED/.test(e)));
    return {};
  } finally {
    await stopServer(probe);
    await stopServer(host);
    fs.rmSync(probeDir, {recursive: true, force: true});
  }
}

// Whether the page shows that the game is open in another tab.
const showsElsewhere = () => document.getElementById("elsewhere").classList.contains("shown");

// Two tabs of one browser: the first saves; the second shows that the game is open elsewhere,
// takes it over with its play button (the first then shows the same picture) and saves; the
// first takes it back and saves again. After a reload the gallery holds all three.
async function twoTabsScenario(a, url, size, trace, browser) {
  const errors = watchErrors(a);
  trace.at("tab A saves");
  await openPage(a, url);
  await saveGirl(a, size, "Ann");
  trace.at("tab B opens");
  const b = await browser.newPage();
  await b.setViewport(size);
  const errorsB = watchErrors(b);
  await b.goto(url, {waitUntil: "domcontentloaded"});
  await waitFor(b, "the picture saying the game is open elsewhere", showsElsewhere);
  await shot(b, "two-tabs-1-elsewhere.png");
  trace.at("tab B plays here");
  await b.click("#playHere");
  await waitForGame(b);
  await waitFor(a, "tab A to show the game is open elsewhere", showsElsewhere);
  await saveGirl(b, size, "Ben");
  trace.at("tab A plays here again");
  await a.bringToFront();
  await a.click("#playHere");
  await waitForGame(a);
  await waitFor(b, "tab B to show the game is open elsewhere", showsElsewhere);
  await saveGirl(a, size, "Ann2");
  trace.at("reload tab A, gallery");
  await a.reload({waitUntil: "domcontentloaded"});
  await waitForGame(a);
  await openGallery(a, size);
  const tiles = await waitForTiles(a, "the three saved tiles", (t) => girlTiles(t).length === 3);
  await frames(a, 10);
  await shot(a, "two-tabs-2-gallery.png");
  await checkNoErrors(a, errors);
  if (errorsB.length) throw new Error(errorsB.join("; "));
  return {tiles: girlTiles(tiles)};
}

// The name typed with the CPU slowed six times (a slow phone): "Zoe", three Backspaces, then a
// word of the keyboard's suggestion bar, which comes as one insertion. The game's field and the
// page's box both end with that word alone.
async function throttledTypingScenario(page, url, size, trace) {
  const errors = watchErrors(page);
  await openPage(page, url);
  await openNamePanel(page, size);
  trace.at("typing with the CPU slowed");
  const cdp = await page.target().createCDPSession();
  await cdp.send("Emulation.setCPUThrottlingRate", {rate: 6});
  try {
    await page.keyboard.type("Zoe");
    for (let i = 0; i < 3; i++) await page.keyboard.press("Backspace");
    await page.keyboard.sendCharacter("Emma");
    await frames(page, 10);
  } finally {
    await cdp.send("Emulation.setCPUThrottlingRate", {rate: 1});
  }
  await waitForTyped(page, "Emma");
  await frames(page, 10);
  const k = await keyboardState(page);
  if (k.text !== "Emma" || k.inGame !== "Emma") throw new Error(`typed "${k.inGame}" in the game, "${k.text}" in the box`);
  await shot(page, "typing-throttled.png");
  await checkNoErrors(page, errors);
  return {typed: k.inGame};
}

// A share where the browser has no Web Share (a desktop's chromium): the picture downloads, and
// a note over the game says where it went, as the desktop's copy does.
async function shareDownloadScenario(page, url, size, trace) {
  const errors = watchErrors(page);
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "dressup-downloads-"));
  try {
    const cdp = await page.target().createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: downloads});
    await openPage(page, url);
    await startNewGirl(page, size);
    // The new game's interstitial may come up after its first look: Done is tapped again until
    // the finished view shows.
    await tap(page, size, "Canvas/ManuPanel/Done", "Canvas/FinishView/ShareButton");
    await closeAd(page, size);
    await sleep(600);
    trace.at("share");
    await tap(page, size, "Canvas/FinishView/ShareButton");
    const line = await waitForLog(page, "the share to end", /^share: /, 30000);
    if (!/^share: downloaded \S/.test(line)) throw new Error(`the share did not download: ${line}`);
    await waitFor(page, "the note over the game", () => { const n = window.dressup.locate("ShareNotice"); return n && n.active; });
    await frames(page, 5);
    await shot(page, "share-download-note.png");
    for (const until = Date.now() + 20000; !fs.readdirSync(downloads).some((f) => /\.png$/.test(f)); await sleep(200))
      if (Date.now() > until) throw new Error(`no picture downloaded (${fs.readdirSync(downloads).join(", ")})`);
    await checkNoErrors(page, errors);
    return {log: line, downloaded: fs.readdirSync(downloads)};
  } finally {
    fs.rmSync(downloads, {recursive: true, force: true});
  }
}

const scenarios = [
  {name: "share-download", run: shareDownloadScenario},
  {name: "import", run: importScenario},
  {name: "damaged-picture", run: damagedPictureScenario},
  {name: "damaged-store", run: damagedStoreScenario},
  {name: "static-host", run: staticHostScenario},
  {name: "probe-elsewhere", run: probeElsewhereScenario},
  {name: "two-tabs", run: twoTabsScenario},
  {name: "throttled-typing", run: throttledTypingScenario},
];

const {server, url} = await startServer();
let passed = 0, failed = 0;
const results = {};
// The sizes, then the scenarios (each with empty storage, at the phone's size).
const cases = sizes.map((size) => ({name: size.name, run: () => runCase(size.name, size, (page, trace) => steps(page, url, size, trace))}))
    .concat(scenarios.map((sc) => ({name: sc.name,
                                    run: () => runCase(sc.name, phone, (page, trace, browser) => sc.run(page, url, phone, trace, browser))})))
    .filter((c) => !only || only.test(c.name));
try {
  for (const c of cases) {
    try {
      results[c.name] = await c.run();
      passed++;
      console.log(`ok ${c.name}: ${JSON.stringify(results[c.name])}`);
    } catch (e) {
      failed++;
      results[c.name] = {error: String(e.message || e)};
      console.log(`FAILED ${c.name}: ${e.message || e}`);
    }
  }
} finally {
  server.kill();
}
fs.writeFileSync(path.join(outDir, "results.json"), JSON.stringify(results, null, 2));
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
