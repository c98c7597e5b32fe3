// The built site from outside, as a user and a screen reader meet it: real
// key and mouse input in headless Chromium, controls found by their role and
// accessible name, the layout measured against the Windows program's.
//   node tests/web/site_test.mjs build/web/site [screenshot.png]
import {dirname, resolve} from 'node:path';
import {mkdirSync, readFileSync} from 'node:fs';
import {fileURLToPath} from 'node:url';
import {launch, serve} from './chromium.mjs';

const site = resolve(process.argv[2] || 'build/web/site');
const shot = resolve(process.argv[3] || resolve(site, '../shots/page.png'));
const sources = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

// Dialog 101 as bitmora.rc has it, in template order: each control's text,
// id and rectangle in dialog units; and the names that app/side_description.h
// gives the controls that show no label of their own (their English names).
const IDS = Object.fromEntries([...readFileSync(resolve(sources, 'resources/resource_ids.h'), 'utf8')
  .matchAll(/#define (\w+) (-?\d+)/g)].map(([, name, value]) => [name, Number(value)]));
const CONTROLS = [...readFileSync(resolve(sources, 'resources/bitmora.rc'), 'utf8')
  .matchAll(/^\s*CONTROL "((?:[^"]|"")*)", (-?\w+), "(\w+)", [^,]+, (\d+), (\d+), (\d+), (\d+)/gm)]
  .map(([, text, id, type, x, y, w, h]) => ({text: text.replace(/""/g, '"'), id: IDS[id] ?? Number(id), type,
    x: Number(x), y: Number(y), w: Number(w), h: Number(h)}));
const NAMES = Object.fromEntries([...readFileSync(resolve(sources, 'app/side_description.h'), 'utf8')
  .matchAll(/\{(IDC_\w+), "([^"]*)", "[^"]*"\}/g)].map(([, id, name]) => [IDS[id], name]));

// The Windows program's base units for its font (MS Shell Dlg 8 at 96 dpi):
// where each control is on Windows, relative to the client area, which
// stands at the template's 40, 40 dialog units.
const WINDOWS_BASE = {x: 6, y: 13};
const WINDOWS_CLIENT = {x: 60, y: 65};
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

// The centre of a control's box on the screen (a radio button's label, a
// group box's frame), and a press of the real mouse there.
async function centre(page, selector) {
  return page.locator(selector).first().evaluate((e) => {
    const r = (e.closest('.bm-control') || e).getBoundingClientRect();
    return {x: r.x + r.width / 2, y: r.y + r.height / 2};
  });
}
async function pressAt(page, selector) {
  const {x, y} = await centre(page, selector);
  await page.mouse.click(x, y);
}
const control = (id) => `[data-control-id="${id}"]`;
const spaced = (text) => text.replace(/\s+/g, ' ').trim();  // as a name computation collapses blanks

// Each control's role and name in the browser's accessibility tree, in
// template order, as an assistive technology reads them. A static text's
// own element is a plain container; its text is what is read.
async function accessibleControls(page) {
  const cdp = await page.context().newCDPSession(page);
  const {root} = await cdp.send('DOM.getDocument', {depth: -1});
  const elements = [];
  (function walk(node, parent) {
    const attributes = node.attributes || [];
    for (let i = 0; i < attributes.length; i += 2)
      if (attributes[i] === 'data-index') elements[Number(attributes[i + 1])] = node.nodeName === 'LEGEND' ? parent : node;
    for (const child of node.children || []) walk(child, node);
  })(root, null);
  const {nodes} = await cdp.send('Accessibility.getFullAXTree');
  const byElement = new Map(nodes.filter((n) => n.backendDOMNodeId).map((n) => [n.backendDOMNodeId, n]));
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  await cdp.detach();
  return elements.map((element) => {
    const node = element && byElement.get(element.backendNodeId);
    if (!node) return {role: 'none', name: ''};
    const role = node.role?.value ?? 'none', name = node.name?.value ?? '';
    if (name || !['generic', 'none'].includes(role)) return {role, name};
    const texts = (node.childIds || []).map((id) => byId.get(id)).filter((c) => c?.role?.value === 'StaticText');
    return texts.length ? {role: 'StaticText', name: texts.map((t) => t.name?.value ?? '').join('')} : {role, name};
  });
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
  check(client.x === WINDOWS_CLIENT.x && client.y === WINDOWS_CLIENT.y,
    `the client area stands at ${WINDOWS_CLIENT.x}, ${WINDOWS_CLIENT.y} (${client.x}, ${client.y})`);
  let worst = 0, worstId = 0;
  for (const {id, x, y, w, h} of CONTROLS.filter((control) => control.id !== -1)) {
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

  // The 28 controls' accessible names: the name that app/side_description.h
  // gives, else the control's text in the template (the kind label's as
  // start-up writes it).
  const shownAtStart = {[IDS.IDC_KIND_LABEL]: 'Integer(1)'};
  const seen = await accessibleControls(page);
  check(seen.length === CONTROLS.length && CONTROLS.length === 28, `28 controls in the accessibility tree (${seen.length})`);
  const misnamed = CONTROLS.map((c, i) => ({want: spaced(NAMES[c.id] ?? shownAtStart[c.id] ?? c.text),
    got: seen[i] || {role: 'none', name: ''}, id: c.id}))
    .filter(({want, got}) => spaced(got.name) !== want || ['generic', 'none'].includes(got.role));
  check(misnamed.length === 0, 'every control has its role and its name in the accessibility tree' +
    misnamed.map(({want, got, id}) => `\n     ${id}: ${got.role} "${got.name}", expected "${want}"`).join(''));

  // The real mouse pressed at the centre of every enabled control (kind 8
  // enables them all) reaches that control: nothing lies over it. A group
  // box lets the press through, as the dialog manager's does. The presses
  // are caught before the page sees them, so they change nothing.
  await pressAt(page, control(1018));
  check(await page.getByRole('radio', {name: '8', exact: true}).isChecked(), 'kind 8 chosen with the mouse');
  await page.evaluate(() => {
    window.pressed = null;
    window.catchPress = (event) => {
      if (event.type === 'mousedown') window.pressed = event.target;
      event.preventDefault();
      event.stopPropagation();
    };
    for (const type of ['mousedown', 'mouseup', 'click']) window.addEventListener(type, window.catchPress, true);
  });
  const covered = [];
  for (let i = 0; i < CONTROLS.length; ++i) {
    const selector = `.bm-client [data-index="${i}"]`;
    const {x, y} = await centre(page, selector);
    await page.mouse.click(x, y);
    const reached = await page.locator(selector).evaluate((e) => {
      const box = e.closest('.bm-control') || e;
      if (box.disabled || box.classList.contains('bm-disabled')) return 'disabled';
      const pressed = window.pressed;
      if (box.tagName === 'FIELDSET') {
        const onFrame = box === pressed || (box.contains(pressed) && pressed.tagName === 'LEGEND');
        return pressed && !onFrame ? 'through' : 'stopped';
      }
      if (pressed && box.contains(pressed)) return 'reached';
      return `covered by ${pressed?.closest('[data-control-id]')?.dataset.controlId ?? pressed?.tagName}`;
    });
    if (!['reached', 'through'].includes(reached)) covered.push(`${CONTROLS[i].id}: ${reached}`);
  }
  await page.evaluate(() => {
    for (const type of ['mousedown', 'mouseup', 'click']) window.removeEventListener(type, window.catchPress, true);
  });
  check(covered.length === 0, `a press at the centre of every control reaches it ${covered.join(', ')}`);

  // Kind 2, 5 typed, and "0 <--> 1" pressed with the mouse: the bits complemented, the focus on the button.
  await pressAt(page, control(1016));
  await pressAt(page, control(1006));
  await page.keyboard.press('Control+A');
  await page.keyboard.type('5');
  await pressAt(page, control(30002));
  const bitsShown = async () => [await page.locator(control(1010)).inputValue(), await page.locator(control(1012)).inputValue()].join(' ');
  check(await bitsShown() === '11111111 11111010', `kind 2, 5, "0 <--> 1" pressed: ${await bitsShown()}`);
  check(await focusedId(page) === 30002, 'and the focus moves to "0 <--> 1"');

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

  // What the browser changes in an edit by itself reaches the program too:
  // Shift+Left (the dialog's) selects the last digit of 100, Ctrl+X cuts it.
  await value.click({clickCount: 3});
  await page.keyboard.type('100');
  await page.keyboard.press('Shift+ArrowLeft');
  await page.keyboard.press('Control+X');
  await page.waitForFunction(() => document.querySelector('[aria-label="bits 7..0"]').value === '00001010', null, {timeout: 5000})
    .then(() => check(true, 'cutting the last digit of 100 shows 00001010'),
      () => check(false, 'cutting the last digit of 100 shows 00001010'));
  check(await page.evaluate(() => navigator.clipboard.readText()) === '0', 'and the cut digit is on the clipboard');

  // The edit's own keys are the Windows edit's: Ctrl+Z undoes the cut and
  // redoes it, Shift+Delete cuts, and the read-only range box moves its
  // caret with Home and End, copies, and takes a double click's word.
  const lowIs = (bits, what) => page.waitForFunction((b) => document.querySelector('[aria-label="bits 7..0"]').value === b,
    bits, {timeout: 5000}).then(() => check(true, what), () => check(false, what));
  await page.keyboard.press('Control+Z');
  await lowIs('01100100', 'Ctrl+Z puts the cut digit back: 100');
  await page.keyboard.press('Control+Z');
  await lowIs('00001010', 'a second Ctrl+Z cuts it again: 10');
  await page.keyboard.press('End');
  await page.keyboard.press('Shift+ArrowLeft');
  await page.keyboard.press('Shift+Delete');
  await lowIs('00000001', 'Shift+Delete cuts the selected 0 of 10');
  check(await page.evaluate(() => navigator.clipboard.readText()) === '0', 'and puts it on the clipboard');
  const range = page.locator('[data-control-id="1020"]');
  await range.click();
  await page.keyboard.press('Home');
  await page.keyboard.press('Shift+End');
  await page.keyboard.press('Control+C');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  check(copied === '-32768 ... +32767', `Home, Shift+End and Ctrl+C copy the range box's text: ${JSON.stringify(copied)}`);
  // A double click in the value field ("7 1", the caret after the 7): the word with its blank.
  await value.click();
  await page.keyboard.press('Home');
  await page.keyboard.type('7 ');
  await lowIs('01000111', 'typing 7 and a blank before 1 shows 71');
  await value.dblclick({position: {x: 3, y: 5}});
  await value.evaluate(() => new Promise((resolve) => setTimeout(resolve, 200)));
  const word = JSON.stringify(await value.evaluate((e) => [e.selectionStart, e.selectionEnd]));
  check(word === '[0,2]', `a double click on the 7 of "7 1" selects "7 ": ${word}`);

  // The arrow keys move through a radio group and choose.
  await page.getByRole('radio', {name: '2', exact: true}).focus();
  await page.keyboard.press('ArrowDown');
  check(await focusedId(page) === 1017 && await page.getByRole('radio', {name: '4', exact: true}).isChecked(),
    'ArrowDown moves from kind 2 to kind 4 and checks it');
  check(await page.locator('[data-control-id="1021"]').innerText() === 'Integer(4)', 'and kind 4 is shown');
  // Space on the checked kind button chooses it again: its bits are zeroed.
  await page.getByRole('button', {name: "1's"}).click();
  await lowIs('11111111', "1's fills the bits of kind 4");
  await page.getByRole('radio', {name: '4', exact: true}).focus();
  await page.keyboard.press('Space');
  await lowIs('00000000', 'Space on the checked kind 4 zeroes its bits');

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

  // Letters beyond ASCII reach the program as the Windows program's ANSI
  // (Windows-1252): "€" is one of its characters, "ж" arrives as "?", "ă"
  // as its likeness "a", and the field shows what the program got.
  await pressAt(page, control(1006));
  await page.keyboard.press('Control+A');
  await page.keyboard.type('-1');
  for (const letter of ['ж', 'ă', '€']) {
    await page.keyboard.type(letter);
    const invalid = page.getByRole('alertdialog');
    await invalid.waitFor();
    await page.keyboard.press('Enter');
    await invalid.waitFor({state: 'detached'});
  }
  const typed = await page.locator(control(1006)).inputValue();
  check(typed === '-1?a€', `"-1жă€" typed shows ${JSON.stringify(typed)}`);
  check(await page.locator(control(1012)).inputValue() === '11111111', 'and the bits of -1');

  // Exit, CANCEL and the close box pressed while a box is open end the
  // program at once, with status 0: the program's quit closes the box.
  for (const [what, selector] of [['Exit', control(30001)], ['CANCEL', control(2)], ['the close box', '.bm-window .bm-close']]) {
    await page.reload();
    await page.waitForFunction(() => document.activeElement?.dataset?.controlId === '30002');
    await pressAt(page, control(1006));
    await page.keyboard.type('x');
    await page.getByRole('alertdialog').waitFor();
    await pressAt(page, selector);
    await page.locator('#bitmora-ended').waitFor({timeout: 5000}).catch(() => {});
    const after = await page.evaluate(() => ({boxes: document.querySelectorAll('[role=alertdialog]').length,
      dialog: document.querySelectorAll('.bm-window').length,
      ended: document.getElementById('bitmora-ended').hidden ? '' : document.querySelector('.bm-ended-status').textContent}));
    check(after.boxes === 0 && after.dialog === 0 && after.ended === 'Bitmora has ended.',
      `${what} pressed while "Invalid Value" is open ends Bitmora with status 0 (${JSON.stringify(after)})`);
  }
  await page.close();
} catch (error) {
  check(false, 'the test stopped: ' + error.message);
} finally {
  await browser.close();
  await server.close();
}
console.log(failures ? `${failures} checks failed` : 'all checks passed');
process.exit(failures ? 1 : 0);
