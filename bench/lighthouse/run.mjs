// Lighthouse's audit of the browser build with its mobile settings (a mid-range phone's screen,
// its simulated slow 4G network and 4x slower CPU), in Debian's headless chromium: the
// performance score and the timings it is made of, for RUNS runs (default 3), each value then
// the median.
//
//   (cd bench/lighthouse && npm ci) && node bench/lighthouse/run.mjs BUILD_DIR [RUNS]
//
// BUILD_DIR is served by web/serve.py (the headers of cross-origin isolation, the large files
// gzip-compressed, as a static host sends them). Each run starts a new browser with an empty
// profile, so nothing is cached. The full reports are written to out/lighthouse/.
import {spawn} from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import * as chromeLauncher from "chrome-launcher";
import lighthouse from "lighthouse";

const [buildDir, runsArg] = process.argv.slice(2);
if (!buildDir) {
  console.error("usage: node bench/lighthouse/run.mjs BUILD_DIR [RUNS]");
  process.exit(2);
}
const runs = Number(runsArg || 3);
const here = path.dirname(new URL(import.meta.url).pathname);
const outDir = path.join(here, "..", "..", "out", "lighthouse");
fs.mkdirSync(outDir, {recursive: true});

function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(here, "..", "..", "web", "serve.py"), "--port", "0", buildDir],
                         {stdio: ["ignore", "pipe", "inherit"]});
    server.stdout.on("data", (chunk) => {
      const m = /http:\/\/[\d.]+:(\d+)\//.exec(String(chunk));
      if (m) resolve({server, origin: `http://127.0.0.1:${m[1]}/`});
    });
    server.on("exit", (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

const AUDITS = {
  fcp: "first-contentful-paint", lcp: "largest-contentful-paint", tbt: "total-blocking-time",
  tti: "interactive", si: "speed-index", cls: "cumulative-layout-shift",
};

async function audit(url, run) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "dressup-lighthouse-"));
  const flags = ["--headless=new", "--no-first-run", "--disable-background-networking", "--mute-audio",
                 "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"];
  if (process.geteuid && process.geteuid() === 0) flags.push("--no-sandbox");
  const chrome = await chromeLauncher.launch({chromePath: "/usr/bin/chromium", chromeFlags: flags, userDataDir});
  try {
    const result = await lighthouse(url, {port: chrome.port, output: "json", onlyCategories: ["performance"],
                                          logLevel: "error"});
    fs.writeFileSync(path.join(outDir, `report-${run}.json`), result.report);
    const lhr = result.lhr;
    if (lhr.runtimeError) throw new Error(`lighthouse: ${lhr.runtimeError.code} ${lhr.runtimeError.message}`);
    const figures = {score: Math.round(lhr.categories.performance.score * 100)};
    for (const [key, id] of Object.entries(AUDITS)) figures[key] = lhr.audits[id].numericValue;
    figures.version = lhr.lighthouseVersion;
    return figures;
  } finally {
    await chrome.kill();
    fs.rmSync(userDataDir, {recursive: true, force: true});
  }
}

// Lighthouse sometimes loses the trace of a load (NO_NAVSTART, NO_FCP): it asks to be run again,
// which is done, at most twice, with a line saying so.
async function auditAgainOnLostTrace(url, run) {
  for (let attempt = 1; ; attempt++) {
    try {
      return await audit(url, run);
    } catch (e) {
      if (attempt === 3 || !/^lighthouse: NO_/.test(e.message)) throw e;
      console.log(`run ${run}: ${e.message.split(" ").slice(0, 2).join(" ")}; running it again`);
    }
  }
}

const median = (a) => a.slice().sort((p, q) => p - q)[Math.floor(a.length / 2)];
const {server, origin} = await startServer();
try {
  const url = `${origin}?probe-url=${encodeURIComponent(origin + "manifest.webmanifest")}`;
  const results = [];
  for (let i = 1; i <= runs; i++) {
    const r = await auditAgainOnLostTrace(url, i);
    results.push(r);
    console.log(`run ${i} (Lighthouse ${r.version}): score ${r.score}, FCP ${(r.fcp / 1000).toFixed(1)} s, ` +
                `LCP ${(r.lcp / 1000).toFixed(1)} s, TBT ${Math.round(r.tbt)} ms, TTI ${(r.tti / 1000).toFixed(1)} s, ` +
                `speed index ${(r.si / 1000).toFixed(1)} s, CLS ${r.cls.toFixed(3)}`);
  }
  const col = (k) => results.map((r) => r[k]);
  console.log(`performance score: ${col("score").join(" / ")} (median ${median(col("score"))})`);
  console.log(`total blocking time: ${col("tbt").map(Math.round).join(" / ")} ms; ` +
              `time to interactive: ${col("tti").map((v) => (v / 1000).toFixed(1)).join(" / ")} s`);
} finally {
  server.kill();
}
