#!/usr/bin/env node
// The web build in a real browser: headless Chromium loads the page from the
// local server (web/serve.py), saves a setting, reloads the page and plays
// the first quest's winning replay to its end (on that setting) and reads the
// quest's line from the page's console; a second tab meanwhile refuses to
// start on the same saves; then it reloads the page and reads the saved
// quest number back (the save survived the reload); then it measures the page's load to the menu and the frame rate
// of a quest at quality level 0. The canvas at the quest's end is left as
// build/web/test.png (the page is 960x540).
//
//   node web/browser-test.js WEB_DIR [--figures]
//
// Chromium is driven over its DevTools protocol (the `ws` module from
// Debian's node-ws). Everything runs on 127.0.0.1 and stops by itself.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const WebSocket = require("ws");

const webDir = path.resolve(process.argv[2] || "build/web");
const wantFigures = process.argv.includes("--figures");
const kWidth = 960, kHeight = 540;

function fail(message) {
  console.error("browser test: FAILED: " + message);
  cleanup();
  process.exit(1);
}

const children = [];
let profileDir = null;
let devtoolsPort = 0;
function cleanup() {
  for (const c of children) if (c.exitCode === null) c.kill("SIGKILL");
  if (profileDir) {
    try { fs.rmSync(profileDir, { recursive: true, force: true, maxRetries: 5 }); } catch (e) { /* Chromium may still be writing */ }
    profileDir = null;
  }
}
process.on("exit", cleanup);

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(what, seconds, check) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const v = await check();
    if (v) return v;
    if (Date.now() > until) fail("timed out after " + seconds + " s waiting for " + what);
    await sleep(100);
  }
}

function startServer() {
  return new Promise((resolve) => {
    const server = spawn("python3", [path.join(webDir, "serve.py"), "0", "127.0.0.1"],
      { stdio: ["ignore", "pipe", "inherit"], env: { ...process.env, FERNCLAW_WEB_QUIET: "1" } });
    children.push(server);
    server.stdout.on("data", (d) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(d));
      if (m) resolve(Number(m[1]));
    });
    server.on("exit", (code) => fail("the server stopped (exit " + code + ")"));
  });
}

async function startChromium() {
  profileDir = fs.mkdtempSync(path.join(os.tmpdir(), "fernclaw-chromium-"));
  const args = [
    "--headless=new", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
    "--disable-extensions", "--disable-background-networking", "--disable-sync", "--mute-audio",
    // WebGL2 on the software rasteriser (no GPU here).
    "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
    // Frames keep coming in a page nobody looks at.
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
    "--autoplay-policy=no-user-gesture-required",
    `--window-size=${kWidth},${kHeight}`,
    `--user-data-dir=${profileDir}`, "--remote-debugging-port=0", "about:blank",
  ];
  const chromium = spawn(process.env.CHROMIUM || "chromium", args, { stdio: ["ignore", "ignore", "pipe"] });
  children.push(chromium);
  let log = "";
  chromium.stderr.on("data", (d) => { log += d; });
  chromium.on("exit", (code) => fail("Chromium stopped (exit " + code + "):\n" + log.slice(-2000)));
  const portFile = path.join(profileDir, "DevToolsActivePort");
  await waitFor("Chromium's DevTools port", 60, () => fs.existsSync(portFile) && fs.readFileSync(portFile, "utf8").includes("\n"));
  const port = Number(fs.readFileSync(portFile, "utf8").split("\n")[0]);
  devtoolsPort = port;
  const pages = await waitFor("Chromium's first page", 30, async () => {
    try {
      const list = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
      return list.find((t) => t.type === "page");
    } catch (e) { return null; }
  });
  return pages.webSocketDebuggerUrl;
}

// A DevTools session on the page.
class Page {
  constructor(url) { this.url = url; this.nextId = 1; this.pending = new Map(); this.console = []; this.exceptions = []; }
  open() {
    return new Promise((resolve, reject) => {
      this.ws = new WebSocket(this.url, { perMessageDeflate: false, maxPayload: 256 * 1024 * 1024 });
      this.ws.on("open", resolve);
      this.ws.on("error", reject);
      this.ws.on("message", (data) => this.onMessage(JSON.parse(String(data))));
    });
  }
  onMessage(msg) {
    if (msg.id && this.pending.has(msg.id)) {
      const { resolve, reject } = this.pending.get(msg.id);
      this.pending.delete(msg.id);
      if (msg.error) reject(new Error(msg.error.message)); else resolve(msg.result);
    } else if (msg.method === "Runtime.consoleAPICalled") {
      const text = msg.params.args.map((a) => a.value !== undefined ? String(a.value) : (a.description || "")).join(" ");
      this.console.push(text);
      if (process.env.FERNCLAW_WEB_VERBOSE) console.log("  page: " + text);
    } else if (msg.method === "Runtime.exceptionThrown") {
      const d = msg.params.exceptionDetails;
      this.exceptions.push((d.exception && d.exception.description) || d.text);
    }
  }
  send(method, params = {}) {
    const id = this.nextId++;
    this.ws.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }
  async eval(expression) {
    const r = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.text);
    return r.result.value;
  }
  async go(url) {
    this.console = [];
    this.exceptions = [];
    await this.send("Page.navigate", { url });
  }
  line(re) { return this.console.find((t) => re.test(t)); }
  async screenshot(file) {
    const r = await this.send("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(file, Buffer.from(r.data, "base64"));
  }
}

async function gameEnded(page, what, seconds) {
  await waitFor(what, seconds, async () => {
    if (page.exceptions.length) fail("the page threw: " + page.exceptions.join("; "));
    return page.line(/^fernclaw: exit \d+$/);
  });
  const exit = page.line(/^fernclaw: exit \d+$/);
  if (exit !== "fernclaw: exit 0") fail(what + " ended with '" + exit + "'; its console:\n" + page.console.join("\n"));
}

(async () => {
  for (const f of ["index.html", "fernclaw.js", "fernclaw.wasm", "fernclaw.data", "WinQuest0.replay"])
    if (!fs.existsSync(path.join(webDir, f))) fail(path.join(webDir, f) + " is missing (scripts/web builds it)");
  const port = await startServer();
  const page = new Page(await startChromium());
  await page.open();
  await page.send("Runtime.enable");
  await page.send("Page.enable");
  await page.send("Emulation.setDeviceMetricsOverride", { width: kWidth, height: kHeight, deviceScaleFactor: 1, mobile: false });
  const base = `http://127.0.0.1:${port}/`;

  // 0. A fresh save past the first quest's tutorial (as the replay was
  // recorded), set on a page of its own: the replay's page reads it back.
  await page.go(base + "?args=" + encodeURIComponent("prefs set TutorialLevel 1"));
  await gameEnded(page, "setting the tutorial's level", 120);

  // 1. The first quest's winning replay: its line says won.
  const t0 = Date.now();
  await page.go(base + "?fetch=WinQuest0.replay&args=" + encodeURIComponent("--replay /web/WinQuest0.replay --ads off"));
  await waitFor("the page to be isolated (threads)", 30, () => page.eval("window.crossOriginIsolated === true").catch(() => false));
  // Mid-quest, the frame rate at level 0 (the page counts the frames).
  await waitFor("the game to start", 120, () => page.eval("!!(window.Module && Module.loadSeconds)").catch(() => false));
  await page.eval("window.frameCount = 0; (function count() { window.frameCount++; requestAnimationFrame(count); })(); true");
  const f0 = Date.now();
  await waitFor("the quest's line", 600, async () => {
    if (page.exceptions.length) fail("the page threw: " + page.exceptions.join("; "));
    // The line and the exit may both have come in since the last look: the
    // line counts first, and only an exit without it fails.
    if (page.line(/^quest 0 /)) return true;
    if (page.line(/^fernclaw: exit /)) fail("the replay ended without the quest's line; its console:\n" + page.console.join("\n"));
    return false;
  });
  const frames = await page.eval("window.frameCount");
  const fps = frames / ((Date.now() - f0) / 1000);
  const questLine = page.line(/^quest 0 /);
  await page.screenshot(path.join(webDir, "test.png"));
  console.log("browser test: " + questLine);
  if (!/^quest 0 \S+ won /.test(questLine)) fail("the first quest was not won: " + questLine);
  await gameEnded(page, "the replay", 120);
  const replaySeconds = (Date.now() - t0) / 1000;
  const written = await page.eval("Module.savesWritten || 0");
  if (written < 1) fail("no save reached the browser's storage");

  // While this tab holds the saves, a second tab of the page does not start
  // and says why.
  const second = await (await fetch(`http://127.0.0.1:${devtoolsPort}/json/new?${base}`, { method: "PUT" })).json();
  const other = new Page(second.webSocketDebuggerUrl);
  await other.open();
  const refusal = await waitFor("the second tab's refusal", 60, () =>
    other.eval("document.getElementById('message').textContent").then((t) => /another tab/.test(t) && t).catch(() => false));
  const otherStarted = await other.eval("!!(window.Module && Module.loadSeconds)");
  other.ws.close();
  await fetch(`http://127.0.0.1:${devtoolsPort}/json/close/${second.id}`);
  if (otherStarted) fail("a second tab started the game beside the first");
  console.log("browser test: a second tab says: " + refusal);

  // 2. Reloaded: the saved progress is still there (quest 1 is next).
  await page.go(base + "?args=" + encodeURIComponent("prefs get QuestId"));
  await gameEnded(page, "reading the save after a reload", 120).catch(() => {});
  await waitFor("the saved quest number", 60, () => page.line(/^\d+$/) || page.line(/not there|no save|missing/i));
  const saved = page.line(/^\d+$/);
  console.log("browser test: after a reload the saved quest number reads " + saved);
  if (saved !== "1") fail("the save did not survive the reload: QuestId reads " + saved + "; console:\n" + page.console.join("\n"));

  let figures = "";
  if (wantFigures) {
    // 3. A fresh page to the menu: from the address to the menu's first frame.
    const m0 = Date.now();
    await page.go(base + "?fetch=ToMenu.ui&args=" + encodeURIComponent("--ui-script /web/ToMenu.ui"));
    await gameEnded(page, "the way to the menu", 300);
    const toMenu = (Date.now() - m0) / 1000;
    const load = await page.eval("Module.loadSeconds");
    figures = `load to the game's start ${load.toFixed(1)} s, to the menu ${toMenu.toFixed(1)} s; ` +
      `quest 0 at level 0, ${kWidth}x${kHeight}: ${fps.toFixed(1)} frames per second; replay page ${replaySeconds.toFixed(1)} s`;
    console.log("browser test: figures: " + figures + "; load average " + os.loadavg().map((l) => l.toFixed(2)).join(" "));
  }
  console.log("browser test: 1 passed, 0 failed");
  cleanup();
  process.exit(0);
})().catch((e) => fail(e.stack || String(e)));
