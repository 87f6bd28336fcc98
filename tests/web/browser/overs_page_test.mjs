// The page's over list, speaker panel and "Clear overs" controls in Debian's chromium on phone
// screens, against a meter without a window with a tone on in_5; and a page from another origin,
// which must not clear anything.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';

import { openView } from './dome_page.mjs';
import { pageSession } from './page_session.mjs';

const session = pageSession('peakwatch:in_5');

const phone = { hasTouch: true, isMobile: true, deviceScaleFactor: 3 };
const screens = [
  { name: 'portrait', viewport: { width: 390, height: 844 } },
  { name: 'landscape', viewport: { width: 844, height: 390 } },
];

async function overOnFive() {
  await session.tone.play(1.0);
  await new Promise((resolve) => setTimeout(resolve, 100));
  await session.tone.play(0);
}

async function latchOfFive() {
  const answer = await fetch(session.meter.url + 'levels.json');
  return (await answer.json()).overs[5] > 0;
}

// The sum of the colour differences between two reads of the square around speaker 5.
function squareAroundFive(page, layout) {
  return page.evaluate(
    ([x, y, width]) => {
      const canvas = document.getElementById('dome');
      const scale = canvas.width / width;
      const side = Math.round(40 * scale);
      return Array.from(
        canvas.getContext('2d').getImageData(Math.round(x * scale) - side / 2, Math.round(y * scale) - side / 2, side, side).data,
      );
    },
    [layout.speakers[5].x, layout.speakers[5].y, layout.width],
  );
}

function difference(a, b) {
  return a.reduce((sum, value, i) => sum + Math.abs(value - b[i]), 0);
}

// The page draws no text of its own on the plan: every number is the plan picture's.
async function countPlanText(context) {
  await context.addInitScript(() => {
    window.planTexts = 0;
    const fill = CanvasRenderingContext2D.prototype.fillText;
    CanvasRenderingContext2D.prototype.fillText = function (...args) {
      if (this.canvas.id === 'dome') {
        window.planTexts += 1;
      }
      return fill.apply(this, args);
    };
  });
}

test('after an over the list shows it beside or below the plan, and a tap shows the panel with its plot', async () => {
  for (const { name, viewport } of screens) {
    const { page, context, errors, layout } = await openView(session.browser, session.meter.url, { viewport, ...phone });
    await countPlanText(context);
    await page.reload();
    await page.waitForFunction(() => document.title.startsWith('domeGauge64 ('));
    await overOnFive();
    const row = page.locator('#over-list li[data-channel="5"]');
    await row.waitFor({ timeout: 3000 });
    assert.match(await row.textContent(), /^5\d+×\+0\.0 dB\d\d:\d\d:\d\d$/, name);
    assert.equal(await row.getAttribute('class'), 'latched', name);

    const plan = await page.locator('#dome').boundingBox();
    const side = await page.locator('#overs').boundingBox();
    if (name === 'portrait') {
      assert.ok(Math.abs(plan.width - viewport.width) <= 1, `${name}: the plan is ${plan.width} wide`);
      assert.ok(side.y >= plan.y + plan.height - 1, `${name}: the list is below the plan`);
    } else {
      assert.ok(Math.abs(plan.height - viewport.height) <= 1, `${name}: the plan is ${plan.height} high`);
      assert.ok(side.x >= plan.x + plan.width - 1, `${name}: the list is beside the plan`);
    }

    const scale = plan.width / layout.width;
    await page.touchscreen.tap(plan.x + layout.speakers[5].x * scale, plan.y + layout.speakers[5].y * scale);
    await page.locator('#panel').waitFor({ state: 'visible', timeout: 2000 });
    assert.match(await page.locator('#last-over').textContent(), /^Last over \d\d:\d\d:\d\d, \d+ in all, highest \+0\.0 dB$/);
    // The history's line in its colour, somewhere in the plot.
    await page.waitForFunction(() => {
      const plot = document.getElementById('plot');
      const data = plot.getContext('2d').getImageData(0, 0, plot.width, plot.height).data;
      for (let i = 0; i < data.length; i += 4) {
        if (data[i] === 0x7f && data[i + 1] === 0xd3 && data[i + 2] === 0xff) {
          return true;
        }
      }
      return false;
    }, null, { timeout: 3000 });
    assert.equal(await page.evaluate(() => window.planTexts), 0, `${name}: the page wrote numbers on the plan`);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test('"Clear overs" clears the ring on the page and in the meter, and the panel\'s clears its speaker', async () => {
  const { page, context, errors, layout } = await openView(session.browser, session.meter.url, { viewport: screens[0].viewport, ...phone });
  await page.locator('#clear-all').click();
  await page.waitForFunction(() => document.querySelector('#over-list li.latched') === null, null, { timeout: 2000 });
  await page.waitForTimeout(300);
  const clear = await squareAroundFive(page, layout);
  await overOnFive();
  await page.waitForTimeout(800); // the level falls back to the floor; the ring stays
  assert.ok(await latchOfFive());
  assert.ok(difference(await squareAroundFive(page, layout), clear) > 10000, 'the over ring shows');

  await page.locator('#clear-all').click();
  await page.waitForFunction(() => document.querySelector('#over-list li.latched') === null, null, { timeout: 2000 });
  assert.equal(await latchOfFive(), false, 'cleared in the meter, whose window shows the same latch');
  await page.waitForTimeout(200);
  assert.ok(difference(await squareAroundFive(page, layout), clear) < 2000, 'the ring is gone from the page');

  await overOnFive();
  await page.locator('#over-list li.latched[data-channel="5"]').waitFor({ timeout: 3000 });
  const plan = await page.locator('#dome').boundingBox();
  const scale = plan.width / layout.width;
  await page.touchscreen.tap(plan.x + layout.speakers[5].x * scale, plan.y + layout.speakers[5].y * scale);
  await page.locator('#clear-one').click();
  await page.waitForFunction(() => document.querySelector('#over-list li.latched') === null, null, { timeout: 2000 });
  assert.equal(await latchOfFive(), false);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a page from another origin cannot clear', async () => {
  // What another site could try: a script's JSON POST (which the browser must first ask the meter
  // about, and is refused) and a form's POST with no body, which would clear every speaker.
  const elsewhere = createServer((request, answer) => {
    answer.setHeader('Content-Type', 'text/html');
    answer.end(`<!DOCTYPE html><body>
      <form id="form" method="POST" action="${session.meter.url}overs/clear" enctype="text/plain" target="sink"></form>
      <iframe name="sink"></iframe>
      <script>
        window.tried = fetch('${session.meter.url}overs/clear', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: '' })
          .then(() => 'sent', () => 'refused');
      </script></body>`);
  });
  await new Promise((resolve) => elsewhere.listen(0, '127.0.0.1', resolve));
  try {
    await overOnFive();
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.ok(await latchOfFive());
    const context = await session.browser.newContext();
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${elsewhere.address().port}/`);
    assert.equal(await page.evaluate(() => window.tried), 'refused');
    await Promise.all([page.waitForEvent('framenavigated'), page.evaluate(() => document.getElementById('form').submit())]);
    await page.waitForTimeout(300);
    assert.ok(await latchOfFive(), 'the latch stays');
    await context.close();
  } finally {
    elsewhere.close();
  }
});
