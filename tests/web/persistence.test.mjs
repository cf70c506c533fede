// The data folder lives in IndexedDB: what the game saves is there after a reload.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  acceptPrivacy, assertNoErrors, PHONE, openGame, sharedBrowser, tapToPlay, traceLines, waitForTrace,
} from './fixture.mjs';

const web = sharedBrowser();

test('privacy accepted once stays accepted after a reload', async () => {
  const context = await web.browser.newContext(PHONE);
  try {
    const first = await openGame(web.browser, web.url, { context, args: ['--trace', '/dev/stdout'] });
    await tapToPlay(first);
    await acceptPrivacy(first);
    // The page writes the data folder back a moment after the game commits its settings.
    await first.page.waitForTimeout(1500);
    assertNoErrors(first);
    await first.page.close();

    const again = await openGame(web.browser, web.url, { context, args: ['--trace', '/dev/stdout'] });
    await tapToPlay(again);
    const line = await waitForTrace(again, (l) => l.scene !== undefined, 'the first screen');
    assert.equal(line.scene, 'Menu', 'the reloaded game goes straight to the menu');
    assert.ok(traceLines(again).every((l) => l.scene !== 'Privacy'));
    assertNoErrors(again);
  } finally {
    await context.close();
  }
});
