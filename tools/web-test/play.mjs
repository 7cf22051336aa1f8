// make test-web: plays the web build in Debian's Chromium (headless, driven by puppeteer-core;
// nothing downloads a browser) as a phone would, with touches: the loading note, the first
// level, a touch solution to the win dialog, a reload that keeps the progress, an offline
// reload from the service worker, a damaged save set aside, and screenshots at 390x844 and
// 768x1024. Then, with 4x CPU throttling, how fast the first frame comes and how long frames
// take while a level is played. Exit code 0 when every check holds.
import { spawn } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const web = path.join(root, 'build/web');
const shots = process.env.TARVEX_WEB_SHOTS || path.join(root, 'build/web-test');
mkdirSync(shots, { recursive: true });

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const TABLET = { width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
  'Chrome/120.0 Mobile Safari/537.36';

let failures = 0;
const results = {};
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function freePort() {
  return new Promise((resolve) => {
    const s = createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// The plain static server that `make serve-web` runs: no special headers.
async function startServer() {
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

async function openPage(browser, device) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') console.log(`  console: ${m.text()}`); });
  await page.emulate({ viewport: device, userAgent: AGENT });
  return { context, page };
}

// Past the loading screen: a scene other than the loading one has loaded.
async function waitPastLoading(page) {
  for (let i = 0; i < 200; i++) {
    if (/"event":"scene","index":[1-9]/.test(await events(page))) return true;
    await sleep(100);
  }
  return false;
}

async function waitFirstFrame(page, timeout = 60000) {
  await page.waitForFunction(() => window.tarvexFirstFrameAt || document.getElementById('note')
    .textContent.match(/cannot|stopped/), { timeout });
  return page.evaluate(() => ({
    at: window.tarvexFirstFrameAt || null,
    note: document.getElementById('note').classList.contains('gone') ? '' :
      document.getElementById('text').textContent,
  }));
}

const call = (page, fn, ...args) => page.evaluate((f, a) => {
  const out = Module[f](...a);
  return typeof out === 'number' && f !== '_tarvex_web_back' ? JSON.parse(UTF8ToString(out)) : out;
}, fn, args);

const events = (page) => page.evaluate(() => {
  try { return FS.readFile('/tmp/events.jsonl', { encoding: 'utf8' }); } catch { return ''; }
});

// Canvas units (from the lower-left corner) to CSS pixels of the page.
async function toPage(page, point) {
  const screen = await call(page, '_tarvex_web_screen');
  const [cw, ch] = screen.canvas;
  const { w, h } = await page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
  return { x: point[0] / cw * w, y: (1 - point[1] / ch) * h };
}

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function tap(cdp, p) {
  await touch(cdp, 'touchStart', [p]);
  await sleep(60);
  await touch(cdp, 'touchEnd', []);
}

// A finger dragged in small steps, as across a phone screen.
async function drag(cdp, from, to, steps = 8) {
  await touch(cdp, 'touchStart', [from]);
  for (let i = 1; i <= steps; i++) {
    await sleep(16);
    await touch(cdp, 'touchMove', [{ x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps }]);
  }
  await sleep(16);
  await touch(cdp, 'touchEnd', []);
}

// The touchable element that shows `label`, as scripted play's tapText finds it.
async function findText(page, label) {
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
async function findPath(page, inside, tail) {
  const screen = await call(page, '_tarvex_web_screen');
  let found = null;
  const walk = (n) => {
    if (n.active !== false && n.path && n.path.includes(inside) && n.path.endsWith(tail) && n.rect) found = n;
    for (const c of n.children || []) walk(c);
  };
  for (const n of screen.nodes) walk(n);
  return found;
}

async function tapText(page, cdp, label, timeout = 10000) {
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
async function closeGuide(page, cdp) {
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
async function solveWithTouches(page, cdp) {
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

// Frame intervals seen by the page while `during` runs (animation frames, in ms).
async function frameTimes(page, during) {
  await page.evaluate(() => {
    window.tarvexFrames = [];
    let last = performance.now();
    const tick = (now) => { if (!window.tarvexFrames) return; window.tarvexFrames.push(now - last); last = now; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  await during();
  const frames = await page.evaluate(() => { const f = window.tarvexFrames; window.tarvexFrames = null; return f; });
  frames.shift();
  frames.sort((a, b) => a - b);
  return { count: frames.length, max: frames[frames.length - 1], p95: frames[Math.floor(frames.length * 0.95)] };
}

const { server, url: site } = await startServer();
// The test ad network fills no ads, so the win dialog is what the screenshots show.
const url = `${site}?ads=fill=0`;
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'],
});
try {
  // A phone, first visit.
  {
    const { context, page } = await openPage(browser, PHONE);
    const cdp = await page.createCDPSession();
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    const loading = await page.evaluate(() => document.getElementById('text').textContent);
    check(/Loading/.test(loading), `the loading note shows first ("${loading}")`);
    const first = await waitFirstFrame(page);
    check(first.at && !first.note, `the first frame is on screen (${first.at && first.at.toFixed(0)} ms after navigation)`);
    await page.screenshot({ path: path.join(shots, 'phone-loading.png') });
    await waitPastLoading(page);
    const crossOrigin = await page.evaluate(() => self.crossOriginIsolated);
    check(!crossOrigin, 'the page runs without cross-origin isolation (no SharedArrayBuffer needed)');
    await sleep(1500);
    await page.screenshot({ path: path.join(shots, 'phone-board.png') });
    // Headless Chromium lets audio start untouched; a phone holds it suspended until the first
    // touch, as here.
    const silent = await page.evaluate(async () => {
      const audio = Module.SDL2 && Module.SDL2.audioContext;
      if (audio) await audio.suspend();
      return audio && audio.state;
    });
    check(await closeGuide(page, cdp), 'the first level opens with its how-to-play page; a tap closes it');
    await sleep(600);
    const sound = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    check(silent !== 'running' && sound === 'running', `sound starts at the first touch (audio ${silent}, then ${sound})`);
    // The browser's back button is the phone's back key: on the board it opens the pause page,
    // and again closes it.
    const before = (await events(page)).length;
    await page.evaluate(() => history.back());
    await sleep(1000);
    await page.screenshot({ path: path.join(shots, 'phone-back.png') });
    await page.evaluate(() => history.back());
    await sleep(1000);
    const after = (await events(page)).slice(before);
    check(after.includes('{"event":"dialog","type":"Pause","open":true}') &&
      after.includes('{"event":"dialog","type":"Pause","open":false}'),
      `the back button opens and closes the pause page (${after.trim().split('\n').join(' ')})`);
    const won = await solveWithTouches(page, cdp);
    check(won, 'the recorded solution played with touch drags wins the first level');
    await sleep(1500);
    await page.screenshot({ path: path.join(shots, 'phone-win.png') });
    const saved = await call(page, '_tarvex_web_prefs');
    check(saved && saved.unlocked_level_Star_0 && saved.unlocked_level_Star_0.raw === 1,
      'the win is in the store (unlocked_level_Star_0 = 1)');
    // The save reaches IndexedDB: wait for the copy that followed the last commit.
    await page.waitForFunction(() => Module.tarvexSync && !Module.tarvexSync.running, { timeout: 10000 });

    // Reload: the progress is kept.
    await page.reload({ waitUntil: 'domcontentloaded' });
    await waitFirstFrame(page);
    await waitPastLoading(page);
    await sleep(1500);
    const kept = await call(page, '_tarvex_web_prefs');
    check(kept && kept.unlocked_level_Star_0 && kept.unlocked_level_Star_0.raw === 1,
      'a reload keeps the unlocked level (read back from IndexedDB)');
    await page.screenshot({ path: path.join(shots, 'phone-home.png') });

    // Back on the home screen asks to quit; quitting ends the run with a note, not a blank page.
    await page.evaluate(() => history.back());
    await sleep(1000);
    const quit = await findPath(page, 'QuitGameDialog', '/ButtonYes');
    if (quit) {
      const [x, y, w, h] = quit.rect;
      await tap(cdp, await toPage(page, [x + w / 2, y + h / 2]));
    }
    await sleep(1500);
    const closed = await page.evaluate(() => document.getElementById('note').classList.contains('gone') ? '' :
      document.getElementById('text').textContent);
    check(!!quit && /closed/.test(closed), `Back on the home screen and QUIT end the run with a note ("${closed}")`);
    await page.screenshot({ path: path.join(shots, 'phone-quit.png') });

    // Offline: the service worker serves the whole page.
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, { timeout: 20000 })
      .catch(() => {});
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'domcontentloaded' });
    const offline = await waitFirstFrame(page).catch(() => ({}));
    check(offline.at && !offline.note, 'an offline reload starts the game from the service worker');
    await page.setOfflineMode(false);

    // A damaged store in IndexedDB (the file and its write-ahead log) is set aside as on the
    // desktop, and the game starts fresh.
    await page.evaluate(() => new Promise((resolve) => {
      FS.writeFile('/data/prefs.db', 'this is not a database, it was damaged'.repeat(100));
      for (const side of ['/data/prefs.db-wal', '/data/prefs.db-shm']) {
        try { FS.unlink(side); } catch { /* not there */ }
      }
      FS.syncfs(false, resolve);
    }));
    await page.reload({ waitUntil: 'domcontentloaded' });
    const damaged = await waitFirstFrame(page);
    const aside = await page.evaluate(() => FS.readdir('/data').filter((n) => n.startsWith('prefs.db.corrupt-')));
    check(damaged.at && !damaged.note && aside.length === 1, `a damaged store is set aside (${aside.join(', ')}) and the game starts`);
    await context.close();
  }

  // A store that cannot be kept (IndexedDB refused): the game plays with its note.
  {
    const { context, page } = await openPage(browser, PHONE);
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { get() { throw new Error('private mode'); } });
    });
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    const first = await waitFirstFrame(page);
    const problem = await page.evaluate(() => Module.tarvexStorageProblem || '');
    check(first.at && problem.length > 0, `without IndexedDB the game still starts (${problem})`);
    await waitPastLoading(page);
    let told = false;
    for (let i = 0; i < 100 && !told; i++, await sleep(100)) {
      told = (await events(page)).includes('"text":"Progress cannot be saved"');
    }
    check(told, 'and it tells the player "Progress cannot be saved"');
    await page.screenshot({ path: path.join(shots, 'phone-no-storage.png') });
    await context.close();
  }

  // A tablet.
  {
    const { context, page } = await openPage(browser, TABLET);
    const cdp = await page.createCDPSession();
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await waitFirstFrame(page);
    await waitPastLoading(page);
    await sleep(1500);
    await page.screenshot({ path: path.join(shots, 'tablet-board.png') });
    await closeGuide(page, cdp);
    await sleep(600);
    check(await solveWithTouches(page, cdp), 'the first level is won with touches on a tablet too');
    await sleep(1500);
    await page.screenshot({ path: path.join(shots, 'tablet-win.png') });
    await page.reload({ waitUntil: 'domcontentloaded' });
    await waitFirstFrame(page);
    await waitPastLoading(page);
    await sleep(1500);
    await page.screenshot({ path: path.join(shots, 'tablet-home.png') });
    await context.close();
  }

  // Speed with the CPU slowed four times: first frame on a warm cache, frames while playing.
  {
    const { context, page } = await openPage(browser, PHONE);
    const cdp = await page.createCDPSession();
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await waitFirstFrame(page);
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, { timeout: 20000 })
      .catch(() => {});
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await page.reload({ waitUntil: 'domcontentloaded' });
    const warm = await waitFirstFrame(page, 120000);
    results.firstFrameWarmThrottledMs = Math.round(warm.at);
    await waitPastLoading(page);
    await sleep(1000);
    await closeGuide(page, cdp);
    await sleep(1000);
    const frames = await frameTimes(page, () => solveWithTouches(page, cdp));
    results.framesWhilePlaying = frames;
    console.log(`info first frame on a warm cache, 4x CPU throttling: ${results.firstFrameWarmThrottledMs} ms`);
    console.log(`info frames while playing, 4x CPU throttling: ${frames.count} frames, 95th percentile ${frames.p95.toFixed(1)} ms, longest ${frames.max.toFixed(1)} ms`);
    await context.close();
  }
} finally {
  await browser.close();
  server.kill();
}
writeFileSync(path.join(shots, 'results.json'), JSON.stringify(results, null, 1) + '\n');
console.log(`screenshots in ${shots}`);
console.log(`${failures === 0 ? 'web test: all checks passed' : `web test: ${failures} checks failed`}`);
process.exit(failures === 0 ? 0 : 1);
