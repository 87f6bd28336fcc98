// The web view in a real browser: Debian's chromium, driven by playwright-core, on a meter
// without a window with a tone on in_5.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { openView, pixelAt, waitForPixel } from './dome_page.mjs';
import { pageSession } from './page_session.mjs';

const session = pageSession('peakwatch:in_5');

// Inside speaker 5's loudest mark, clear of its number above it and of the hold ring.
const markPoint = (layout) => [layout.speakers[5].x + 12, layout.speakers[5].y + 12];

test('a tone on in_5 shows its mark within 250 ms, gone after the tone and the fall', async () => {
  await session.tone.play(0);
  const { page, context, errors, layout } = await openView(session.browser, session.meter.url, { viewport: { width: 1024, height: 768 } });
  const [x, y] = markPoint(layout);
  // Silent inputs fall to the floor within a second of the start.
  await page.waitForTimeout(1200);
  const silent = await pixelAt(page, layout, x, y);
  const asked = await session.tone.playTimed(0.5);
  const shown = await waitForPixel(page, layout, x, y, silent, { timeout: 2000 });
  assert.ok(shown - asked < 250, `the mark showed ${shown - asked} ms after the tone`);
  const [red, green] = await pixelAt(page, layout, x, y);
  assert.ok(red > 150 && green < 120, `speaker 5 shows the loudest band's red, not ${[red, green]}`);
  // A quiet speaker's spot stays as it was.
  const quiet = [layout.speakers[4].x + 12, layout.speakers[4].y + 12];
  const quietBefore = await pixelAt(page, layout, ...quiet);
  await session.tone.play(0);
  await waitForPixel(page, layout, x, y, silent, { back: true, timeout: 3000 });
  assert.deepEqual(await pixelAt(page, layout, ...quiet), quietBefore);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the page fills any screen, and a tap on speaker 5 on a phone shows its readout', async () => {
  await session.tone.play(0.5);
  const screens = [
    { viewport: { width: 390, height: 844 }, fills: 'width' },
    { viewport: { width: 844, height: 390 }, fills: 'height' },
    { viewport: { width: 1920, height: 1080 }, fills: 'height' },
  ];
  for (const { viewport, fills } of screens) {
    const { page, context, errors, layout } = await openView(session.browser, session.meter.url, {
      viewport,
      hasTouch: true,
      isMobile: true,
      deviceScaleFactor: 3,
    });
    const box = await page.locator('#dome').boundingBox();
    const along = fills === 'width' ? box.width : box.height;
    assert.ok(Math.abs(along - viewport[fills]) <= 1, `${JSON.stringify(viewport)}: the canvas is ${box.width}x${box.height}`);
    assert.ok(box.width <= viewport.width + 1 && box.height <= viewport.height + 1);
    if (fills === 'width' && viewport.width === 390) {
      const scale = box.width / layout.width;
      await page.waitForFunction(() => true);
      await page.touchscreen.tap(box.x + layout.speakers[5].x * scale, box.y + layout.speakers[5].y * scale);
      const readout = page.locator('#readout');
      await readout.waitFor({ state: 'visible', timeout: 2000 });
      await page.waitForFunction(() => document.getElementById('readout').textContent.includes(' dB now'));
      // A peak meter's reading falls a little between the sine's peaks: -6.0 or -6.1 dB.
      assert.match(await readout.textContent(), /^Speaker 5: -6\.[01] dB now, highest -?\d+\.\d dB$/);
    }
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test('the page applies the meter deltas: after pulses on in_5 it holds what /levels.json says', async () => {
  await session.tone.play(0);
  const frames = [];
  const context = await session.browser.newContext({ viewport: { width: 1024, height: 768 } });
  const page = await context.newPage();
  page.on('websocket', (socket) => socket.on('framereceived', (frame) => frames.push(JSON.parse(frame.payload))));
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(session.meter.url);
  await page.waitForFunction(() => document.title.startsWith('domeGauge64 ('));
  const layout = await page.evaluate(() => fetch('/layout.json').then((answer) => answer.json()));
  const [x, y] = markPoint(layout);
  await page.waitForTimeout(1200);
  const silent = await pixelAt(page, layout, x, y);
  for (let pulse = 0; pulse < 3; ++pulse) {
    await session.tone.play(0.5);
    await waitForPixel(page, layout, x, y, silent, { timeout: 2000 });
    await session.tone.play(0);
    await waitForPixel(page, layout, x, y, silent, { back: true, timeout: 3000 });
  }
  // The fall's end and the last frames.
  await page.waitForTimeout(1000);
  const [held, served] = await page.evaluate(() =>
    fetch('/levels.json').then((answer) => answer.json()).then((levels) => [view.levels, levels]),
  );
  // The age says when each was taken, and differs.
  delete held.age;
  delete served.age;
  assert.deepEqual(held, served);
  assert.ok(!('delta' in frames[0]), 'the first message is the whole state');
  const deltas = frames.filter((frame) => 'delta' in frame);
  assert.ok(deltas.length > 10 && deltas.every((frame) => frame.delta.every((channel) => channel === 5)),
    `${deltas.length} deltas, on channels ${[...new Set(deltas.flatMap((frame) => frame.delta))]}`);
  assert.deepEqual(errors, []);
  await context.close();
});
