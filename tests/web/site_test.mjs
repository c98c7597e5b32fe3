// The built site from outside, as a user and a screen reader meet it: real
// key and mouse input in headless Chromium, controls found by their role and
// accessible name, the layout measured against the Windows program's.
//   node tests/web/site_test.mjs build/web/site [screenshot.png]
import {resolve} from 'node:path';
import {mkdirSync} from 'node:fs';
import {dirname} from 'node:path';
import {launch, serve} from './chromium.mjs';

const site = resolve(process.argv[2] || 'build/web/site');
const shot = resolve(process.argv[3] || resolve(site, '../shots/page.png'));

// Template 101 in dialog units, and the Windows program's base units for
// its font (MS Shell Dlg 8 at 96 dpi): where each control is on Windows.
const WINDOWS_BASE = {x: 6, y: 13};
const TEMPLATE = [
  [30002, 127, 108, 40, 14], [30001, 237, 200, 50, 14], [1025, 6, 25, 281, 59], [1026, 6, 88, 281, 107],
  [1006, 15, 44, 90, 13], [1008, 15, 107, 21, 14], [1009, 71, 107, 21, 14], [2, 6, 201, 44, 13],
  [1010, 87, 174, 40, 13], [1012, 127, 174, 40, 13], [1013, 15, 174, 72, 13], [1015, 227, 50, 20, 10],
  [1016, 227, 65, 20, 10], [1017, 255, 50, 20, 10], [1018, 255, 65, 20, 10], [1027, 227, 33, 43, 11],
  [1014, 15, 141, 137, 13], [1028, 159, 67, 21, 9], [1020, 15, 65, 139, 13], [1021, 109, 45, 35, 9],
  [1022, 136, 9, 18, 12], [1023, 186, 9, 18, 12], [1029, 236, 8, 18, 13],
];
const LAYOUT_TOLERANCE = 3;  // pixels

// The tab stops in template order at start-up: kind 1 and English are the
// checked radio buttons, the bit fields above bit 7 are disabled.
const TAB_ORDER = [30002, 30001, 1006, 1008, 1009, 2, 1012, 1015, 1020, 1022, 1029, 30002];

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures += 1;
}

async function focusedId(page) {
  return page.evaluate(() => Number(document.activeElement?.dataset?.controlId ?? 0));
}

async function openSite(context, url) {
  const page = await context.newPage();
  page.on('pageerror', (error) => check(false, 'page error: ' + error.message));
  await page.goto(url);
  await page.bringToFront();
  await page.waitForFunction(() => document.activeElement?.dataset?.controlId === '30002');
  return page;
}

const server = await serve(site);
const browser = await launch({width: 640, height: 480});
try {
  const {context} = browser;
  let page = await openSite(context, server.url);

  // Caption, page title, page icon, initial focus.
  check(await page.title() === 'Bitmora', 'the page title is the caption');
  check(await page.getByRole('dialog', {name: 'Bitmora'}).count() === 1, 'the dialog is named by its caption');
  check(await page.locator('link[rel=icon]').getAttribute('href') === 'icons/number.ico', 'icon 103 is the page icon');
  check(await focusedId(page) === 30002, 'the focus starts on "0 <--> 1"');

  // Every control by role and name.
  const named = [
    ['button', '0 <--> 1'], ['button', 'Exit'], ['button', "0's"], ['button', "1's"], ['button', 'CANCEL'],
    ['textbox', 'value'], ['textbox', 'bits 63..32'], ['textbox', 'bits 31..16'], ['textbox', 'bits 15..8'],
    ['textbox', 'bits 7..0'], ['textbox', 'range'], ['textbox', 'language'],
    ['radio', '1'], ['radio', '2'], ['radio', '4'], ['radio', '8'], ['radio', 'English'], ['radio', 'Romanian'],
    ['group', 'VALUE'], ['group', 'REPRESENTATION'],
  ];
  for (const [role, name] of named)
    check(await page.getByRole(role, {name, exact: true}).count() === 1, `one ${role} named "${name}"`);
  check(await page.locator('[data-control-id]').count() === 28, 'every control carries its id (28)');

  // Tab through the tab stops in template order, and back.
  const reached = [];
  for (let i = 0; i < TAB_ORDER.length; ++i) {
    if (i > 0) await page.keyboard.press('Tab');
    reached.push(await focusedId(page));
  }
  check(JSON.stringify(reached) === JSON.stringify(TAB_ORDER), `Tab in template order: ${reached.join(' ')}`);
  await page.keyboard.press('Shift+Tab');
  check(await focusedId(page) === 1029, 'Shift+Tab goes back');

  // Screenshot, and each control where the Windows program has it.
  mkdirSync(dirname(shot), {recursive: true});
  await page.screenshot({path: shot});
  console.log(`screenshot: ${shot}`);
  const client = await page.locator('.bm-client').boundingBox();
  let worst = 0, worstId = 0;
  for (const [id, x, y, w, h] of TEMPLATE) {
    const element = page.locator(`[data-control-id="${id}"]`).first();
    const box = await element.evaluate((e) => {
      const r = (e.closest('.bm-control') || e).getBoundingClientRect();
      return {x: r.x, y: r.y, width: r.width, height: r.height};
    });
    const want = {x: Math.round(x * WINDOWS_BASE.x / 4), y: Math.round(y * WINDOWS_BASE.y / 8),
      width: Math.round(w * WINDOWS_BASE.x / 4), height: Math.round(h * WINDOWS_BASE.y / 8)};
    const off = Math.max(Math.abs(box.x - client.x - want.x), Math.abs(box.y - client.y - want.y),
      Math.abs(box.width - want.width), Math.abs(box.height - want.height));
    if (off > worst) [worst, worstId] = [off, id];
  }
  check(worst <= LAYOUT_TOLERANCE, `layout within ${LAYOUT_TOLERANCE} px of Windows (worst ${worst.toFixed(1)} px, control ${worstId})`);

  // Kind 2, -2 typed into the value field: its bits.
  await page.getByRole('radio', {name: '2', exact: true}).click();
  const value = page.getByRole('textbox', {name: 'value', exact: true});
  await value.click();
  await page.keyboard.press('End');
  for (let i = 0; i < 8; ++i) await page.keyboard.press('Backspace');
  await page.keyboard.type('-2');
  check(await page.getByRole('textbox', {name: 'bits 15..8'}).inputValue() === '11111111', 'kind 2, -2: bits 15..8 show 11111111');
  check(await page.getByRole('textbox', {name: 'bits 7..0'}).inputValue() === '11111110', 'kind 2, -2: bits 7..0 show 11111110');

  // A letter: the "Invalid Value" box, which has no owner and gives the
  // focus back when it closes.
  await page.keyboard.type('x');
  const box = page.getByRole('alertdialog');
  await box.waitFor();
  check(await box.getByText('Invalid Value').count() === 1, 'a letter shows "Invalid Value"');
  check(await box.getAttribute('data-box-icon') === 'warning', 'with the warning icon');
  check(await box.getByText('Error', {exact: true}).count() === 1, 'under the caption "Error"');
  await box.getByRole('button', {name: 'OK'}).click();
  await box.waitFor({state: 'detached'});
  check(await focusedId(page) === 1006, 'the focus returns to the value field');

  // A bad bit: the box's two lines, kept.
  await page.getByRole('textbox', {name: 'bits 7..0'}).click();
  await page.keyboard.press('End');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('1');
  await page.keyboard.type('1');
  const excess = page.getByRole('alertdialog');
  await excess.waitFor();
  const text = await excess.locator('.bm-box-text').innerText();
  check(text === '1 Bit in Excess !\n(The last bit is being removed)', `the excess bit box keeps its line break: ${JSON.stringify(text)}`);
  check(await excess.getAttribute('data-box-icon') === 'error', 'with the error icon');
  await page.keyboard.press('Enter');
  await excess.waitFor({state: 'detached'});

  // A number field refuses a typed letter without a word, but takes it
  // pasted (then corrects it, with its box); a paste notifies at once.
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], {origin: new URL(server.url).origin});
  const low = page.getByRole('textbox', {name: 'bits 7..0'});
  await low.click();
  const before = await low.inputValue();
  await page.keyboard.type('a');
  check(await low.inputValue() === before && await page.getByRole('alertdialog').count() === 0,
    'a letter typed into a bit field is refused');
  await value.click({clickCount: 3});
  await page.evaluate(() => navigator.clipboard.writeText('100'));
  await page.keyboard.press('Control+V');
  await page.waitForFunction(() => document.querySelector('[aria-label="bits 7..0"]').value === '01100100', null, {timeout: 5000})
    .then(() => check(true, 'pasting 100 into the value field shows 01100100'),
      () => check(false, 'pasting 100 into the value field shows 01100100'));
  await low.click({clickCount: 3});
  await page.evaluate(() => navigator.clipboard.writeText('1a'));
  await page.keyboard.press('Control+V');
  const pasted = page.getByRole('alertdialog');
  await pasted.waitFor();
  check(/Invalid input for bit/.test(await pasted.innerText()), 'a letter pasted into a bit field is taken, then corrected with its box');
  await page.keyboard.press('Enter');
  await pasted.waitFor({state: 'detached'});

  // The arrow keys move through a radio group and choose.
  await page.getByRole('radio', {name: '2', exact: true}).focus();
  await page.keyboard.press('ArrowDown');
  check(await focusedId(page) === 1017 && await page.getByRole('radio', {name: '4', exact: true}).isChecked(),
    'ArrowDown moves from kind 2 to kind 4 and checks it');
  check(await page.locator('[data-control-id="1021"]').innerText() === 'Integer(4)', 'and kind 4 is shown');

  // The dialog keeps working under an open box: a press on it makes it the
  // active window, Tab moves on, and the box's OK leaves the focus there.
  await value.click();
  await page.keyboard.press('End');
  await page.keyboard.type('q');
  const open = page.getByRole('alertdialog');
  await open.waitFor();
  await value.click();
  await page.keyboard.press('Tab');
  check(await focusedId(page) === 1008, 'Tab works in the dialog while a box is open');
  await open.getByRole('button', {name: 'OK'}).click();
  await open.waitFor({state: 'detached'});
  check(await focusedId(page) === 1008, 'the box closed, the focus stays with the control that had it last');

  // Romanian, then Esc ends the program; the page offers to start again.
  await page.getByRole('radio', {name: 'Romanian'}).click();
  check(await page.getByRole('group', {name: 'VALOARE'}).count() === 1, 'ro: the group box reads VALOARE');
  await page.keyboard.press('Escape');
  const ended = page.locator('#bitmora-ended');
  await ended.waitFor();
  check(/has ended/.test(await ended.innerText()), 'Esc ends Bitmora and the page says so');
  check(await page.locator('.bm-window').count() === 0, 'the dialog is gone');
  await page.getByRole('button', {name: 'Start Bitmora again'}).click();
  await page.waitForFunction(() => document.activeElement?.dataset?.controlId === '30002');
  check(await page.getByRole('group', {name: 'VALUE'}).count() === 1, 'started again, in English');
  await page.close();
} catch (error) {
  check(false, 'the test stopped: ' + error.message);
} finally {
  await browser.close();
  await server.close();
}
console.log(failures ? `${failures} checks failed` : 'all checks passed');
process.exit(failures ? 1 : 0);
