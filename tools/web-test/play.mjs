// make test-web: plays the web build in Debian's Chromium (headless, driven by puppeteer-core;
// nothing downloads a browser) as a phone would, with touches: the loading note, the first
// level, a touch solution to the win dialog, a reload that keeps the progress, an offline
// reload from the service worker, a damaged save set aside, a server that sends the module
// under another type or cannot send the content, and screenshots at 390x844 and 768x1024. Exit
// code 0 when every check holds. (perf.mjs measures its speed.)
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import {
  PHONE, TABLET, call, closeGuide, events, findPath, launch, newTab, root, sleep, solveWithTouches,
  startServer, tap, toPage, waitFirstFrame, waitPastLoading, openPage, web,
} from './page.mjs';

const shots = process.env.TARVEX_WEB_SHOTS || path.join(root, 'build/web-test');
mkdirSync(shots, { recursive: true });

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}
const { server, url: site } = await startServer();
// The test ad network fills no ads, so the win dialog is what the screenshots show.
const url = `${site}?ads=fill=0`;
const browser = await launch();
try {
  // A phone, first visit.
  {
    const opened = await openPage(browser, PHONE);
    const { context } = opened;
    let { page } = opened;
    let cdp = await page.createCDPSession();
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
    // Each press waits for the page to be open (or closed) and still, on a slow machine too.
    const before = (await events(page)).length;
    const pause = async (open) => {
      for (let i = 0; i < 100; i++) {
        if ((await events(page)).slice(before).includes(`{"event":"dialog","type":"Pause","open":${open}}`)) break;
        await sleep(100);
      }
      await sleep(1000);
    };
    await page.evaluate(() => history.back());
    await pause(true);
    await page.screenshot({ path: path.join(shots, 'phone-back.png') });
    await page.evaluate(() => history.back());
    await pause(false);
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
    // The game counts a commit saved only once IndexedDB holds it: at that moment what IndexedDB
    // holds is what the file system holds, byte for byte.
    const held = await page.evaluate(async () => {
      const saved = () => JSON.parse(UTF8ToString(Module._tarvex_web_saved()));
      for (let i = 0; i < 100; i++) {
        const s = saved();
        if (s.commit > 0 && s.saved === s.commit) break;
        await new Promise((r) => setTimeout(r, 100));
      }
      const s = saved();
      const files = {};
      for (const name of FS.readdir('/data').filter((n) => n !== '.' && n !== '..')) {
        files[`/data/${name}`] = Array.from(FS.readFile(`/data/${name}`)).join(',');
      }
      const db = await new Promise((resolve, reject) => {
        const open = indexedDB.open('/data');
        open.onsuccess = () => resolve(open.result);
        open.onerror = () => reject(open.error);
      });
      const stored = await new Promise((resolve) => {
        const out = {};
        const store = db.transaction('FILE_DATA').objectStore('FILE_DATA');
        store.openCursor().onsuccess = (e) => {
          const cursor = e.target.result;
          if (!cursor) { resolve(out); return; }
          if (cursor.value.contents) out[cursor.key] = Array.from(cursor.value.contents).join(',');
          cursor.continue();
        };
      });
      db.close();
      const names = Object.keys(files);
      return { ...s, names, same: names.length > 0 && names.every((n) => stored[n] === files[n]) &&
        Object.keys(stored).length === names.length };
    });
    check(held.saved === held.commit && held.commit > 0 && held.same,
      `commit ${held.saved} of ${held.commit} counted saved holds in IndexedDB what the files hold (${held.names.join(', ')})`);

    // Reload: the progress is kept.
    await page.reload({ waitUntil: 'domcontentloaded' });
    await waitFirstFrame(page);
    await waitPastLoading(page);
    await sleep(1500);
    const kept = await call(page, '_tarvex_web_prefs');
    check(kept && kept.unlocked_level_Star_0 && kept.unlocked_level_Star_0.raw === 1,
      'a reload keeps the unlocked level (read back from IndexedDB)');
    await page.screenshot({ path: path.join(shots, 'phone-home.png') });

    // A change not saved yet is saved as the page is left, and a tab closed straight after, with
    // no time for anything more, keeps it.
    const leaving = await page.evaluate(() => {
      const before = JSON.parse(UTF8ToString(Module._tarvex_web_saved())).commit;
      const key = allocateUTF8('web_test_unsaved');
      Module._tarvex_web_change_pref(key, 7);
      _free(key);
      window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false }));
      return { before, ...JSON.parse(UTF8ToString(Module._tarvex_web_saved())) };
    });
    await page.close();
    page = await newTab(context, PHONE);
    cdp = await page.createCDPSession();
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await waitFirstFrame(page);
    await waitPastLoading(page);
    const reopened = await call(page, '_tarvex_web_prefs');
    const unsaved = reopened && reopened.web_test_unsaved;
    check(leaving.commit === leaving.before + 1 && unsaved && unsaved.raw === 7,
      `leaving the page saves what was not saved yet (commit ${leaving.before} then ${leaving.commit}), ` +
      `and a tab closed at once keeps it (${JSON.stringify(unsaved)})`);
    await sleep(1500);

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

  // A server that sends the module under another type still starts the game (it is compiled
  // from its bytes); one that cannot send the content gets a note, never a blank canvas.
  for (const odd of ['module', 'content']) {
    const { context, page } = await openPage(browser, PHONE);
    const wasm = odd === 'module' ? readFileSync(path.join(web, 'tarvex.wasm')) : null;
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      if (wasm && request.url().endsWith('/tarvex.wasm')) {
        request.respond({ status: 200, contentType: 'application/octet-stream', body: wasm });
      } else if (!wasm && request.url().endsWith('/tarvex.data')) {
        request.respond({ status: 404, contentType: 'text/plain', body: 'not here' });
      } else {
        request.continue();
      }
    });
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    if (wasm) {
      const first = await waitFirstFrame(page);
      check(first.at && !first.note, 'a module sent as application/octet-stream still starts the game');
    } else {
      const shown = () => /could not be loaded/.test(document.getElementById('text').textContent) &&
        !document.getElementById('note').classList.contains('gone');
      const note = await page.waitForFunction(shown, { timeout: 30000 })
        .then(() => page.evaluate(() => document.getElementById('text').textContent), () => '');
      check(note.length > 0, `content that cannot be fetched leaves a note ("${note}")`);
    }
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
} finally {
  await browser.close();
  server.kill();
}
console.log(`screenshots in ${shots}`);
console.log(`${failures === 0 ? 'web test: all checks passed' : `web test: ${failures} checks failed`}`);
process.exit(failures === 0 ? 0 : 1);
