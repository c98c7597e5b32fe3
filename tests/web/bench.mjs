// The page's figures, side by side in one headless Chromium (a benchmark,
// not a test: it prints, it does not judge):
//   - load to the dialog ready for input, against a static page with the
//     same 28 controls and no script: on a first visit, and on a return
//     through the page's service worker, the three loads taken in turn;
//   - the whole site's transfer size, gzipped;
//   - a key typed into the value field to every bit field updated.
//   node tests/web/bench.mjs build/web/site
// With --size it only checks the transfer size against its limit (a test).
import {gzipSync} from 'node:zlib';
import {cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:net';
import {spawn} from 'node:child_process';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {launch, serve} from './chromium.mjs';

const site = resolve(process.argv[2] || 'build/web/site');
const LOADS = 21;
const KEYS = 200;
const SIZE_LIMIT_KB = 100;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

function files(folder) {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? files(path) : [path];
  });
}

function freePort() {
  return new Promise((done) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => done(port));
    });
  });
}

async function reachable(url) {
  try {
    return (await fetch(url)).ok;
  } catch {
    return false;
  }
}

// Records, in the page, the time from the start of navigation to `ready`,
// laid out (a control can take input only once the page has its layout).
const readiness = (condition) => `
  (function poll() {
    if (${condition}) {
      document.body.getBoundingClientRect();
      window.bitmoraReady = performance.now();
    } else {
      requestAnimationFrame(poll);
    }
  })();`;

// Transfer size: every file of the site, gzipped.
let raw = 0, gzipped = 0;
for (const file of files(site)) {
  const bytes = readFileSync(file);
  raw += bytes.length;
  gzipped += gzipSync(bytes, {level: 9}).length;
}
const sizeLine = `transfer size: ${(gzipped / 1024).toFixed(1)} KB gzipped (${(raw / 1024).toFixed(1)} KB as stored), ` +
  `limit ${SIZE_LIMIT_KB} KB`;
if (process.argv.includes('--size')) {
  console.log(sizeLine);
  process.exit(gzipped <= SIZE_LIMIT_KB * 1024 ? 0 : 1);
}

// Python's http.server in a process of its own, as tools/run --web serves
// the site.
async function pythonServer(folder) {
  const port = await freePort();
  const python = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', folder, String(port)],
    {stdio: 'ignore'});
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100 && !(await reachable(url)); ++i) await new Promise((r) => setTimeout(r, 100));
  return {url, close: () => python.kill()};
}

const server = await serve(site);
const browser = await launch({width: 640, height: 480});
try {
  const {context} = browser;

  // The static twin: the dialog as the program left it, without a script,
  // with the page's style sheet as a file of its own.
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => document.activeElement?.dataset?.controlId === '30002');
  const dialog = await page.evaluate(() => document.querySelector('.bm-window').outerHTML);
  const style = await page.evaluate(() => document.getElementById('bitmora-style').textContent);
  await page.close();
  const staticPage = `<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Bitmora</title>
<link rel="icon" href="icons/number.ico"><link rel="stylesheet" href="bitmora.css"></head>
<body><main id="bitmora">${dialog}</main></body></html>`;
  // Both pages from one copy of the site. A first visit is a load on an
  // address where the page has no service worker (hidden from it there); a
  // return goes through the worker, on a second address where it has one.
  const folder = mkdtempSync(join(tmpdir(), 'bitmora-bench-'));
  cpSync(site, folder, {recursive: true});
  writeFileSync(join(folder, 'static.html'), staticPage);
  writeFileSync(join(folder, 'bitmora.css'), style);
  const [first, returning] = [await pythonServer(folder), await pythonServer(folder)];
  const dialogReady =
    "document.activeElement && document.activeElement.dataset && document.activeElement.dataset.controlId === '30002'";
  const loadTime = async (url, condition, withoutWorker) => {
    const tab = await context.newPage();
    if (withoutWorker) await tab.addInitScript(() => { delete Navigator.prototype.serviceWorker; });
    await tab.addInitScript(`document.addEventListener('DOMContentLoaded', () => {${readiness(condition)}});`);
    await tab.goto(url);
    await tab.waitForFunction(() => window.bitmoraReady !== undefined);
    const time = await tab.evaluate(() => window.bitmoraReady);
    const controlled = await tab.evaluate(() => Boolean(navigator.serviceWorker && navigator.serviceWorker.controller));
    await tab.close();
    return {time, controlled};
  };
  const installed = await context.newPage();
  await installed.goto(returning.url);
  await installed.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await installed.close();
  const times = {static: [], first: [], returning: []};
  let controlled = 0;
  for (let i = 0; i < LOADS; ++i) {
    times.static.push((await loadTime(first.url + 'static.html',
      "document.querySelectorAll('[data-control-id]').length === 28", true)).time);
    times.first.push((await loadTime(first.url, dialogReady, true)).time);
    const back = await loadTime(returning.url, dialogReady, false);
    times.returning.push(back.time);
    controlled += back.controlled ? 1 : 0;
  }
  first.close();
  returning.close();
  rmSync(folder, {recursive: true, force: true});
  const [staticMs, siteMs, returnMs] = [median(times.static), median(times.first), median(times.returning)];

  // Keystrokes. The program's share: an edit of the value field (the event
  // a key makes) to every bit field updated, timed in the page. And a real
  // key end to end: its keydown to the page's next task after the event the
  // program takes, which includes the browser's own input handling.
  const tab = await context.newPage();
  await tab.goto(server.url);
  await tab.waitForFunction(() => document.activeElement?.dataset?.controlId === '30002');
  await tab.getByRole('radio', {name: '8', exact: true}).click();
  const value = tab.getByRole('textbox', {name: 'value', exact: true});
  await value.click({clickCount: 3});
  await tab.keyboard.type('1');
  const programMs = await tab.evaluate(async (count) => {
    const field = document.querySelector('[aria-label="value"]');
    const low = document.querySelector('[aria-label="bits 7..0"]');
    const times = [];
    for (let i = 0; i < count; ++i) {
      const before = low.value;
      const start = performance.now();
      // A typed 2 as the page receives it, then Backspace.
      field.dispatchEvent(i % 2
        ? new KeyboardEvent('keydown', {key: 'Backspace', bubbles: true, cancelable: true})
        : new InputEvent('beforeinput', {inputType: 'insertText', data: '2', bubbles: true, cancelable: true}));
      for (let spins = 0; low.value === before && spins < 10000; ++spins) await Promise.resolve();
      times.push(performance.now() - start);
    }
    return times;
  }, KEYS);
  await tab.evaluate(() => {
    window.keyLatencies = [];
    let start = 0;
    const channel = new MessageChannel();
    channel.port1.onmessage = () => window.keyLatencies.push(performance.now() - start);
    // The program takes Backspace at its keydown and a typed character at
    // its beforeinput, each in the same task.
    document.addEventListener('keydown', (event) => {
      start = performance.now();
      if (event.key === 'Backspace') channel.port2.postMessage(0);
    }, true);
    document.addEventListener('beforeinput', () => channel.port2.postMessage(0), true);
  });
  for (let i = 0; i < KEYS; ++i) await tab.keyboard.press(i % 2 ? 'Backspace' : '2');
  const keyMs = await tab.evaluate(() => window.keyLatencies);
  await value.click({clickCount: 3});
  await tab.keyboard.type('-9');
  const low = await tab.getByRole('textbox', {name: 'bits 7..0'}).inputValue();
  const boxes = await tab.getByRole('alertdialog').count();
  await tab.close();

  console.log(`load to ready for input (median of ${LOADS} each, taken in turn): static page of 28 controls ` +
    `${staticMs.toFixed(1)} ms; page, first visit ${siteMs.toFixed(1)} ms, ratio ${(siteMs / staticMs).toFixed(2)}; ` +
    `page, return through its service worker (${controlled} of ${LOADS} loads) ${returnMs.toFixed(1)} ms, ` +
    `ratio ${(returnMs / staticMs).toFixed(2)}`);
  console.log(sizeLine);
  console.log(`edit of the value field to all bit fields updated: median ${median(programMs).toFixed(3)} ms, ` +
    `worst ${Math.max(...programMs).toFixed(3)} ms over ${programMs.length} edits`);
  console.log(`real key, keydown to the next task after its input: median ${median(keyMs).toFixed(3)} ms ` +
    `over ${keyMs.length} keys (then -9 typed: bits 7..0 ${low}, ${boxes} boxes open)`);
} finally {
  await browser.close();
  await server.close();
}
