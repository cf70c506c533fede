// Screenshots of the web build for docs/screenshots/web (scripts/web-screenshots): the privacy
// screen, the menu and a match the autopilot plays, at a phone's 844x390 (3x) and at 1280x720.
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  acceptPrivacy, closeHowToPlay, launchBrowser, openGame, PHONE, startServer, tapToPlay, waitForTrace,
} from './fixture.mjs';

const OUT = resolve(fileURLToPath(new URL('../../docs/screenshots/web', import.meta.url)));
mkdirSync(OUT, { recursive: true });
const SHAPES = { '844x390': PHONE, '1280x720': { viewport: { width: 1280, height: 720 } } };
const TRACE = ['--trace', '/dev/stdout'];

const { server, url } = await startServer();
const browser = await launchBrowser();
try {
  for (const [name, contextOptions] of Object.entries(SHAPES)) {
    const shot = (game, what) => game.page.screenshot({ path: join(OUT, `${what}-${name}.png`), scale: 'css' });
    const first = await openGame(browser, url, { contextOptions, args: TRACE });
    await tapToPlay(first, { touch: !!contextOptions.hasTouch });
    await waitForTrace(first, (l) => l.scene === 'Privacy', 'the privacy screen');
    await first.page.waitForTimeout(1000);
    await shot(first, 'privacy');
    await acceptPrivacy(first, { touch: !!contextOptions.hasTouch });
    await closeHowToPlay(first, { touch: !!contextOptions.hasTouch });
    await shot(first, 'menu');
    await first.context.close();

    const match = await openGame(browser, url, {
      contextOptions, args: [...TRACE, '--survival', '0', '--bot', '--seed', '3'],
    });
    await tapToPlay(match, { touch: !!contextOptions.hasTouch });
    await waitForTrace(match, (l) => l.mode === 'survival' && l.survived >= 12, 'a match under way', 120_000);
    await shot(match, 'match');
    await match.context.close();
    console.log(`screenshots at ${name} in ${OUT}`);
  }
} finally {
  await browser.close();
  server.close();
}
