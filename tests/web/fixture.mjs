// What every browser test shares: the built page served on 127.0.0.1 by a small static server,
// Debian's chromium driven through playwright-core (never a browser of its own), every console
// line kept, and a test failed by any console error or uncaught exception.
import { execFileSync } from 'node:child_process';
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

const HERE = fileURLToPath(new URL('.', import.meta.url));
export const PAGE_DIR = resolve(process.env.INKFIRE_WEB_PAGE || join(HERE, '../../build/web/app'));

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// Serves PAGE_DIR on a free port of 127.0.0.1.
export async function startServer() {
  assert.ok(existsSync(join(PAGE_DIR, 'inkfire.wasm')),
            `no web build in ${PAGE_DIR} (scripts/web --build-only makes it)`);
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(PAGE_DIR, path === '/' ? 'index.html' : path);
    if (!file.startsWith(PAGE_DIR) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    createReadStream(file).pipe(response);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {
      // not this one
    }
  }
  throw new Error('Debian\'s chromium is not installed (scripts/install-deps web)');
}

export async function launchBrowser() {
  const args = [
    // WebGL 2 in software, as on a machine without a GPU.
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-default-apps',
    '--disable-sync',
    '--no-first-run',
    '--autoplay-policy=no-user-gesture-required',
  ];
  if (process.getuid && process.getuid() === 0) {
    args.push('--no-sandbox');  // chromium refuses to run as root with its sandbox
  }
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

// The server and the browser of a test file, started before its first test and closed after
// its last: `web.browser`, `web.url`.
export function sharedBrowser() {
  const web = {};
  before(async () => {
    Object.assign(web, await startServer());
    web.browser = await launchBrowser();
  });
  after(async () => {
    await web.browser?.close();
    web.server?.close();
  });
  return web;
}

// A page of the game in a context of its own; `log` gathers every console line and `errors`
// every error the page reports. `args` are the game's command-line arguments.
export async function openGame(browser, url, { context, contextOptions = {}, args = [] } = {}) {
  const ctx = context || await browser.newContext(contextOptions);
  const page = await ctx.newPage();
  const log = [];
  const errors = [];
  page.on('console', (message) => {
    log.push(message.text());
    if (message.type() === 'error') {
      errors.push(`console error: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => errors.push(`uncaught: ${error.message}`));
  const query = args.map((a) => 'arg=' + encodeURIComponent(a)).join('&');
  await page.goto(url + (query ? '?' + query : ''));
  return { context: ctx, page, log, errors };
}

// A phone held sideways.
export const PHONE = {
  viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
};

// Agrees to the privacy policy and accepts it, by touch or with the mouse. The screen is laid
// out from its middle and scales with the height: the switch and the button are placed in
// heights from the centre line.
// A tap (or click) on a place given in heights from the centre line and a fraction down.
async function tapAt(game, fromCentre, down, touch) {
  const { width, height } = game.page.viewportSize();
  const x = width / 2 + fromCentre * height;
  const y = down * height;
  if (touch) {
    await game.page.touchscreen.tap(x, y);
  } else {
    await game.page.mouse.click(x, y);
  }
}

export async function acceptPrivacy(game, { touch = false } = {}) {
  const at = (fromCentre, down) => tapAt(game, fromCentre, down, touch);
  await waitForTrace(game, (l) => l.scene === 'Privacy', 'the privacy screen');
  await at(0.409, 0.669);  // "I have read and agree"
  await game.page.waitForTimeout(500);
  await at(0, 0.852);  // "Accept and play"
  await waitForTrace(game, (l) => l.scene === 'Menu', 'the menu after accepting');
}

// The menu's first showing opens the how-to-play card over it: "Got it" closes it.
export async function closeHowToPlay(game, { touch = false } = {}) {
  await game.page.waitForTimeout(1500);
  await tapAt(game, 0.203, 0.841, touch);
  await game.page.waitForTimeout(1000);
}

// Waits for "Tap to play" and taps (or clicks) it: the game starts.
export async function tapToPlay(game, { touch = false } = {}) {
  await game.page.waitForSelector('#play:not([hidden])', { timeout: 90_000 });
  if (touch) {
    await game.page.tap('#play');
  } else {
    await game.page.click('#play');
  }
}

// The game's trace lines (--trace /dev/stdout) read so far, parsed.
export function traceLines(game) {
  const lines = [];
  for (const text of game.log) {
    if (text.startsWith('{') && text.includes('"scene"')) {
      try {
        lines.push(JSON.parse(text));
      } catch {
        // a log line that only looks like one
      }
    }
  }
  return lines;
}

export async function waitForTrace(game, predicate, what, timeout = 60_000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const found = traceLines(game).find(predicate);
    if (found) {
      return found;
    }
    await game.page.waitForTimeout(200);
  }
  const last = traceLines(game).slice(-3).map((l) => JSON.stringify(l)).join('\n');
  throw new Error(`no trace line shows ${what} within ${timeout / 1000} s; the last:\n${last}`);
}

// What the page shows, as counts of pixels by colour kind, from a screenshot (the canvas itself
// keeps no picture once composited). `region` is in fractions of the viewport.
export async function pixelCounts(page, region = { x: 0, y: 0, w: 1, h: 1 }) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async ({ png, region }) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const x = Math.floor(region.x * c.width);
    const y = Math.floor(region.y * c.height);
    const data = g.getImageData(x, y, Math.max(1, Math.floor(region.w * c.width)),
                                Math.max(1, Math.floor(region.h * c.height))).data;
    const counts = { total: data.length / 4, orange: 0, white: 0, dark: 0, colours: 0 };
    const seen = new Set();
    for (let i = 0; i < data.length; i += 4) {
      const [r, gr, b] = [data[i], data[i + 1], data[i + 2]];
      if (r > 200 && gr > 90 && gr < 180 && b < 90) counts.orange++;
      if (r > 220 && gr > 220 && b > 220) counts.white++;
      if (r < 40 && gr < 40 && b < 50) counts.dark++;
      seen.add((r >> 4) << 8 | (gr >> 4) << 4 | (b >> 4));
    }
    counts.colours = seen.size;
    return counts;
  }, { png, region });
}

export function assertNoErrors(game) {
  assert.deepEqual(game.errors, [], 'the page reported errors');
}

// Several fingers at once through the DevTools protocol (Playwright's touchscreen has one):
// `set({ id: [x, y], ... })` moves, puts down or (absent) lifts each finger, in CSS pixels.
export async function fingers(page) {
  const cdp = await page.context().newCDPSession(page);
  let down = new Map();
  async function set(points) {
    const next = new Map(Object.entries(points).map(([id, [x, y]]) => [Number(id), { x, y }]));
    const lifted = [...down.keys()].filter((id) => !next.has(id));
    if (lifted.length) {
      const stay = [...down].filter(([id]) => next.has(id)).map(([id, p]) => ({ id, ...p }));
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: stay });
    }
    const points2 = [...next].map(([id, p]) => ({ id, ...p }));
    const started = [...next.keys()].some((id) => !down.has(id));
    if (points2.length) {
      await cdp.send('Input.dispatchTouchEvent',
                     { type: started ? 'touchStart' : 'touchMove', touchPoints: points2 });
    }
    down = next;
  }
  return { set, release: () => set({}) };
}
