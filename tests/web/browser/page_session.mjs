// What each browser test file starts before its tests and stops after them: the meter without a
// window, a tone on one of its inputs, and Debian's chromium.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';

import { launchChromium, startMeter, startTone } from './dome_page.mjs';

// Filled in before the tests: { meter, tone, browser }. The meter's exit status is checked after
// them. Run by hand without the test script's JACK server, the file skips (ctest's status 77);
// under the script, which promises the server, it fails instead.
export function pageSession(toneTarget) {
  if (process.env.DOMEGAUGE_TEST_SERVERS !== '1' && spawnSync('jack_lsp').status !== 0) {
    console.log('skipped: no JACK server (scripts/test starts one)');
    process.exit(77);
  }
  const session = {};
  before(async () => {
    session.meter = await startMeter(process.env.DOMEGAUGE_APP);
    session.tone = await startTone(toneTarget);
    session.browser = await launchChromium();
  });
  after(async () => {
    await session.browser?.close();
    await session.tone?.stop();
    assert.equal(await session.meter?.stop(), 0);
  });
  return session;
}
