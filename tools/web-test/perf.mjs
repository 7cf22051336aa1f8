// make perf-web: how fast the web build is on a slow phone. Headless Chromium as a 390x844 phone
// at device scale 3, the CPU slowed four times (Emulation.setCPUThrottlingRate 4): the first
// frame after navigation on a warm cache (the service worker and HTTP cache filled by a first
// visit), and the frame intervals while the first level is played with touches. Several rounds,
// each in a fresh browser profile; prints each round and the medians, and writes them to
// build/web-test/perf.json.
//   node tools/web-test/perf.mjs [--rounds N] [--throttle RATE] [--trace FILE] [--profile FILE]
//                                [--load-profile FILE]
// --throttle sets the slowing (4 unless given; 1 for none).
// --trace records a DevTools trace of the last round's load and play (chrome://tracing or the
// DevTools performance panel open it); --profile records a CPU profile of its play, and
// --load-profile one of its load, from the reload to the first frame.
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import {
  PHONE, closeGuide, launch, openPage, root, sleep, solveWithTouches, startServer, waitFirstFrame,
  waitPastLoading,
} from './page.mjs';

const { values: options } = parseArgs({
  options: {
    rounds: { type: 'string', default: '3' }, throttle: { type: 'string', default: '4' },
    trace: { type: 'string' }, profile: { type: 'string' },
    'load-profile': { type: 'string' },
  },
});
const rounds = Math.max(1, Number(options.rounds) || 1);
const throttle = Math.max(1, Number(options.throttle) || 1);
const out = process.env.TARVEX_WEB_SHOTS || path.join(root, 'build/web-test');
mkdirSync(out, { recursive: true });

// Frame intervals seen by the page (animation frames, in ms) while `during` runs, and how long
// the page's own animation-frame work took in each (the game's frame on the main thread; the
// rest of an interval is the browser compositing and drawing it).
async function frameTimes(page, during) {
  await page.evaluate(() => {
    window.tarvexScript = [];
    if (!window.tarvexTimedFrames) {
      window.tarvexTimedFrames = true;
      const request = window.tarvexRequestFrame = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (callback) => request((now) => {
        const begin = performance.now();
        try { callback(now); } finally { if (window.tarvexScript) window.tarvexScript.push(performance.now() - begin); }
      });
    }
    window.tarvexFrames = [];
    let last = performance.now();
    const tick = (now) => {
      if (!window.tarvexFrames) return;
      window.tarvexFrames.push(now - last);
      last = now;
      window.tarvexRequestFrame(tick);
    };
    window.tarvexRequestFrame(tick);
  });
  const done = await during();
  const { frames, script } = await page.evaluate(() => {
    const out = { frames: window.tarvexFrames, script: window.tarvexScript };
    window.tarvexFrames = window.tarvexScript = null;
    return out;
  });
  frames.shift();
  const sorted = (list) => [...list].sort((a, b) => a - b);
  const at = (list, q) => list[Math.min(list.length - 1, Math.floor(list.length * q))];
  const f = sorted(frames), g = sorted(script);
  return {
    won: done, count: f.length, p50: at(f, 0.5), p95: at(f, 0.95), max: f[f.length - 1],
    over33: f.filter((x) => x > 33).length,
    scriptP50: at(g, 0.5), scriptP95: at(g, 0.95), scriptMax: g[g.length - 1],
  };
}

// CPU time (ms) the browser's GPU process has used: where SwiftShader draws the WebGL canvas
// and composites the page. CPU throttling slows only the page's own process, so this is the
// part of a frame that a loaded machine stretches and a phone's GPU would do.
function gpuProcessMs(browser) {
  // A process's state fields after its name; [1] is its parent, [11] and [12] its user and
  // system time in 10 ms ticks.
  const stat = (pid) => {
    const text = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return text.slice(text.lastIndexOf(')') + 2).split(' ');
  };
  const browserPid = String(browser.process().pid);
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=gpu-process')) continue;
      const fields = stat(pid);
      // Started by this browser, or by its zygote.
      if (fields[1] !== browserPid && stat(fields[1])[1] !== browserPid) continue;
      return (Number(fields[11]) + Number(fields[12])) * 10;
    } catch { /* gone meanwhile */ }
  }
  return null;
}

async function startProfile(cdp) {
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await cdp.send('Profiler.start');
}

async function stopProfile(cdp, file) {
  const { profile } = await cdp.send('Profiler.stop');
  writeFileSync(file, JSON.stringify(profile));
}

async function round(browser, url, last) {
  const { context, page } = await openPage(browser, PHONE);
  const cdp = await page.createCDPSession();
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await waitFirstFrame(page);
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, { timeout: 20000 })
    .catch(() => {});
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  const tracing = last && options.trace;
  if (tracing) {
    await page.tracing.start({
      path: options.trace, screenshots: false,
      categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8.execute', 'blink',
        'gpu', 'cc', 'viz', 'disabled-by-default-v8.cpu_profiler', 'toplevel'],
    });
  }
  const profilingLoad = last && options['load-profile'];
  if (profilingLoad) await startProfile(cdp);
  await page.reload({ waitUntil: 'domcontentloaded' });
  const warm = await waitFirstFrame(page, 120000);
  if (profilingLoad) await stopProfile(cdp, profilingLoad);
  const steps = await page.evaluate(() => window.tarvexTimes || {});
  await waitPastLoading(page);
  await sleep(1000);
  await closeGuide(page, cdp);
  await sleep(1000);
  const profiling = last && options.profile;
  if (profiling) await startProfile(cdp);
  const gpuBefore = gpuProcessMs(browser);
  const frames = await frameTimes(page, () => solveWithTouches(page, cdp));
  const gpuAfter = gpuProcessMs(browser);
  frames.gpuMsPerFrame = gpuBefore == null || gpuAfter == null ? null : (gpuAfter - gpuBefore) / frames.count;
  if (profiling) await stopProfile(cdp, profiling);
  if (tracing) await page.tracing.stop();
  await context.close();
  return { firstFrameMs: warm.at && Math.round(warm.at), note: warm.note, steps, ...frames };
}

// The steps of the start as the page marked them (src/app/web/shell/index.html), in the order
// they ended: the content downloaded, the game's script run, its module compiled and
// instantiated, the content unpacked, the runtime started (saves read back), main returned.
const STEPS = ['data', 'script', 'module', 'content', 'runtime', 'main'];
const startSteps = (steps) => STEPS.filter((s) => s in steps).sort((a, b) => steps[a] - steps[b])
  .map((s) => `${s} at ${steps[s]} ms`).join(', ');

const median = (list) => { const s = [...list].sort((a, b) => a - b); return s[Math.floor((s.length - 1) / 2)]; };
const ms = (v) => (v == null ? '-' : `${v.toFixed(1)} ms`);

const { server, url: site } = await startServer();
const url = `${site}?ads=fill=0`;
const browser = await launch();
const results = [];
try {
  for (let i = 0; i < rounds; i++) {
    const r = await round(browser, url, i === rounds - 1);
    results.push(r);
    console.log(`round ${i + 1}: first frame ${ms(r.firstFrameMs)}${r.note ? ` (note: ${r.note})` : ''} ` +
      `(${startSteps(r.steps)}); ` +
      `${r.count} frames while playing${r.won ? '' : ' (the level was not won)'}: median ${ms(r.p50)}, ` +
      `95th percentile ${ms(r.p95)}, longest ${ms(r.max)}, ${r.over33} over 33 ms; the game's part of a frame: ` +
      `median ${ms(r.scriptP50)}, 95th percentile ${ms(r.scriptP95)}, longest ${ms(r.scriptMax)}; ` +
      `GPU process CPU time ${ms(r.gpuMsPerFrame)} a frame`);
  }
} finally {
  await browser.close();
  server.kill();
}
const summary = {
  rounds,
  throttle,
  firstFrameMs: median(results.map((r) => r.firstFrameMs)),
  stepsMs: Object.fromEntries(STEPS.filter((s) => results.every((r) => s in r.steps))
    .map((s) => [s, median(results.map((r) => r.steps[s]))])),
  frameP50Ms: median(results.map((r) => r.p50)),
  frameP95Ms: median(results.map((r) => r.p95)),
  frameMaxMs: median(results.map((r) => r.max)),
  framesOver33: median(results.map((r) => r.over33)),
  scriptP50Ms: median(results.map((r) => r.scriptP50)),
  scriptP95Ms: median(results.map((r) => r.scriptP95)),
  scriptMaxMs: median(results.map((r) => r.scriptMax)),
  gpuMsPerFrame: median(results.map((r) => r.gpuMsPerFrame)),
  results,
};
writeFileSync(path.join(out, 'perf.json'), JSON.stringify(summary, null, 1) + '\n');
console.log(`medians of ${rounds} rounds, ${throttle}x CPU throttling: first frame ${ms(summary.firstFrameMs)} ` +
  `(${startSteps(summary.stepsMs)}); frames ` +
  `median ${ms(summary.frameP50Ms)}, 95th percentile ${ms(summary.frameP95Ms)}, longest ${ms(summary.frameMaxMs)}, ` +
  `${summary.framesOver33} over 33 ms; the game's part median ${ms(summary.scriptP50Ms)}, 95th percentile ` +
  `${ms(summary.scriptP95Ms)}, longest ${ms(summary.scriptMaxMs)}; GPU process CPU time ` +
  `${ms(summary.gpuMsPerFrame)} a frame`);
process.exit(results.every((r) => r.firstFrameMs && r.won) ? 0 : 1);
