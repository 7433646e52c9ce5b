// Debian's headless chromium for the browser benchmarks, through web/test's puppeteer-core
// (`cd web/test && npm ci` first), on a profile of its own that goes when it closes.
import {createRequire} from "node:module";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const require = createRequire(new URL("../web/test/package.json", import.meta.url));
const puppeteer = require("puppeteer-core");

// The browser, and `close()`, which ends it (killed after ten seconds) and removes its
// profile. WebGL runs on the CPU (SwiftShader), as on a machine without a GPU; the sandbox is
// turned off only for root, where chromium refuses to start with it.
export async function launchChromium() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "dressup-chromium-"));
  const args = ["--headless=new", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--mute-audio",
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                `--user-data-dir=${userDataDir}`];
  if (process.geteuid && process.geteuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({executablePath: "/usr/bin/chromium", headless: "new", args,
                                          protocolTimeout: 600000, defaultViewport: null});
  const close = async () => {
    const proc = browser.process();
    await Promise.race([browser.close().catch(() => {}), new Promise((r) => setTimeout(r, 10000))]);
    if (proc && proc.exitCode === null) proc.kill("SIGKILL");
    fs.rmSync(userDataDir, {recursive: true, force: true});
  };
  return {browser, close};
}
