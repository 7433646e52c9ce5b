// What a copy of the storage folder into IndexedDB costs in the browser build, with no saved
// pictures and with PICTURES of them (default 100, each of PICTURE_BYTES, default the 209 KB of
// a phone's saved picture): the first copy of them all, a copy after one changed file of a
// store commit's size, and a copy with nothing changed; each repeated, the median and the
// longest, and the longest gap between the game's frames while the copies ran.
//
//   (cd web/test && npm ci) && node bench/browser_sync.mjs BUILD_DIR [PICTURES] [PICTURE_BYTES]
//
// Runs Debian's headless chromium through puppeteer-core (web/test's), at the phone's size. The
// copies are the file system's own (IDBFS's FS.syncfs: it walks the folder, reads the database's
// keys and time stamps, and writes the files whose time changed). The game's own copy
// (platform/backends/browser/IdbfsDurability.cpp) does the same walk and writes, and keeps the keys and
// times between copies instead of reading them again, so it costs at most this much.
import {spawn} from "node:child_process";
import path from "node:path";

import {launchChromium} from "./chromium.mjs";

const [buildDir, picturesArg, bytesArg] = process.argv.slice(2);
if (!buildDir) {
  console.error("usage: node bench/browser_sync.mjs BUILD_DIR [PICTURES] [PICTURE_BYTES]");
  process.exit(2);
}
const pictures = Number(picturesArg || 100);
const pictureBytes = Number(bytesArg || 209141);
const here = path.dirname(new URL(import.meta.url).pathname);

const server = spawn("python3", [path.join(here, "..", "web", "serve.py"), "--port", "0", buildDir],
                     {stdio: ["ignore", "pipe", "inherit"]});
const origin = await new Promise((resolve, reject) => {
  server.stdout.on("data", (chunk) => {
    const m = /http:\/\/[\d.]+:(\d+)\//.exec(String(chunk));
    if (m) resolve(`http://127.0.0.1:${m[1]}/`);
  });
  server.on("exit", (code) => reject(new Error(`the server stopped (${code})`)));
});
const {browser, close} = await launchChromium();
try {
  const page = await browser.newPage();
  await page.setViewport({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
  await page.goto(`${origin}?probe-url=${encodeURIComponent(origin + "manifest.webmanifest")}`);
  await page.waitForFunction(() => window.dressup && window.dressup.frames.length > 60, {timeout: 120000});
  const figures = await page.evaluate(async (pictures, pictureBytes) => {
    const dir = (await indexedDB.databases()).map((d) => d.name).find((n) => /\/dressup$/.test(n));
    const FS = Module.FS;
    const copy = () => new Promise((resolve, reject) => {
      const start = performance.now();
      FS.syncfs(false, (err) => err ? reject(err) : resolve(performance.now() - start));
    });
    // After the game's own copies, so that two never run at once.
    const quiet = () => Promise.resolve(Module.dressupCopy && Module.dressupCopy.chain)
        .then(() => new Promise((r) => setTimeout(r, 200)));
    const picture = new Uint8Array(pictureBytes);
    for (let i = 0; i < picture.length; i++) picture[i] = (i * 2654435761) >>> 24;
    const commit = new Uint8Array(16 * 1024).fill(7);
    const median = (a) => a.slice().sort((p, q) => p - q)[Math.floor(a.length / 2)];
    const round = (x) => Math.round(x * 10) / 10;
    const repeat = async (times, before) => {
      const ms = [];
      const fromFrame = window.dressup.frames.length;
      for (let i = 0; i < times; i++) {
        before(i);
        ms.push(await copy());
      }
      const f = window.dressup.frames.slice(fromFrame);
      let gap = 0;
      for (let i = 1; i < f.length; i++) gap = Math.max(gap, f[i][0] - f[i - 1][0]);
      return {medianMs: round(median(ms)), maxMs: round(Math.max(...ms)), longestFrameGapMs: round(gap)};
    };
    const out = {};
    for (const n of [0, pictures]) {
      await quiet();
      const first = await repeat(1, () => {
        for (let i = 0; i < n; i++) FS.writeFile(`${dir}/bench-picture-${i}.png`, picture);
      });
      const oneChange = await repeat(9, (i) => FS.writeFile(`${dir}/bench-commit`, commit.fill(i)));
      const noChange = await repeat(9, () => {});
      out[`${n} pictures`] = {firstCopy: first, oneChangedFile: oneChange, nothingChanged: noChange};
    }
    for (const name of FS.readdir(dir)) if (/^bench-/.test(name)) FS.unlink(`${dir}/${name}`);
    await copy();
    return out;
  }, pictures, pictureBytes);
  console.log(JSON.stringify({pictures, pictureBytes, ...figures}, null, 2));
} finally {
  await close();
  server.kill();
}
