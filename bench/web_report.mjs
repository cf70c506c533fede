// The web build beside the desktop's, in one sitting: printed, never asserted.
//   - the survival crowd benchmark at 50 and 200 fighting, wasm under node over native;
//   - the page's download, raw and gzip'd;
//   - page start to the first privacy frame in headless chromium (median of 5);
//   - the wasm heap's peak over a bot match in the page.
// Run by scripts/web-bench, which builds both first.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import {
  launchBrowser, openGame, PAGE_DIR, pixelCounts, startServer, tapToPlay,
} from '../tests/web/fixture.mjs';

const ROOT = resolve(fileURLToPath(new URL('..', import.meta.url)));
const CROWD_SECONDS = process.env.CROWD_SECONDS || '20';
const MATCH_SECONDS = Number(process.env.MATCH_SECONDS || 120);

function goal(what, value, most, unit) {
  console.log(`goal  ${what.padEnd(44)} ${value.toFixed(2).padStart(8)} ${unit}  (at most ${most})  ` +
              (value <= most ? 'met' : 'MISSED'));
}

function crowd(k) {
  const args = ['--k', String(k), '--mode', 'fighting', '--seconds', CROWD_SECONDS];
  const run = (command, list) => {
    const out = execFileSync(command, list, { cwd: ROOT, stdio: ['ignore', 'pipe', 'ignore'],
                                              env: { ...process.env, NODE_PATH: '/usr/share/nodejs' } });
    return JSON.parse(out.toString().trim().split('\n').at(-1));
  };
  const native = run(join(ROOT, 'build/release/bench/bench_survival_crowd'), args);
  const wasm = run(process.execPath, ['--no-experimental-fetch',
                                      join(ROOT, 'build/web/bench/bench_survival_crowd.js'), ...args]);
  return { k, native: native.mean_ms, wasm: wasm.mean_ms, live: [native.mean_live, wasm.mean_live] };
}

function download() {
  const rows = [];
  for (const file of ['inkfire.wasm', 'inkfire.js', 'inkfire.data', 'index.html', 'page.js', 'page.css']) {
    const bytes = readFileSync(join(PAGE_DIR, file));
    rows.push({ file, raw: statSync(join(PAGE_DIR, file)).size, gzip: gzipSync(bytes, { level: 9 }).length });
  }
  return rows;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// From the page's request to "Tap to play", and from the tap to a drawn privacy screen.
async function firstFrame(browser, url) {
  const game = await openGame(browser, url, {
    contextOptions: { viewport: { width: 1280, height: 720 } }, args: ['--trace', '/dev/stdout'],
  });
  try {
    const start = Math.round(await game.page.evaluate(() => performance.timeOrigin));
    await tapToPlay(game);
    const tapped = Date.now();
    for (;;) {
      const heading = await pixelCounts(game.page, { x: 0.25, y: 0.08, w: 0.5, h: 0.14 });
      if (heading.orange > heading.total * 0.05) {
        break;
      }
    }
    const drawn = Date.now();
    return { ready: tapped - start, frame: drawn - tapped, total: drawn - start };
  } finally {
    await game.context.close();
  }
}

// The autopilot plays survival location 0 in the page; the heap is read as the match goes.
async function matchHeap(browser, url) {
  const game = await openGame(browser, url, {
    contextOptions: { viewport: { width: 960, height: 540 } },
    args: ['--trace', '/dev/stdout', '--survival', '0', '--bot', '--seconds', String(MATCH_SECONDS),
           '--seed', '7'],
  });
  try {
    await tapToPlay(game);
    let peak = 0;
    const started = Date.now();
    for (;;) {
      peak = Math.max(peak, await game.page.evaluate(() => Module.HEAP8.length));
      if (game.log.some((l) => l.includes('"end":true'))) {
        break;
      }
      if (Date.now() - started > (MATCH_SECONDS * 4 + 120) * 1000) {
        throw new Error('the match did not end');
      }
      await game.page.waitForTimeout(1000);
    }
    const end = JSON.parse(game.log.find((l) => l.includes('"end":true')));
    return { peakMb: peak / (1 << 20), end, wallSeconds: (Date.now() - started) / 1000 };
  } finally {
    await game.context.close();
  }
}

// A replay the desktop build records (the autopilot's survival match), played back by the
// desktop and by the browser, headless: the first second whose state hash differs, and the
// end of each.
async function replayInBoth(browser, url) {
  const data = mkdtempSync(join(tmpdir(), 'inkfire-replay-'));
  try {
    const game = join(ROOT, 'build/release/app/inkfire');
    execFileSync(game, ['--headless', '--survival', '2', '--bot', '--seconds', '60', '--seed', '7',
                        '--data-dir', data], { stdio: 'ignore' });
    const replay = readdirSync(join(data, 'replays')).find((f) => f.startsWith('run-'));
    const bytes = readFileSync(join(data, 'replays', replay));
    execFileSync(game, ['--headless', '--replay', join(data, 'replays', replay), '--data-dir', '',
                        '--trace', join(data, 'native.jsonl')], { stdio: 'ignore' });
    const native = readFileSync(join(data, 'native.jsonl'), 'utf8').trim().split('\n').map((l) => JSON.parse(l));
    const page = await openGame(browser, url, {
      args: ['--headless', '--replay', '/tmp/desktop.replay', '--data-dir', '', '--trace', '/dev/stdout'],
    });
    await page.page.waitForSelector('#play:not([hidden])', { timeout: 90_000 });
    await page.page.evaluate((b) => Module.FS.writeFile('/tmp/desktop.replay', new Uint8Array(b)), [...bytes]);
    await tapToPlay(page);
    const started = Date.now();
    while (!page.log.some((l) => l.includes('"end":true')) && Date.now() - started < 180_000) {
      await page.page.waitForTimeout(500);
    }
    await page.context.close();
    const wasm = page.log.filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
    const differs = native.findIndex((line, i) => !wasm[i] || wasm[i].state !== line.state);
    const fields = (l) => JSON.stringify({ ...l, state: undefined, frame: undefined });
    return { native, wasm, firstDifferent: differs < 0 ? null : native[differs].time,
             sameEnd: !!wasm.length && fields(native.at(-1)) === fields(wasm.at(-1)) };
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

console.log(`crowd benchmark, ${CROWD_SECONDS} s each, fighting:`);
console.log('    K   native ms   wasm ms   wasm/native   live (native/wasm)');
const ratios = {};
for (const k of [50, 200]) {
  const r = crowd(k);
  ratios[k] = r.wasm / r.native;
  console.log(`${String(k).padStart(5)}   ${r.native.toFixed(2).padStart(9)}   ${r.wasm.toFixed(2).padStart(7)}` +
              `   ${ratios[k].toFixed(2).padStart(11)}   ${r.live.map((v) => v.toFixed(0)).join('/')}`);
}

console.log('\ndownload:');
const rows = download();
let raw = 0;
let gzip = 0;
for (const row of rows) {
  raw += row.raw;
  gzip += row.gzip;
  console.log(`  ${row.file.padEnd(14)} ${(row.raw / 1e6).toFixed(2).padStart(7)} MB   gzip ${(row.gzip / 1e6).toFixed(2).padStart(6)} MB`);
}
console.log(`  ${'total'.padEnd(14)} ${(raw / 1e6).toFixed(2).padStart(7)} MB   gzip ${(gzip / 1e6).toFixed(2).padStart(6)} MB`);

const { server, url } = await startServer();
const browser = await launchBrowser();
try {
  const starts = [];
  for (let i = 0; i < 5; i++) {
    starts.push(await firstFrame(browser, url));
  }
  console.log('\npage start to the first privacy frame, headless chromium (SwiftShader), 1280x720:');
  for (const s of starts) {
    console.log(`  ready ${s.ready} ms, tap to frame ${s.frame} ms, total ${s.total} ms`);
  }
  console.log(`  median: ready ${median(starts.map((s) => s.ready))} ms, tap to frame ` +
              `${median(starts.map((s) => s.frame))} ms, total ${median(starts.map((s) => s.total))} ms`);

  const replay = await replayInBoth(browser, url);
  console.log('\na desktop replay (survival 2, the autopilot, 60 s) played back headless:');
  console.log(`  desktop end: ${JSON.stringify(replay.native.at(-1))}`);
  console.log(`  browser end: ${JSON.stringify(replay.wasm.at(-1))}`);
  console.log(`  state hashes ${replay.firstDifferent === null ? 'the same every second' :
    `differ from second ${replay.firstDifferent} on`}; the end is ` +
              `${replay.sameEnd ? 'the same in every traced field' : 'NOT the same'}`);

  const heap = await matchHeap(browser, url);
  console.log(`\nbot match, survival 0, ${MATCH_SECONDS} s, 960x540: peak wasm heap ${heap.peakMb.toFixed(1)} MB ` +
              `(${heap.wallSeconds.toFixed(0)} s of wall time; ended at ${heap.end.time} s, ` +
              `kills ${heap.end.kills}, outcome ${heap.end.outcome})`);
  console.log('');
  goal('crowd, 50 fighting, wasm over native', ratios[50], 2.0, 'x ');
  goal('crowd, 200 fighting, wasm over native', ratios[200], 2.0, 'x ');
  goal('download, gzip\'d', gzip / 1e6, 10, 'MB');
  goal('peak wasm heap, bot match', heap.peakMb, 128, 'MB');
} finally {
  await browser.close();
  server.close();
}
