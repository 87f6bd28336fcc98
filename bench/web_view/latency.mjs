// From a tone's start on in_5 to the first changed pixel of speaker 5's mark in the browser, 20
// times; each time after the mark is gone again.
import { launchChromium, openView, pixelAt, startMeter, startTone, waitForPixel } from '../../tests/web/browser/dome_page.mjs';

const runs = 20;
const meter = await startMeter(process.env.DOMEGAUGE_APP);
const tone = await startTone('peakwatch:in_5');
const browser = await launchChromium();
try {
  const { page, layout } = await openView(browser, meter.url, { viewport: { width: 1024, height: 768 } });
  const x = layout.speakers[5].x + 12;
  const y = layout.speakers[5].y + 12;
  await page.waitForTimeout(1500);
  const silent = await pixelAt(page, layout, x, y);
  const latencies = [];
  for (let run = 0; run < runs; ++run) {
    // A start at a random point of the meter's and the page's cycles, not in step with them.
    await page.waitForTimeout(200 + Math.random() * 100);
    const asked = await tone.playTimed(0.5);
    latencies.push((await waitForPixel(page, layout, x, y, silent)) - asked);
    await tone.play(0);
    await waitForPixel(page, layout, x, y, silent, { back: true });
  }
  latencies.sort((a, b) => a - b);
  const median = (latencies[runs / 2 - 1] + latencies[runs / 2]) / 2;
  console.log(`tone to pixel in chromium, ${runs} runs: median ${median} ms, worst ${latencies[runs - 1]} ms`);
  console.log(`all (ms): ${latencies.join(' ')}`);
} finally {
  await browser.close();
  await tone.stop();
  await meter.stop();
}
