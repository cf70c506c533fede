// A phone's run through real touch events (844x390 at 3x): privacy accepted, survival location 0
// opened, then several fingers at once: the stick walks while another finger drags to turn, and
// FIRE and the grenade button are pressed; the game's own trace says the player moved and that
// time passed. The HUD's places come from its content file, so a moved button moves the finger.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import {
  acceptPrivacy, assertNoErrors, closeHowToPlay, fingers, openGame, PHONE, sharedBrowser, tapToPlay,
  waitForTrace,
} from './fixture.mjs';

const [W, H] = [PHONE.viewport.width, PHONE.viewport.height];
// Where the menu puts survival location 0, in fractions of this screen.
const SURVIVAL_0 = [0.668, 0.269];

// The centre of a HUD widget, in CSS pixels: its canvas is 1920x1080 matched to the height.
function hudCentre(name) {
  const hud = JSON.parse(readFileSync(fileURLToPath(
    new URL('../../content/UI/Hud/InGame.json', import.meta.url)), 'utf8'));
  const widget = hud.children.find((c) => c.name === name);
  const rect = widget.components.find((c) => c.type === 'UIRect');
  const unit = H / 1080;
  const width = W / unit;
  const x = rect.anchorMin[0] * width + rect.offset[0] + (0.5 - rect.pivot[0]) * rect.size[0];
  const y = rect.anchorMin[1] * 1080 + rect.offset[1] + (0.5 - rect.pivot[1]) * rect.size[1];
  return [x * unit, H - y * unit];
}

const web = sharedBrowser();

test('a touch run: stick and drag to turn at once, fire, grenade; the trace shows it', async () => {
  const game = await openGame(web.browser, web.url, { contextOptions: PHONE, args: ['--trace', '/dev/stdout', '--seed', '7'] });
  const page = game.page;
  const tap = ([x, y]) => page.touchscreen.tap(x * W, y * H);
  try {
    await tapToPlay(game, { touch: true });
    await acceptPrivacy(game, { touch: true });
    await closeHowToPlay(game, { touch: true });
    await tap(SURVIVAL_0);
    const start = await waitForTrace(game, (l) => l.mode === 'survival' && l.location === 0,
                                     'survival location 0 playing');
    assert.equal(start.weapon, 'None', 'the match starts empty-handed');

    const hand = await fingers(page);
    const stick = hudCentre('Joystick');
    // Two fingers at once: the stick pushed forward and a drag across the left half turning.
    const turnFrom = [W * 0.3, H * 0.35];
    await hand.set({ 1: stick, 2: turnFrom });
    for (let i = 1; i <= 10; i++) {
      await hand.set({ 1: [stick[0], stick[1] - 4 * i], 2: [turnFrom[0] + 8 * i, turnFrom[1]] });
      await page.waitForTimeout(60);
    }
    // The stick stays pushed for three seconds of the game's own time, however slowly a loaded
    // machine runs the page.
    const walked = await waitForTrace(game, (l) => l.mode === 'survival' && l.survived >= start.survived + 3,
                                      'three seconds of walking');
    const moved = Math.hypot(walked.player[0] - start.player[0], walked.player[2] - start.player[2]);
    assert.ok(moved > 2, `the player walked (${JSON.stringify(start.player)} to ${JSON.stringify(walked.player)})`);
    // Then a third finger on FIRE and the grenade button while the stick stays pushed: with
    // nothing picked up yet they have nothing to fire or throw, and must not get in the way.
    await hand.set({ 1: [stick[0], stick[1] - 40], 3: hudCentre('Fire') });
    await page.waitForTimeout(300);
    await hand.set({ 1: [stick[0], stick[1] - 40], 4: hudCentre('Grenade') });
    await page.waitForTimeout(300);
    await hand.release();
    await waitForTrace(game, (l) => l.mode === 'survival' && l.survived >= walked.survived + 1, 'the match going on');
    assertNoErrors(game);
  } finally {
    await game.context.close();
  }
});
