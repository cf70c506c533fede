// The page itself: it loads, draws the game's first screen, and says so plainly where it cannot
// run (no WebGL 2, a second tab).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  assertNoErrors, openGame, pixelCounts, sharedBrowser, tapToPlay, traceLines, waitForTrace,
} from './fixture.mjs';

const web = sharedBrowser();

const DESKTOP = { viewport: { width: 1280, height: 720 } };

test('the page loads, starts on a click and draws the privacy screen', async () => {
  const game = await openGame(web.browser, web.url, { contextOptions: DESKTOP, args: ['--trace', '/dev/stdout'] });
  try {
    await tapToPlay(game);
    await waitForTrace(game, (l) => l.scene === 'Privacy', 'the privacy screen');
    // Drawn, not only loaded: the orange heading at the top, white text below it, on the dark
    // backdrop the screen has.
    const heading = await pixelCounts(game.page, { x: 0.25, y: 0.08, w: 0.5, h: 0.14 });
    const body = await pixelCounts(game.page, { x: 0.15, y: 0.25, w: 0.7, h: 0.2 });
    const all = await pixelCounts(game.page);
    assert.ok(heading.orange > heading.total * 0.05, `an orange heading (${JSON.stringify(heading)})`);
    assert.ok(body.white > body.total * 0.03, `white text (${JSON.stringify(body)})`);
    assert.ok(all.dark > all.total * 0.5, `a dark backdrop (${JSON.stringify(all)})`);
    assert.equal(await game.page.isVisible('#cover'), false, 'the cover is gone once playing');
    assertNoErrors(game);
  } finally {
    await game.context.close();
  }
});

test('a second tab of the game is turned away with a message, the first plays on', async () => {
  const first = await openGame(web.browser, web.url, { contextOptions: DESKTOP, args: ['--trace', '/dev/stdout'] });
  try {
    await tapToPlay(first);
    const second = await openGame(web.browser, web.url, { context: first.context });
    await second.page.waitForFunction(() => /already open in another tab/.test(
      document.getElementById('status').textContent), null, { timeout: 20_000 });
    assert.equal(await second.page.isVisible('#play'), false, 'the second tab offers no play');
    await waitForTrace(first, (l) => l.scene === 'Privacy', 'the first tab still playing');
    assertNoErrors(first);
    assertNoErrors(second);
  } finally {
    await first.context.close();
  }
});

test('without WebGL 2 the page says what is missing and loads nothing', async () => {
  const context = await web.browser.newContext(DESKTOP);
  try {
    await context.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    const requests = [];
    context.on('request', (r) => requests.push(r.url()));
    const game = await openGame(web.browser, web.url, { context });
    await game.page.waitForFunction(() => /needs WebGL 2/.test(
      document.getElementById('status').textContent), null, { timeout: 20_000 });
    assert.equal(await game.page.isVisible('#play'), false);
    assert.ok(!requests.some((r) => r.endsWith('inkfire.wasm') || r.endsWith('inkfire.data')),
              'the game is not downloaded for nothing');
    assertNoErrors(game);
  } finally {
    await context.close();
  }
});

test('a run that ends (here after 30 frames) leaves a message, not a frozen picture', async () => {
  const game = await openGame(web.browser, web.url, { contextOptions: DESKTOP, args: ['--frames', '30'] });
  try {
    await tapToPlay(game);
    await game.page.waitForFunction(() => /game has ended/.test(
      document.getElementById('status').textContent), null, { timeout: 60_000 });
    assert.equal(await game.page.isVisible('#cover'), true);
    assertNoErrors(game);
  } finally {
    await game.context.close();
  }
});

// A survival match at location 0, started from the command line, under way: `body(game, line)`
// runs with the trace line of its second second, then the page must have reported no error.
async function inAMatch(body) {
  const game = await openGame(web.browser, web.url, {
    contextOptions: DESKTOP, args: ['--trace', '/dev/stdout', '--survival', '0', '--seed', '7'],
  });
  try {
    await tapToPlay(game);
    await body(game, await waitForTrace(game, (l) => l.mode === 'survival' && l.survived >= 1.5,
                                        'a match under way'));
    assertNoErrors(game);
  } finally {
    await game.context.close();
  }
}

test('a tab sent to the background pauses the match, as a minimised window does', async () => {
  await inAMatch(async (game, playing) => {
    // What the browser does when the tab goes to the background and comes back.
    const visibility = (hidden) => game.page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await visibility(true);
    await game.page.waitForTimeout(300);
    await visibility(false);
    await game.page.waitForTimeout(4000);
    // The match waits in its pause menu.
    const after = traceLines(game).filter((l) => l.mode === 'survival').at(-1);
    assert.ok(after.survived - playing.survived < 2,
              `paused (survived ${playing.survived} s, then ${after.survived} s)`);
  });
});

// Held until the game's own trace shows the walk, however slowly a loaded machine runs the page.
const walkedFrom = (start) => (l) => l.mode === 'survival' && l.player &&
  Math.hypot(l.player[0] - start.player[0], l.player[2] - start.player[2]) > 2;

test('keys walk the player in a match, as on the desktop', async () => {
  await inAMatch(async (game, start) => {
    await game.page.keyboard.down('w');
    const walked = await waitForTrace(game, walkedFrom(start), 'the player walked');
    await game.page.keyboard.up('w');
    assert.ok(walked.survived > start.survived);
  });
});

// A pad plugged in during a match, through the browser's Gamepad API (a stand-in for
// navigator.getGamepads): a standard-mapping pad's left stick pushed forward walks the player,
// as a pad does on the desktop.
test('a gamepad plugged in mid-match walks the player with its left stick', async () => {
  await inAMatch(async (game, start) => {
    await game.page.evaluate(() => {
      const pad = {
        id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
        axes: [0, 0, 0, 0], timestamp: performance.now(),
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
      };
      Object.defineProperty(navigator, 'getGamepads', { configurable: true, value: () => [pad] });
      const plugged = new Event('gamepadconnected');
      Object.defineProperty(plugged, 'gamepad', { value: pad });
      window.dispatchEvent(plugged);
      // Each sample must look new to the browser's reader. The stick is pushed once the pad is
      // in, over a few samples as a thumb moves it: the pad's first reading of an axis is taken
      // as where it rests.
      setInterval(() => { pad.timestamp = performance.now(); }, 16);
      [-0.1, -0.5, -1].forEach((y, i) => setTimeout(() => { pad.axes[1] = y; }, 500 + 150 * i));
    });
    const walked = await waitForTrace(game, walkedFrom(start), 'the pad walked the player');
    assert.ok(walked.survived > start.survived);
  });
});
