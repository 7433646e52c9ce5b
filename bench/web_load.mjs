// What the browser build costs a phone before it plays: the bytes of its download (as stored,
// gzip -9 and brotli at its highest level), the time to the first frame over a throttled network
// with the bytes that came before it, and the page's memory and threads once the menu runs.
//
//   (cd web/test && npm ci) && node bench/web_load.mjs BUILD_DIR [RUNS] [KBITS] [RTT_MS]
//
// RUNS page loads (default 3), each in a new browser with an empty cache, at the phone's size,
// through a proxy that holds the link to KBITS kbit/s each way (default 1600) with RTT_MS of
// round trip (default 150) for everything the browser fetches, its service worker's fetches
// among them (bench/throttle.mjs). The bytes are those the proxy carried to the browser. Each
// figure is printed with every run's value, then the median. The server is web/serve.py, which
// sends the large files gzip-compressed as a static host does. The renderer's memory is its
// resident set (VmRSS of /proc) five seconds into the menu; the threads are the game's web
// workers.
import {spawn} from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

import {launchChromium} from "./chromium.mjs";
import {startThrottle} from "./throttle.mjs";

const [buildDir, runsArg, kbitsArg, rttArg] = process.argv.slice(2);
if (!buildDir) {
  console.error("usage: node bench/web_load.mjs BUILD_DIR [RUNS] [KBITS] [RTT_MS]");
  process.exit(2);
}
const runs = Number(runsArg || 3);
const kbits = Number(kbitsArg || 1600);
const rttMs = Number(rttArg || 150);
const here = path.dirname(new URL(import.meta.url).pathname);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const mb = (bytes) => (bytes / 1e6).toFixed(2);
const median = (a) => a.slice().sort((p, q) => p - q)[Math.floor(a.length / 2)];

// The files of the download: the page's script, code and data packages.
function downloadSizes() {
  const rows = [];
  for (const name of fs.readdirSync(buildDir).sort()) {
    if (!/\.(wasm|data|js)$/.test(name) || name.endsWith(".worker.js")) continue;
    const body = fs.readFileSync(path.join(buildDir, name));
    rows.push({name, stored: body.length, gzip: zlib.gzipSync(body, {level: 9}).length,
               brotli: zlib.brotliCompressSync(body, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11,
                                                               [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length}}).length});
  }
  const total = rows.reduce((t, r) => ({stored: t.stored + r.stored, gzip: t.gzip + r.gzip, brotli: t.brotli + r.brotli}),
                            {stored: 0, gzip: 0, brotli: 0});
  return {rows, total};
}

function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(here, "..", "web", "serve.py"), "--port", "0", buildDir],
                         {stdio: ["ignore", "pipe", "inherit"]});
    server.stdout.on("data", (chunk) => {
      const m = /http:\/\/[\d.]+:(\d+)\//.exec(String(chunk));
      if (m) resolve({server, port: Number(m[1])});
    });
    server.on("exit", (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

// The resident set of each renderer process of the browser, in MiB.
function rendererRssMiB(rootPid) {
  const out = [];
  const children = (pid) => {
    try {
      return fs.readFileSync(`/proc/${pid}/task/${pid}/children`, "utf8").trim().split(/\s+/).filter(Boolean).map(Number);
    } catch { return []; }
  };
  const walk = (pid) => {
    for (const child of children(pid)) {
      try {
        const cmd = fs.readFileSync(`/proc/${child}/cmdline`, "utf8");
        if (cmd.includes("--type=renderer") && !cmd.includes("--extension-process")) {
          const rss = /VmRSS:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${child}/status`, "utf8"));
          if (rss) out.push(Number(rss[1]) / 1024);
        }
      } catch { /* gone meanwhile */ }
      walk(child);
    }
  };
  walk(rootPid);
  return out;
}

async function oneLoad(serverPort) {
  const link = await startThrottle(serverPort, kbits, rttMs);
  const origin = `http://127.0.0.1:${link.port}/`;
  const {browser, close} = await launchChromium();
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
    const url = `${origin}?probe-url=${encodeURIComponent(origin + "manifest.webmanifest")}`;
    const navigated = Date.now();
    await page.goto(url, {waitUntil: "domcontentloaded", timeout: 600000});
    await page.waitForFunction(() => window.dressup && window.dressup.firstFrameAt > 0, {timeout: 600000, polling: 50});
    const beforeFirstFrame = link.bytesDown();
    // From the navigation to the first frame, across a load of the page again that its service
    // worker may ask for (the clocks of the page's loads start anew; the wall clock does not).
    const firstFrameMs = await page.evaluate(() => window.dressup.firstFrameAt + performance.timeOrigin) - navigated;
    await page.waitForFunction(() => {
      const o = window.dressup.locate("Canvas/MainPanel/NewGirl");
      return o && o.active;
    }, {timeout: 600000, polling: 100});
    await sleep(5000);
    const allBytes = link.bytesDown();
    const workers = await page.evaluate(() => {
      const p = Module.PThread;
      return p ? {running: p.runningWorkers.length, idle: p.unusedWorkers.length} : null;
    });
    const memory = await page.evaluate(() => Module.HEAP8 ? Module.HEAP8.buffer.byteLength : 0);
    const rss = rendererRssMiB(browser.process().pid);
    return {firstFrameMs, beforeFirstFrame, allBytes, workers, wasmMemoryMiB: memory / 1048576,
            rendererRssMiB: Math.max(...rss)};
  } finally {
    await close();
    link.close();
  }
}

const sizes = downloadSizes();
console.log("download (bytes: stored, gzip -9, brotli 11)");
for (const r of sizes.rows) console.log(`  ${r.name.padEnd(22)} ${String(r.stored).padStart(9)} ${String(r.gzip).padStart(9)} ${String(r.brotli).padStart(9)}`);
console.log(`  ${"all".padEnd(22)} ${mb(sizes.total.stored)} MB, gzip ${mb(sizes.total.gzip)} MB, brotli ${mb(sizes.total.brotli)} MB`);

const {server, port} = await startServer();
try {
  const results = [];
  for (let i = 0; i < runs; i++) {
    const r = await oneLoad(port);
    results.push(r);
    console.log(`run ${i + 1}: first frame ${(r.firstFrameMs / 1000).toFixed(2)} s at ${kbits} kbit/s ${rttMs} ms, ` +
                `${mb(r.beforeFirstFrame)} MB before it, ${mb(r.allBytes)} MB in all; renderer ${r.rendererRssMiB.toFixed(0)} MiB, ` +
                `wasm memory ${r.wasmMemoryMiB.toFixed(0)} MiB, workers ${JSON.stringify(r.workers)}`);
  }
  const col = (k) => results.map((r) => r[k]);
  const show = (label, values, unit, digits) =>
    console.log(`${label}: ${values.map((v) => v.toFixed(digits)).join(" / ")} ${unit} (median ${median(values).toFixed(digits)})`);
  show("first frame", col("firstFrameMs").map((v) => v / 1000), "s", 2);
  show("transfer before the first frame", col("beforeFirstFrame").map((v) => v / 1e6), "MB", 2);
  show("transfer in all (5 s into the menu)", col("allBytes").map((v) => v / 1e6), "MB", 2);
  show("renderer resident set at the menu", col("rendererRssMiB"), "MiB", 0);
} finally {
  server.kill();
}
