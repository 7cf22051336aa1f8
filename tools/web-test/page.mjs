// What the browser tests share: the local server, a page in phone or tablet emulation, the
// game's probes, and touches where a player would put a finger.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
// The site to serve: build/web, or another build's (TARVEX_WEB_DIR) to compare with.
export const web = process.env.TARVEX_WEB_DIR || path.join(root, 'build/web');

export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const TABLET = { width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
export const AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
  'Chrome/120.0 Mobile Safari/537.36';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function freePort() {
  return new Promise((resolve) => {
    const s = createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// The plain static server that `make serve-web` runs: no special headers.
export async function startServer() {
  const port = await freePort();
  const server = spawn('/usr/bin/python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1'],
    { cwd: web, stdio: 'ignore' });
  for (let i = 0; i < 50; i++) {
    try {
      const r = await fetch(`http://127.0.0.1:${port}/index.html`);
      if (r.ok) break;
    } catch { /* not up yet */ }
    await sleep(100);
  }
  return { server, url: `http://127.0.0.1:${port}/` };
}

// A tab of `context` as `device`; its errors are printed.
export async function newTab(context, device) {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') console.log(`  console: ${m.text()}`); });
  await page.emulate({ viewport: device, userAgent: AGENT });
  return page;
}

// A tab in a browser profile of its own: a first visit.
export async function openPage(browser, device) {
  const context = await browser.createBrowserContext();
  return { context, page: await newTab(context, device) };
}

// Past the loading screen: a scene other than the loading one has loaded.
export async function waitPastLoading(page) {
  for (let i = 0; i < 200; i++) {
    if (/"event":"scene","index":[1-9]/.test(await events(page))) return true;
    await sleep(100);
  }
  return false;
}

export async function waitFirstFrame(page, timeout = 60000) {
  await page.waitForFunction(() => window.tarvexFirstFrameAt || document.getElementById('note')
    .textContent.match(/cannot|stopped|could not/), { timeout });
  return page.evaluate(() => ({
    at: window.tarvexFirstFrameAt || null,
    note: document.getElementById('note').classList.contains('gone') ? '' :
      document.getElementById('text').textContent,
  }));
}

export const call = (page, fn, ...args) => page.evaluate((f, a) => {
  const out = Module[f](...a);
  return typeof out === 'number' && f !== '_tarvex_web_back' ? JSON.parse(UTF8ToString(out)) : out;
}, fn, args);

export const events = (page) => page.evaluate(() => {
  try { return FS.readFile('/tmp/events.jsonl', { encoding: 'utf8' }); } catch { return ''; }
});

// Canvas units (from the lower-left corner) to CSS pixels of the page.
export async function toPage(page, point) {
  const screen = await call(page, '_tarvex_web_screen');
  const [cw, ch] = screen.canvas;
  const { w, h } = await page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
  return { x: point[0] / cw * w, y: (1 - point[1] / ch) * h };
}

export async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

export async function tap(cdp, p) {
  await touch(cdp, 'touchStart', [p]);
  await sleep(60);
  await touch(cdp, 'touchEnd', []);
}

// A finger dragged in small steps, as across a phone screen.
export async function drag(cdp, from, to, steps = 8) {
  await touch(cdp, 'touchStart', [from]);
  for (let i = 1; i <= steps; i++) {
    await sleep(16);
    await touch(cdp, 'touchMove', [{ x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps }]);
  }
  await sleep(16);
  await touch(cdp, 'touchEnd', []);
}

// The touchable element that shows `label`, as scripted play's tapText finds it.
export async function findText(page, label) {
  const screen = await call(page, '_tarvex_web_screen');
  const found = [];
  const walk = (n) => {
    if (n.active !== false && n.interactable !== false && n.text === label && n.rect) found.push(n);
    for (const c of n.children || []) walk(c);
  };
  for (const n of screen.nodes) walk(n);
  return found.length ? found[found.length - 1] : null;
}

// The element whose name path holds `inside` and ends with `tail`.
export async function findPath(page, inside, tail) {
  const screen = await call(page, '_tarvex_web_screen');
  let found = null;
  const walk = (n) => {
    if (n.active !== false && n.path && n.path.includes(inside) && n.path.endsWith(tail) && n.rect) found = n;
    for (const c of n.children || []) walk(c);
  };
  for (const n of screen.nodes) walk(n);
  return found;
}

export async function tapText(page, cdp, label, timeout = 10000) {
  const until = Date.now() + timeout;
  for (;;) {
    const node = await findText(page, label);
    if (node) {
      const [x, y, w, h] = node.rect;
      await tap(cdp, await toPage(page, [x + w / 2, y + h / 2]));
      return true;
    }
    if (Date.now() > until) return false;
    await sleep(200);
  }
}

// Closes the how-to-play page with a tap on its OK; a tap that lands while the page is still
// sliding in is tried again.
export async function closeGuide(page, cdp) {
  const closed = '{"event":"dialog","type":"Guide","open":false}';
  for (let attempt = 0; attempt < 4; attempt++) {
    if (!(await tapText(page, cdp, 'OK'))) return false;
    for (let i = 0; i < 15; i++) {
      if ((await events(page)).includes(closed)) return true;
      await sleep(100);
    }
  }
  return false;
}

// Plays the open level's recorded solution with touches; true once the win dialog is open.
export async function solveWithTouches(page, cdp) {
  for (let index = 0, waited = 0; ; ) {
    const move = await call(page, '_tarvex_web_solution_move', index);
    if (move.done) break;
    if (move.board === false) {
      if ((waited += 100) > 10000) return false;
      await sleep(100);
      continue;
    }
    if (move.ball) await sleep(700);
    else if (move.tap) await tap(cdp, await toPage(page, move.tap));
    else await drag(cdp, await toPage(page, move.slide), await toPage(page, move.to));
    index++;
    await sleep(450);
  }
  for (let i = 0; i < 100; i++) {
    if ((await events(page)).includes('{"event":"dialog","type":"Win","open":true}')) return true;
    await sleep(100);
  }
  return false;
}

// Debian's Chromium, headless, WebGL drawn by SwiftShader; sound waits for a touch as on a phone.
export function launch() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'],
  });
}
