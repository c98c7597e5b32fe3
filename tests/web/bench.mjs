// The page's figures, side by side in one headless Chromium (a benchmark,
// not a test: it prints, it does not judge): the time a student waits from
// opening the page to a first key answered. As soon as the value field is
// visible the driver triple-clicks it and types "-2" through real input
// (the browser's own mouse and keyboard events), and the clock, read in the
// page from the start of its navigation, stops when bits 7..0 hold
// 11111110. The page and a yardstick are loaded in turn, pair by pair:
//   - a first visit, each load in a new browser context (no HTTP cache, no
//     code cache, no service worker);
//   - a return, in a context kept for each side: the page through its
//     service worker, the yardstick from the HTTP cache;
//   - a first visit with the CPU slowed four times (a cheap phone).
// The yardstick is a static page of the same 28 controls at the same
// pixels, its style inline as the page's is, and one inline input handler
// that writes the bits: what a page without a program would cost.
//   node tests/web/bench.mjs build/web/site [--pairs N]
// With --size it only checks the site's transfer size against its limit
// (a test); with --trace it shows where the time of one first visit of
// each goes: the page's main thread in Chromium's trace, the parts of its
// longer tasks, and its first paint.
import {gzipSync} from 'node:zlib';
import {cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {cpus, loadavg, tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {chromium} from 'playwright-core';
import {CHROMIUM, FLAGS, serve} from './chromium.mjs';

const site = resolve(process.argv[2] || 'build/web/site');
const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? Number(process.argv[at + 1]) : fallback;
};
const PAIRS = option('--pairs', 21);
const SIZE_LIMIT_KB = 100;
const VIEWPORT = {width: 640, height: 480};
// The host's answer for every file: kept for ten minutes, as GitHub Pages
// serves a site.
const CACHE_CONTROL = 'max-age=600';

function files(folder) {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? files(path) : [path];
  });
}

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

const VALUE = '[data-control-id="1006"]';
const LOW_BITS = '[data-control-id="1012"]';
const TYPED = '-2';
const EXPECTED = '11111110';

// In each page from its first script on (an init script, outside the
// page's policy): the moments, from the start of navigation, at which the
// value field is first in a frame (then the driver is told where it is),
// the first press and key reach the page, bits 7..0 are written with
// EXPECTED (every write of a field's value is looked at as it is made),
// and the first frame that shows them.
const probe = `(() => {
  const bench = window.bitmoraBench = {};
  const held = () => { const low = document.querySelector('${LOW_BITS}'); return Boolean(low) && low.value === '${EXPECTED}'; };
  const value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
  Object.defineProperty(HTMLInputElement.prototype, 'value', {
    configurable: true, enumerable: value.enumerable, get: value.get,
    set(text) {
      value.set.call(this, text);
      if (bench.visible !== undefined && bench.bits === undefined && held()) bench.bits = performance.now();
    },
  });
  addEventListener('mousedown', () => { if (bench.press === undefined) bench.press = performance.now(); }, true);
  addEventListener('keydown', () => { if (bench.key === undefined) bench.key = performance.now(); }, true);
  const frame = () => {
    const now = performance.now();
    if (bench.visible === undefined) {
      const field = document.querySelector('${VALUE}');
      const box = field && field.checkVisibility() ? field.getBoundingClientRect() : null;
      if (box && box.width > 0 && box.height > 0) {
        bench.visible = now;
        bitmoraBenchVisible(box.x + box.width / 2, box.y + box.height / 2);
      }
    } else if (bench.bits !== undefined || held()) {
      if (bench.bits === undefined) bench.bits = now;
      bench.shown = now;
      const navigation = performance.getEntriesByType('navigation')[0];
      bench.fromCache = navigation.transferSize === 0;
      bench.controlled = Boolean(navigator.serviceWorker && navigator.serviceWorker.controller);
      bench.boxes = document.querySelectorAll('[role="alertdialog"]').length;
      return;
    }
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
})();`;

// The driver's side of one context: each page in it runs the probe and
// tells the driver where the value field is.
let fieldShown = null;
async function prepare(context) {
  await context.exposeBinding('bitmoraBenchVisible', (source, x, y) => fieldShown && fieldShown({x, y}));
  await context.addInitScript(probe);
  return context;
}

// `url` opened in `tab`, its value field typed into as soon as it is seen,
// until the bits are shown; its moments in ms from the start of navigation.
async function typeInto(tab, url) {
  const shown = new Promise((done) => { fieldShown = done; });
  await tab.goto(url, {waitUntil: 'commit'});
  const {x, y} = await shown;
  fieldShown = null;
  await tab.mouse.click(x, y, {clickCount: 3});
  await tab.keyboard.type(TYPED);
  await tab.waitForFunction(() => window.bitmoraBench.shown !== undefined, null, {timeout: 10000});
  return tab.evaluate(() => window.bitmoraBench);
}

// One load of `url` in `context`, typed into.
async function load(context, url, throttle) {
  const tab = await context.newPage();
  if (throttle) await (await context.newCDPSession(tab)).send('Emulation.setCPUThrottlingRate', {rate: throttle});
  const moments = await typeInto(tab, url);
  await tab.close();
  return moments;
}

// The yardstick, made from the page as the program leaves it: its markup
// without scripts, links and policy, each field's text and each radio
// button's check as markup, the page's style rules in one style element,
// and one input handler that writes the low eight bits of the value.
async function yardstick(browser, url) {
  const context = await browser.newContext({viewport: VIEWPORT});
  const tab = await context.newPage();
  await tab.goto(url);
  await tab.waitForFunction(() => document.activeElement?.dataset?.controlId === '30002');
  await tab.waitForTimeout(300);
  const markup = await tab.evaluate(() => {
    const live = [...document.querySelectorAll('input')];
    const copy = document.documentElement.cloneNode(true);
    [...copy.querySelectorAll('input')].forEach((input, i) => {
      if (live[i].value) input.setAttribute('value', live[i].value);
      if (live[i].checked) input.setAttribute('checked', '');
    });
    copy.querySelectorAll('script, style, link, meta[http-equiv], noscript').forEach((element) => element.remove());
    const rules = [...document.styleSheets].flatMap((sheet) => [...sheet.cssRules].map((rule) => rule.cssText));
    const style = document.createElement('style');
    style.textContent = rules.join('\n');
    copy.querySelector('head').prepend(style);
    const charset = copy.querySelector('meta[charset]');
    if (charset) copy.querySelector('head').prepend(charset);
    return '<!doctype html>\n' + copy.outerHTML;
  });
  await context.close();
  const handler = `<script>
(function () {
  var value = document.querySelector('${VALUE}'), low = document.querySelector('${LOW_BITS}');
  value.addEventListener('input', function () {
    var number = parseInt(value.value, 10);
    if (!isNaN(number)) low.value = (number & 255).toString(2).padStart(8, '0');
  });
})();
</script>`;
  return markup.replace('</body>', handler + '</body>');
}

// One first visit of `url`, traced: the page's main thread from the start
// of navigation: each task of at least `least` ms, and in it the parts
// that tell where its time goes, nested as they ran.
const PARTS = new Set(['ParseHTML', 'EvaluateScript', 'v8.compile', 'FunctionCall', 'StyleElement::processStyleSheet',
  'UpdateLayoutTree', 'Layout', 'Paint', 'EventDispatch', 'wasm.SyncCompile', 'wasm.CompileLazy',
  'wasm.OnBytesReceived', 'wasm.FinishStreaming']);
async function trace(browser, url, least = 0.5) {
  const context = await prepare(await browser.newContext({viewport: VIEWPORT}));
  const tab = await context.newPage();
  await browser.startTracing(tab, {categories: ['devtools.timeline', 'v8', 'v8.wasm', 'blink', 'blink.user_timing', 'loading']});
  const moments = await typeInto(tab, url);
  const {traceEvents} = JSON.parse((await browser.stopTracing()).toString());
  await context.close();
  const main = traceEvents.find((event) => event.name === 'thread_name' && event.args.name === 'CrRendererMain' &&
    traceEvents.some((other) => other.pid === event.pid && other.name === 'ParseHTML'));
  const start = traceEvents.filter((event) => event.name === 'navigationStart' && event.ts <= main.ts)
    .sort((a, b) => b.ts - a.ts)[0] || traceEvents.find((event) => event.name === 'navigationStart');
  const events = traceEvents.filter((event) => event.pid === main.pid && event.tid === main.tid && event.ph === 'X' &&
    event.dur >= least * 1000 && event.ts >= start.ts).sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const open = [];  // the ends of the events shown that enclose this one
  let taskEnd = 0;
  const lines = [];
  for (const event of events) {
    const task = event.ts >= taskEnd;
    if (!task && !PARTS.has(event.name)) continue;
    if (task) taskEnd = event.ts + event.dur;
    while (open.length && open[open.length - 1] <= event.ts) open.pop();
    const what = event.args?.data?.url ? ' ' + event.args.data.url.replace(/^.*\//, '') : '';
    lines.push(`${ms((event.ts - start.ts) / 1000)} ${ms(event.dur / 1000)}  ${'  '.repeat(open.length)}${event.name}${what}`);
    open.push(event.ts + event.dur);
  }
  const paint = traceEvents.find((event) => event.pid === main.pid && event.name === 'firstContentfulPaint');
  if (paint) lines.push(`first contentful paint at ${((paint.ts - start.ts) / 1000).toFixed(1)} ms`);
  lines.push(`field visible ${moments.visible.toFixed(1)} ms, press ${moments.press.toFixed(1)} ms, ` +
    `bits ${moments.bits.toFixed(1)} ms (traced, so slower than untraced)`);
  return lines.join('\n');
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b), half = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2;
};
const ms = (value) => value.toFixed(1).padStart(6);
const spread = (values) => `${ms(Math.min(...values))} ${ms(median(values))} ${ms(Math.max(...values))}`;

// One condition: PAIRS pairs, the page then the yardstick, each load made
// by `contextOf` (a new context, or the side's kept one).
async function condition(title, contextOf, throttle, urls, notes) {
  const runs = {page: [], yardstick: []};
  for (let i = 0; i < PAIRS; ++i) {
    for (const side of ['page', 'yardstick']) {
      const {context, fresh} = await contextOf(side);
      runs[side].push(await load(context, urls[side], throttle));
      if (fresh) await context.close();
    }
  }
  const ready = (side) => runs[side].map((run) => run.bits);
  const ratios = runs.page.map((run, i) => run.bits / runs.yardstick[i].bits);
  const part = (side, from, to) => median(runs[side].map((run) => run[to] - (from ? run[from] : 0)));
  const lines = [`${title}, ${PAIRS} pairs (ms from navigation start; min, median, max)`];
  for (const side of ['page', 'yardstick']) {
    lines.push(`  ${side === 'page' ? 'Bitmora  ' : 'yardstick'}  ready (11111110 in bits 7..0) ${spread(ready(side))}` +
      `   | medians: field visible ${ms(part(side, '', 'visible'))}, press ${ms(part(side, '', 'press'))},` +
      ` first key to bits ${ms(part(side, 'key', 'bits'))}, bits in a frame ${ms(part(side, '', 'shown'))}`);
  }
  lines.push(`  ratio, pair by pair: median ${median(ratios).toFixed(2)} (${Math.min(...ratios).toFixed(2)} to ` +
    `${Math.max(...ratios).toFixed(2)}); load to field visible: ` +
    `${(part('page', '', 'visible') / part('yardstick', '', 'visible')).toFixed(2)}`);
  if (notes) lines.push('  ' + notes(runs));
  const boxes = runs.page.filter((run) => run.boxes).length;
  if (boxes) lines.push(`  a message box stood open after ${boxes} of the page's loads`);
  console.log(lines.join('\n'));
}

const folder = mkdtempSync(join(tmpdir(), 'bitmora-bench-'));
cpSync(site, join(folder, 'site'), {recursive: true});
cpSync(join(site, 'icons'), join(folder, 'yardstick', 'icons'), {recursive: true});
const server = await serve(folder, {}, {}, CACHE_CONTROL);
const browser = await chromium.launch({executablePath: CHROMIUM, headless: true, args: FLAGS});
try {
  const urls = {page: server.url + 'site/', yardstick: server.url + 'yardstick/'};
  writeFileSync(join(folder, 'yardstick', 'index.html'), await yardstick(browser, urls.page));
  const [cores, load1] = [cpus().length, loadavg()[0]];
  console.log(`${new Date().toISOString()}, ${cores} cores (${cpus()[0].model}), load average ${load1.toFixed(2)}; ` +
    `${browser.version()} headless; files served by Node on 127.0.0.1 with Cache-Control: ${CACHE_CONTROL}`);
  if (process.argv.includes('--trace')) {
    for (const side of ['page', 'yardstick']) {
      await trace(browser, urls[side]);  // the browser's own first start, not counted
      console.log(`${side === 'page' ? 'Bitmora' : 'yardstick'}, a first visit (start ms, duration ms, event):\n` +
        await trace(browser, urls[side]));
    }
    process.exit(0);
  }
  const fresh = async () => ({context: await prepare(await browser.newContext({viewport: VIEWPORT})), fresh: true});

  await condition('first visit (a new browser context for each load)', fresh, 0, urls);

  // A context for each side, where the page's worker is installed and has
  // answered twice, and the yardstick has been loaded twice.
  const kept = {};
  for (const side of ['page', 'yardstick']) {
    kept[side] = await prepare(await browser.newContext({viewport: VIEWPORT}));
    const tab = await kept[side].newPage();
    await tab.goto(urls[side]);
    if (side === 'page') await tab.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await tab.close();
    for (let i = 0; i < 2; ++i) await load(kept[side], urls[side], 0);
  }
  await condition('return (the page through its service worker, the yardstick from the HTTP cache)',
    async (side) => ({context: kept[side], fresh: false}), 0, urls,
    (runs) => `loads through the worker: ${runs.page.filter((run) => run.controlled).length} of ${PAIRS}; ` +
      `yardstick loads from the HTTP cache: ${runs.yardstick.filter((run) => run.fromCache).length} of ${PAIRS}`);
  for (const side of ['page', 'yardstick']) await kept[side].close();

  await condition('first visit at 4x CPU throttle', fresh, 4, urls);
  console.log(sizeLine);
  console.log(`load average after: ${loadavg()[0].toFixed(2)}`);
} finally {
  await browser.close();
  await server.close();
  rmSync(folder, {recursive: true, force: true});
}
