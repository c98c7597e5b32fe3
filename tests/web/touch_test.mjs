// The page on a phone and a tablet, as a finger meets it: Chromium's mobile
// emulation (touch, scale factor 2) at 320 x 480, 375 x 667 and 768 x 1024,
// upright and turned. The whole dialog fits without sideways scrolling, drawn
// at one scale (its Windows size where that fits) with every control where
// the template has it; taps at controls' centres and the text an on-screen
// keyboard commits choose kind 2, type -2 and open and close "Invalid Value";
// a tap puts the caret at the tapped character; focusing a field neither
// zooms nor moves the page. A screenshot of each size is saved. At 375 x 667
// each kind button and flag takes a tap anywhere nearer to it than to any
// other control (no dead gaps between 1, 2, 4 and 8), a tap at any
// control's centre still reaches it, and every target but the kind buttons
// meets WCAG 2.5.8 by its size or its spacing (their rows are 20 px apart at
// the scale that fits the template's dialog into 375 px).
//   node tests/web/touch_test.mjs build/web/site [shots folder]
import {mkdirSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {checklist, launch, serve} from './chromium.mjs';

const site = resolve(process.argv[2] || 'build/web/site');
const shots = resolve(process.argv[3] || resolve(site, '../shots'));
const SCREENS = [[320, 480], [375, 667], [768, 1024]];
const TOLERANCE = 1.5;  // pixels, for places measured against the scaled Windows layout

const {check, finish} = checklist();

async function ready(page) {
  await page.waitForFunction(() => document.activeElement?.dataset?.controlId === '30002');
}

// Every control's box and the window's, in CSS pixels of the viewport.
function layout(page) {
  return page.evaluate(() => {
    const rect = (element) => {
      const r = element.getBoundingClientRect();
      return {x: r.x, y: r.y, width: r.width, height: r.height};
    };
    const controls = {};
    for (const element of document.querySelectorAll('[data-control-id]'))
      controls[element.dataset.controlId] = rect(element.closest('.bm-control') || element);
    return {window: rect(document.querySelector('.bm-window')), controls,
      view: {width: document.documentElement.clientWidth, height: document.documentElement.clientHeight},
      scrollWidth: document.documentElement.scrollWidth};
  });
}

async function centre(locator) {
  const box = await locator.boundingBox();
  return [box.x + box.width / 2, box.y + box.height / 2];
}

async function tap(page, locator) {
  const [x, y] = await centre(locator);
  await page.touchscreen.tap(x, y);
}

// Where a tap puts the caret before character `at` of an edit: just right of
// that boundary, measured in the edit's own font and scale.
function caretPoint(edit, at) {
  return edit.evaluate((input, at) => {
    const style = getComputedStyle(input);
    const context = document.createElement('canvas').getContext('2d');
    context.font = style.font;
    const box = input.getBoundingClientRect();
    const scale = box.width / input.offsetWidth;
    const before = context.measureText(input.value.slice(0, at)).width;
    const step = context.measureText(input.value.charAt(at) || '0').width;
    const x = box.left + (input.clientLeft + parseFloat(style.paddingLeft) + before + step / 4 - input.scrollLeft) * scale;
    return [x, box.top + box.height / 2];
  }, at);
}

// The page where it fits: its Windows layout, which site_test.mjs measures
// against the Windows program's.
async function windowsLayout(context, url) {
  const page = await context.newPage();
  await page.setViewportSize({width: 1024, height: 768});
  await page.goto(url);
  await ready(page);
  const measured = await layout(page);
  await page.close();
  return measured;
}

// The whole window inside the viewport, no sideways scrolling, and every
// control where the Windows layout has it, at the window's one scale.
function checkFits(measured, windows, what) {
  const {window: frame, view, controls} = measured;
  check(measured.scrollWidth <= view.width, `${what}: no sideways scrolling (${measured.scrollWidth} <= ${view.width})`);
  check(frame.x >= 0 && frame.y >= 0 && frame.x + frame.width <= view.width && frame.y + frame.height <= view.height,
    `${what}: the whole window, title bar included, is inside the viewport`);
  const scale = frame.width / windows.window.width;
  check(scale <= 1 && Math.abs(frame.height / windows.window.height - scale) < 0.01,
    `${what}: one scale for the whole window, never larger than on Windows (${scale.toFixed(3)})`);
  let worst = 0, worstId = 0;
  for (const [id, want] of Object.entries(windows.controls)) {
    const got = controls[id];
    const off = Math.max(
      Math.abs(got.x - frame.x - (want.x - windows.window.x) * scale),
      Math.abs(got.y - frame.y - (want.y - windows.window.y) * scale),
      Math.abs(got.width - want.width * scale), Math.abs(got.height - want.height * scale));
    if (off > worst) [worst, worstId] = [off, id];
  }
  check(worst <= TOLERANCE, `${what}: every control at its place and size, scaled (worst ${worst.toFixed(2)} px, control ${worstId})`);
  return scale;
}

// Kind 2, -2 typed as an on-screen keyboard gives it, then a letter and its
// box, with nothing but taps.
async function touchSession(page, what) {
  const kind2 = page.getByRole('radio', {name: '2', exact: true});
  await tap(page, kind2);
  check(await kind2.isChecked() && await page.locator('[data-control-id="1021"]').innerText() === 'Integer(2)',
    `${what}: a tap on "2" chooses kind 2`);

  const value = page.getByRole('textbox', {name: 'value', exact: true});
  const before = await page.evaluate(() => [visualViewport.scale, scrollX, scrollY,
    JSON.stringify(document.querySelector('.bm-window').getBoundingClientRect())]);
  const text = await value.inputValue();
  const [x, y] = await caretPoint(value, text.length);
  await page.touchscreen.tap(x, y);
  const caret = await value.evaluate((input) => document.activeElement === input && input.selectionStart);
  check(caret === text.length, `${what}: a tap after the value's text puts the caret there (${caret})`);
  const after = await page.evaluate(() => [visualViewport.scale, scrollX, scrollY,
    JSON.stringify(document.querySelector('.bm-window').getBoundingClientRect())]);
  check(JSON.stringify(after) === JSON.stringify(before), `${what}: focusing the field neither zooms nor moves the page`);

  // The keyboard's delete key, then what it commits, a character at a time.
  for (let i = 0; i < text.length; ++i) await page.keyboard.press('Backspace');
  for (const character of '-2') await page.keyboard.insertText(character);
  const high = await page.getByRole('textbox', {name: 'bits 15..8'}).inputValue();
  const low = await page.getByRole('textbox', {name: 'bits 7..0'}).inputValue();
  check(high === '11111111' && low === '11111110', `${what}: -2 shows 11111111 and 11111110 (${high} ${low})`);

  await page.keyboard.insertText('x');
  const box = page.getByRole('alertdialog');
  await box.waitFor();
  check(await box.getByText('Invalid Value').count() === 1, `${what}: a letter opens "Invalid Value"`);
  const frame = await box.boundingBox(), view = page.viewportSize();
  check(frame.x >= 0 && frame.y >= 0 && frame.x + frame.width <= view.width && frame.y + frame.height <= view.height,
    `${what}: the box is inside the viewport`);
  await tap(page, box.getByRole('button', {name: 'OK'}));
  await box.waitFor({state: 'detached'});
  check(true, `${what}: a tap on OK closes the box`);

  // A tap inside a bit field: the caret before the tapped character.
  const field = page.getByRole('textbox', {name: 'bits 7..0'});
  const [fx, fy] = await caretPoint(field, 5);
  await page.touchscreen.tap(fx, fy);
  const at = await field.evaluate((input) => document.activeElement === input && input.selectionStart);
  check(at === 5, `${what}: a tap between bits 3 and 2 puts the caret there (${at})`);
}

// Every enabled target of the dialog (a radio button with its reach), in CSS
// pixels: [id, left, top, right, bottom].
function targets(page) {
  return page.evaluate(() => [...document.querySelectorAll('.bm-window [data-control-id]')].filter((element) =>
    (element.tagName === 'BUTTON' || element.tagName === 'INPUT') && !element.disabled).map((element) => {
    const box = element.closest('.bm-control') || element;
    const r = box.getBoundingClientRect();
    const reach = getComputedStyle(box, '::before');
    const scale = r.width / box.offsetWidth;
    const out = (side) => reach.content !== 'none' ? (parseFloat(reach.getPropertyValue('--bm-reach-' + side)) || 0) * scale : 0;
    return [element.dataset.controlId, r.left - out('left'), r.top - out('top'), r.right + out('right'), r.bottom + out('bottom')];
  }));
}

// WCAG 2.5.8: a target of 24 by 24 CSS pixels, or one whose 24-pixel circle
// around its centre meets no other target and no other small one's circle.
function smallAndCrowded(all) {
  const small = all.filter(([, l, t, r, b]) => r - l < 24 || b - t < 24);
  const centre = ([, l, t, r, b]) => [(l + r) / 2, (t + b) / 2];
  const near = (x, y, [, l, t, r, b]) => Math.hypot(Math.max(l - x, 0, x - r), Math.max(t - y, 0, y - b));
  return small.filter((target) => {
    const [x, y] = centre(target);
    return all.some((other) => other !== target && near(x, y, other) < 12) ||
      small.some((other) => other !== target && Math.hypot(x - centre(other)[0], y - centre(other)[1]) < 24);
  }).map(([id]) => id);
}

// Taps in the gaps: between 1 and 2, 1 and 4, 2 and 8, at the corner where
// the four meet, and just beside each flag; then a tap at every control's
// centre finds that control.
async function reachSession(page, what) {
  const box = async (id) => page.locator(`[data-control-id="${id}"]`).evaluate((e) => {
    const r = (e.closest('.bm-control') || e).getBoundingClientRect();
    return {l: r.left, t: r.top, r: r.right, b: r.bottom};
  });
  const [k1, k2, k4, k8, uk, ro] = await Promise.all([1015, 1016, 1017, 1018, 1022, 1023].map(box));
  const taps = [
    ['between 1 and 2', (k1.l + k1.r) / 2, (k1.b + k2.t) / 2 - 1, 1015],
    ['between 1 and 2', (k1.l + k1.r) / 2, (k1.b + k2.t) / 2 + 1, 1016],
    ['between 1 and 4', (k1.r + k4.l) / 2 - 1, (k1.t + k1.b) / 2, 1015],
    ['between 1 and 4', (k1.r + k4.l) / 2 + 1, (k1.t + k1.b) / 2, 1017],
    ['between 2 and 8', (k2.r + k8.l) / 2 + 1, (k2.t + k2.b) / 2, 1018],
    ['where the four meet', (k1.r + k4.l) / 2 - 1, (k1.b + k2.t) / 2 + 1, 1016],
    ['where the four meet', (k1.r + k4.l) / 2 + 1, (k1.b + k2.t) / 2 - 1, 1017],
    ['beside "ro"', ro.r + 3, (ro.t + ro.b) / 2, 1023],
    ['below "uk"', (uk.l + uk.r) / 2, uk.b + 2, 1022],
  ];
  for (const [where, x, y, id] of taps) {
    await page.touchscreen.tap(x, y);
    const checked = await page.locator(`[data-control-id="${id}"]`).isChecked();
    check(checked, `${what}: a tap ${where} (${x.toFixed(1)}, ${y.toFixed(1)}) chooses ${id}`);
  }
  const missed = await page.evaluate(() => [...document.querySelectorAll('.bm-window [data-control-id]')].filter((e) => {
    // (A frame and a disabled control let a press through, as on Windows.)
    const box = e.closest('.bm-control') || e;
    if (box.style.display === 'none' || box.tagName === 'FIELDSET' || e.disabled) return false;
    const r = box.getBoundingClientRect();
    const there = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    return !there || (there.closest('.bm-control') || there) !== box && !box.contains(there);
  }).map((e) => e.dataset.controlId));
  check(!missed.length, `${what}: a tap at every enabled control's centre finds it (not: ${missed.join(' ')})`);
  const crowded = smallAndCrowded(await targets(page));
  check(crowded.every((id) => ['1015', '1016', '1017', '1018'].includes(id)),
    `${what}: every target but the kind buttons meets WCAG 2.5.8 by size or spacing (not: ${crowded.join(' ')})`);
}

const server = await serve(site);
const browser = await launch({width: 375, height: 667}, {deviceScaleFactor: 2, isMobile: true, hasTouch: true});
await finish(async () => {
  const {context} = browser;
  mkdirSync(shots, {recursive: true});
  const windows = await windowsLayout(context, server.url);

  // What the on-screen keyboard offers, and what makes a browser zoom.
  const page = await context.newPage();
  await page.goto(server.url);
  await ready(page);
  const fields = await page.evaluate(() => [...document.querySelectorAll('.bm-edit')].map((input) =>
    [input.getAttribute('aria-label'), input.inputMode, parseFloat(getComputedStyle(input).fontSize)]));
  check(fields.every(([name, mode]) => mode === (name.startsWith('bits') ? 'numeric' : 'text')),
    'bit fields offer the digits, the other fields the text keyboard (minus, digits, blanks, commas)');
  check(fields.every(([, , size]) => size >= 16), 'every field\'s font is at least 16 px, so no browser zooms onto it');
  await page.close();

  for (const [width, height] of SCREENS) {
    for (const [w, h, name] of [[width, height, 'upright'], [height, width, 'turned']]) {
      const what = `${w} x ${h}`;
      const tab = await context.newPage();
      tab.on('pageerror', (error) => check(false, `${what}: page error: ${error.message}`));
      await tab.setViewportSize({width: w, height: h});
      await tab.goto(server.url);
      await ready(tab);
      const scale = checkFits(await layout(tab), windows, what);
      if (Math.max(w, h) >= 768) check(scale === 1, `${what}: at its Windows size where it fits`);
      if (w === 375 && h === 667) await reachSession(tab, what);
      await touchSession(tab, what);
      await tab.screenshot({path: join(shots, `page-${w}x${h}.png`)});
      // Turned while open: the window fits again.
      await tab.setViewportSize({width: h, height: w});
      await tab.waitForFunction(() => document.documentElement.clientWidth === innerWidth);
      checkFits(await layout(tab), windows, `${what} turned ${name === 'upright' ? 'sideways' : 'upright'} while open`);
      await tab.close();
    }
  }
  console.log(`screenshots: ${shots}/page-WxH.png`);
}, async () => {
  await browser.close();
  await server.close();
});
