// What the browser tests and the latency benchmark share: the meter without a window, a tone on
// one of its inputs, Debian's chromium, and the page's canvas read pixel by pixel.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

const here = path.dirname(fileURLToPath(import.meta.url));
const python = '/usr/bin/python3'; // Debian's, which carries the JACK module

// Playwright is installed by scripts/test into this folder; a clear word when it is not.
export async function loadChromium() {
  try {
    return (await import('playwright-core')).chromium;
  } catch {
    throw new Error(`playwright-core is not installed: run scripts/test, or npm ci in ${here}`);
  }
}

// The lines a child prints, one promise at a time.
function lineReader(child) {
  const lines = [];
  const waiting = [];
  createInterface({ input: child.stdout }).on('line', (line) => {
    if (waiting.length > 0) {
      waiting.shift()(line);
    } else {
      lines.push(line);
    }
  });
  return () => (lines.length > 0 ? Promise.resolve(lines.shift()) : new Promise((resolve) => waiting.push(resolve)));
}

function withTimeout(promise, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(what + ' took longer than ' + ms + ' ms')), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

// The meter as a rack machine runs it; resolves once it prints the address of its web view.
export async function startMeter(program, extraArguments = []) {
  const environment = { ...process.env };
  delete environment.DISPLAY;
  const child = spawn(program, ['--no-window', '--web', '127.0.0.1:0', ...extraArguments], {
    env: environment,
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const nextLine = lineReader(child);
  const url = await withTimeout(
    (async () => {
      for (;;) {
        const found = /^web view: (http:\/\/\S+)/.exec(await nextLine());
        if (found) {
          return found[1];
        }
      }
    })(),
    30000,
    'the meter start',
  );
  return {
    url,
    pid: child.pid,
    stop: () =>
      new Promise((resolve) => {
        child.on('exit', (code) => resolve(code));
        child.kill('SIGTERM');
      }),
  };
}

// A sine on one meter input; play(amplitude) resolves once the tone's next block carries it.
export async function startTone(target) {
  const child = spawn(python, [path.join(here, '..', 'tone_player.py'), target], {
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  const nextLine = lineReader(child);
  if ((await withTimeout(nextLine(), 10000, 'the tone player start')) !== 'ready') {
    throw new Error('the tone player did not start');
  }
  return {
    play: async (amplitude) => {
      child.stdin.write(amplitude + '\n');
      await nextLine();
    },
    // The time the command is sent, for measuring from the moment a tone is asked for.
    playTimed: (amplitude) => {
      const sent = Date.now();
      child.stdin.write(amplitude + '\n');
      return nextLine().then(() => sent);
    },
    stop: () =>
      new Promise((resolve) => {
        child.on('exit', resolve);
        child.stdin.end();
      }),
  };
}

export async function launchChromium() {
  const chromium = await loadChromium();
  // Debian's own browser: nothing is downloaded. Playwright adds --no-sandbox itself, which root needs.
  return chromium.launch({ executablePath: process.env.DOMEGAUGE_CHROMIUM || '/usr/bin/chromium' });
}

// A page of the web view, drawn once from the meter's first message; its console errors collected.
export async function openView(browser, url, contextOptions = {}) {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') {
      errors.push(message.text());
    }
  });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url);
  await page.waitForFunction(() => document.title.startsWith('domeGauge64 ('));
  const layout = await page.evaluate(() => fetch('/layout.json').then((answer) => answer.json()));
  return { page, context, errors, layout };
}

// The canvas's colour at a point of the background picture (of the layout's width), as [r, g, b].
export function pixelAt(page, layout, x, y) {
  return page.evaluate(
    ([px, py, width]) => {
      const canvas = document.getElementById('dome');
      const scale = canvas.width / width;
      return Array.from(canvas.getContext('2d').getImageData(Math.round(px * scale), Math.round(py * scale), 1, 1).data.slice(0, 3));
    },
    [x, y, layout.width],
  );
}

// Resolves with the time (Date.now(), the page's clock being the machine's) at which the pixel
// first differed from `baseline` by more than `threshold` (or, with `back`, came back within it).
export function waitForPixel(page, layout, x, y, baseline, { back = false, threshold = 60, timeout = 5000 } = {}) {
  return page
    .waitForFunction(
      ([px, py, width, base, wantBack, limit]) => {
        const canvas = document.getElementById('dome');
        const scale = canvas.width / width;
        const data = canvas.getContext('2d').getImageData(Math.round(px * scale), Math.round(py * scale), 1, 1).data;
        const difference = Math.abs(data[0] - base[0]) + Math.abs(data[1] - base[1]) + Math.abs(data[2] - base[2]);
        return (wantBack ? difference <= 10 : difference > limit) ? Date.now() : false;
      },
      [x, y, layout.width, baseline, back, threshold],
      { polling: 'raf', timeout },
    )
    .then((handle) => handle.jsonValue());
}
