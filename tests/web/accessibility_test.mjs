// The page as a screen reader meets it, in Chromium's own accessibility
// tree: the kind buttons are a radio group named by their heading, each
// group box is a group named by its caption that holds the controls it
// frames, and the page's language is the dialog's, in English and Romanian,
// the controls' own names too. What it hears after a change of the bits (the
// status region), and axe-core's audit (WCAG 2.2 A and AA) at start, with a
// box open, in Romanian, on a phone by touch and in forced colours. Under a
// student's own text spacing (WCAG 1.4.12) no text is cut, and without it
// nothing has moved.
//   node tests/web/accessibility_test.mjs build/web/site
import {readFileSync} from 'node:fs';
import {dirname, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {checklist, launch, serve} from './chromium.mjs';

const site = resolve(process.argv[2] || 'build/web/site');
const here = dirname(fileURLToPath(import.meta.url));
const sources = resolve(here, '../..');
const AXE = resolve(here, 'node_modules/axe-core/axe.min.js');
const AXE_TAGS = ['wcag2a', 'wcag2aa', 'wcag21aa', 'wcag22aa'];

// The controls' own names in each language (app/side_description.h), by id name.
const OWN_NAMES = {en: {}, ro: {}};
for (const [, id, en, ro] of readFileSync(resolve(sources, 'app/side_description.h'), 'utf8')
  .matchAll(/\{(IDC_\w+), "([^"]*)", "([^"]*)"\}/g)) {
  OWN_NAMES.en[id] = en;
  OWN_NAMES.ro[id] = ro;
}

// The texts of each language (the kind label as the language's choice
// leaves it), what each group box frames, by role and name, and what stands
// outside them.
const LANGUAGES = {
  en: {value: 'VALUE', representation: 'REPRESENTATION', kind: 'Integer KIND', range: 'Range', label: 'Integer(1)',
    exit: 'Exit', names: OWN_NAMES.en},
  ro: {value: 'VALOARE', representation: 'REPREZENTARE', kind: 'TIP Intreg', range: 'Plaja', label: 'Integer(n)',
    exit: 'IESIRE', names: OWN_NAMES.ro},
};
const framed = ({kind, label, range, names}) => ({
  value: [['textbox', names.IDC_VALUE], ['textbox', names.IDC_RANGE], ['radiogroup', kind], ['StaticText', label],
    ['StaticText', range], ['StaticText', kind]],
  representation: [['button', "0's"], ['button', "1's"], ['button', '0 <--> 1'], ['textbox', names.IDC_FIELD_63_32],
    ['textbox', names.IDC_FIELD_31_16], ['textbox', names.IDC_FIELD_15_8], ['textbox', names.IDC_FIELD_7_0],
    ['StaticText', '63'], ['StaticText', '32'], ['StaticText', '31'], ['StaticText', '15']],
});
const outside = ({exit, names}) => [['button', exit], ['button', 'CANCEL'], ['radio', names.IDC_UK],
  ['radio', names.IDC_RO], ['textbox', names.IDC_LANGUAGE_CODE]];

const {check, finish} = checklist();

// The tree's nodes that a screen reader is shown, with their ancestors.
async function accessibilityTree(cdp) {
  const {nodes} = await cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const shown = nodes.filter((node) => !node.ignored).map((node) => ({
    id: node.nodeId, role: node.role?.value, name: (node.name?.value ?? '').trim(),
    ancestors: (() => {
      const up = [];
      for (let parent = byId.get(node.parentId); parent; parent = byId.get(parent.parentId)) up.push(parent.nodeId);
      return up;
    })(),
  }));
  const find = (role, name) => shown.filter((node) => node.role === role && node.name === name);
  return {shown, find};
}

function checkStructure(tree, texts, language) {
  const radioGroups = tree.find('radiogroup', texts.kind);
  check(radioGroups.length === 1, `${language}: one radio group named "${texts.kind}"`);
  const radios = radioGroups.length ? tree.shown.filter((node) => node.role === 'radio' &&
    node.ancestors.includes(radioGroups[0].id)).map((node) => node.name) : [];
  check(JSON.stringify(radios) === '["1","2","4","8"]', `${language}: it holds the four kind buttons (${radios.join(' ')})`);
  const groups = {};
  for (const frame of ['value', 'representation']) {
    const found = tree.find('group', texts[frame]);
    check(found.length === 1, `${language}: one group named "${texts[frame]}"`);
    groups[frame] = found[0]?.id;
  }
  for (const [frame, controls] of Object.entries(framed(texts))) {
    const missing = controls.filter(([role, name]) => {
      const nodes = tree.find(role, name);
      return nodes.length !== 1 || !nodes[0].ancestors.includes(groups[frame]);
    });
    check(!missing.length, `${language}: "${texts[frame]}" holds what it frames` +
      (missing.length ? ` (not: ${missing.map(([role, name]) => `${role} ${name}`).join(', ')})` : ''));
  }
  const alone = outside(texts);
  const missing = alone.filter(([role, name]) => tree.find(role, name).length !== 1);
  const inside = alone.filter(([role, name]) => tree.find(role, name).some((node) =>
    node.ancestors.includes(groups.value) || node.ancestors.includes(groups.representation)));
  check(!inside.length && !missing.length, `${language}: the controls outside the frames are there, in no group` +
    (inside.length ? ` (in one: ${inside.map(([, name]) => name).join(', ')})` : '') +
    (missing.length ? ` (not found: ${missing.map(([, name]) => name).join(', ')})` : ''));
}

// Each control's own name is marked with the language it is in.
async function checkNameLanguages(page, language) {
  const wrong = await page.evaluate(({names, language}) => Object.values(names).filter((name) => {
    const element = [...document.querySelectorAll('[aria-label]')].find((e) => e.getAttribute('aria-label') === name);
    return !element || element.closest('[lang]').lang !== language;
  }), {names: LANGUAGES[language].names, language});
  check(!wrong.length, `${language}: the controls' own names are in it, marked lang="${language}"` +
    (wrong.length ? ` (not: ${wrong.join(', ')})` : ''));
}

// What the status region says: its text and language, and whether it is a
// polite live region outside the dialog.
function statusRegion(page) {
  return page.evaluate(() => {
    const region = document.querySelector('[role="status"]');
    return region && {text: region.textContent, lang: region.closest('[lang]')?.lang,
      polite: region.getAttribute('aria-live') === 'polite', outside: !region.closest('.bm-window')};
  });
}

// The status region's text once it holds every one of `parts`, and how long
// that took; null when it did not within `timeout` ms.
async function heard(page, parts, timeout = 3000) {
  const start = Date.now();
  const found = await page.waitForFunction((parts) => {
    const text = document.querySelector('[role="status"]')?.textContent ?? '';
    return parts.every((part) => text.includes(part)) && text;
  }, parts, {timeout, polling: 20}).then((handle) => handle.jsonValue(), () => null);
  return found && {text: found, ms: Date.now() - start};
}

// WCAG 1.4.12's text spacing, as a student's own style sets it.
const TEXT_SPACING = '* { line-height: 1.5 !important; letter-spacing: 0.12em !important; ' +
  'word-spacing: 0.16em !important; } p { margin-bottom: 2em !important; }';

// Each label, caption, static text, button and edit of the dialog whose
// text is cut: by its own box or a box around it that clips, (an edit) by
// scrolling, or by lying over another control. With every text's place, to
// compare.
function cutTexts(page) {
  return page.evaluate(() => {
    const clipped = (element, rect) => {
      for (let up = element; up && up !== document.body; up = up.parentElement) {
        const style = getComputedStyle(up);
        if (up !== element && style.overflowX === 'visible' && style.overflowY === 'visible') continue;
        if (up === element && !(style.overflowX !== 'visible' || style.overflowY !== 'visible')) continue;
        const box = up.getBoundingClientRect();
        if (rect.left < box.left - 0.5 || rect.right > box.right + 0.5 || rect.top < box.top - 0.5 ||
          rect.bottom > box.bottom + 0.5) return true;
      }
      return false;
    };
    const cut = [], places = [];
    // Another control's box that a text lies over (a frame's is no cover).
    const boxes = [...document.querySelectorAll('.bm-window .bm-control')].filter((box) => box.tagName !== 'FIELDSET');
    const covers = (element, rect) => boxes.find((box) => !box.contains(element) && (() => {
      const r = box.getBoundingClientRect();
      return rect.left < r.right - 0.5 && rect.right > r.left + 0.5 && rect.top < r.bottom - 0.5 && rect.bottom > r.top + 0.5;
    })());
    for (const element of document.querySelectorAll('.bm-window .bm-static, .bm-window legend, .bm-window .bm-radio span,' +
      '.bm-window .bm-button, .bm-window .bm-edit, .bm-window .bm-caption')) {
      const name = element.value ?? element.textContent;
      let rect;
      if (element.tagName === 'INPUT') {
        rect = element.getBoundingClientRect();
        if (element.scrollWidth > element.clientWidth + 1) cut.push(`${name} (scrolled)`);
      } else {
        const range = document.createRange();
        range.selectNodeContents(element);
        rect = range.getBoundingClientRect();
      }
      if (rect.width && clipped(element, rect)) cut.push(name);
      else if (rect.width && covers(element, rect)) cut.push(`${name} (over another control)`);
      places.push([name, ...['left', 'top', 'width', 'height'].map((side) => Math.round(rect[side] * 100) / 100)]);
    }
    return {cut, places: JSON.stringify(places)};
  });
}

// axe-core's audit of the page as it stands: the violations, each with the
// elements it names. The audit is brought in as the browser's tools run a
// script, which the page's Content-Security-Policy does not govern (an
// inline script element would be refused, as it should be).
async function audit(page, what) {
  await page.evaluate(readFileSync(AXE, 'utf8'));
  const violations = await page.evaluate(async (tags) => {
    const result = await window.axe.run(document, {runOnly: {type: 'tag', values: tags}, resultTypes: ['violations']});
    return result.violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(' ')).join('; ')})`);
  }, AXE_TAGS);
  check(!violations.length, `axe, ${AXE_TAGS.join(' ')}, ${what}: no violation` +
    (violations.length ? ` (${violations.join(', ')})` : ''));
}

async function pageLanguage(page) {
  return page.evaluate(() => document.documentElement.lang);
}

const server = await serve(site);
const browser = await launch({width: 640, height: 480});
const phone = await launch({width: 375, height: 667}, {deviceScaleFactor: 2, isMobile: true, hasTouch: true});
const student = await launch({width: 640, height: 480}, {bypassCSP: true});
await finish(async () => {
  const page = await browser.context.newPage();
  page.on('pageerror', (error) => check(false, 'page error: ' + error.message));
  const cdp = await browser.context.newCDPSession(page);
  await page.goto(server.url);
  await page.waitForFunction(() => document.activeElement?.dataset?.controlId === '30002');

  check(await pageLanguage(page) === 'en', 'the page is in English at start');
  checkStructure(await accessibilityTree(cdp), LANGUAGES.en, 'en');
  await checkNameLanguages(page, 'en');
  await audit(page, 'at start');

  // What a screen reader hears once the bits have changed: the bits in
  // fours after the value, the value after the bits.
  const region = await statusRegion(page);
  check(region && region.polite && region.outside && region.text === '',
    'a polite status region outside the dialog, silent at start');
  await page.getByRole('radio', {name: '2', exact: true}).click();
  const kind2 = await heard(page, ['bits 15 to 8: 0000 0000; bits 7 to 0: 0000 0000']);
  check(kind2 !== null, `kind 2 chosen, its bits are heard (${kind2?.text})`);
  const value = page.getByRole('textbox', {name: 'value', exact: true});
  await value.click();
  await page.keyboard.press('Control+A');
  await page.keyboard.type('-2', {delay: 150});
  const typed = await heard(page, ['1111 1111', '1111 1110']);
  check(typed !== null && typed.ms < 1000 && typed.text === 'bits 15 to 8: 1111 1111; bits 7 to 0: 1111 1110',
    `"-2" typed in kind 2 is heard within a second (${typed?.text}, ${typed?.ms} ms)`);
  const low = page.getByRole('textbox', {name: 'bits 7..0', exact: true});
  await low.click();
  await page.keyboard.press('End');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('1');
  const bits = await heard(page, ['value: -1']);
  check(bits?.text === 'value: -1', `a bit typed is heard as the value (${bits?.text})`);

  await page.getByRole('radio', {name: 'Romanian'}).click();
  await page.waitForFunction(() => document.documentElement.lang === 'ro', null, {timeout: 5000})
    .catch(() => {});
  check(await pageLanguage(page) === 'ro', 'after "ro" the page is in Romanian');
  checkStructure(await accessibilityTree(cdp), LANGUAGES.ro, 'ro');
  await checkNameLanguages(page, 'ro');
  const titleBar = await page.evaluate(() => [...document.querySelectorAll('.bm-window > .bm-titlebar button')]
    .map((button) => `${button.getAttribute('aria-label')} ${button.lang}`).join(', '));
  check(titleBar === 'Minimizează ro, Închide ro', `ro: the title bar's buttons are named in Romanian (${titleBar})`);
  const romanian = await heard(page, ['biții de la 15 la 8: 1111 1111; biții de la 7 la 0: 1111 1111']);
  check(romanian !== null && (await statusRegion(page)).lang === 'ro',
    `ro: the bits are heard in Romanian, marked so (${romanian?.text})`);
  await audit(page, 'in Romanian');

  // A box stays English.
  const valoare = page.getByRole('textbox', {name: LANGUAGES.ro.names.IDC_VALUE, exact: true});
  await valoare.click();
  await page.keyboard.type('x');
  const box = page.getByRole('alertdialog');
  await box.waitFor();
  check(await box.evaluate((element) => element.closest('[lang]').lang) === 'en', 'ro: the box is marked English');
  await audit(page, 'with a box open');
  await page.keyboard.press('Enter');
  await box.waitFor({state: 'detached'});

  await page.getByRole('radio', {name: LANGUAGES.ro.names.IDC_UK}).click();
  await page.waitForFunction(() => document.documentElement.lang === 'en', null, {timeout: 5000}).catch(() => {});
  check(await pageLanguage(page) === 'en', 'after "uk" the page is in English again');
  await checkNameLanguages(page, 'en');

  await page.emulateMedia({forcedColors: 'active'});
  await audit(page, 'in forced colours');

  // Text spacing, with every bit field full (kind 8, all ones). A student's
  // own style comes from their browser (an extension, a user style sheet),
  // which the page's Content-Security-Policy does not govern: this browser
  // lets the test's style element in as the student's browser would.
  const spaced = await student.context.newPage();
  await spaced.goto(server.url);
  await spaced.waitForFunction(() => document.activeElement?.dataset?.controlId === '30002');
  await spaced.getByRole('radio', {name: '8', exact: true}).click();
  await spaced.getByRole('button', {name: "1's", exact: true}).click();
  await spaced.waitForFunction(() => document.querySelector('[data-control-id="1014"]').value.length === 32);
  const plain = await cutTexts(spaced);
  check(!plain.cut.length, `without a style of the student's no text is cut (${plain.cut.join(', ')})`);
  const style = await spaced.addStyleTag({content: TEXT_SPACING});
  await spaced.waitForFunction(() => document.querySelector('.bm-window.bm-spaced'), null, {timeout: 5000})
    .catch(() => {});
  const wide = await cutTexts(spaced);
  check(!wide.cut.length, `under WCAG's text spacing no label, legend, text, button or bit field is cut` +
    (wide.cut.length ? ` (cut: ${wide.cut.join(', ')})` : ''));
  await style.evaluate((element) => element.remove());
  await spaced.waitForFunction(() => !document.querySelector('.bm-window.bm-spaced'), null, {timeout: 5000})
    .catch(() => {});
  check((await cutTexts(spaced)).places === plain.places, 'without it again every text is where it was');
  await spaced.close();

  const tab = await phone.context.newPage();
  tab.on('pageerror', (error) => check(false, 'phone: page error: ' + error.message));
  await tab.goto(server.url);
  await tab.waitForFunction(() => document.activeElement?.dataset?.controlId === '30002');
  await audit(tab, 'at 375 x 667 by touch');
}, async () => {
  await phone.close();
  await student.close();
  await browser.close();
  await server.close();
});
