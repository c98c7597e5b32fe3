// The page as a screen reader meets it, in Chromium's own accessibility
// tree: the kind buttons are a radio group named by their heading, each
// group box is a group named by its caption that holds the controls it
// frames, and the page's language is the dialog's, in English and Romanian.
//   node tests/web/accessibility_test.mjs build/web/site
import {resolve} from 'node:path';
import {checklist, launch, serve} from './chromium.mjs';

const site = resolve(process.argv[2] || 'build/web/site');

// The texts of each language (the kind label as the language's choice
// leaves it), what each group box frames, by role and name, and what stands
// outside them.
const LANGUAGES = {
  en: {value: 'VALUE', representation: 'REPRESENTATION', kind: 'Integer KIND', range: 'Range', label: 'Integer(1)'},
  ro: {value: 'VALOARE', representation: 'REPREZENTARE', kind: 'TIP Intreg', range: 'Plaja', label: 'Integer(n)'},
};
const framed = (texts) => ({
  value: [['textbox', 'value'], ['textbox', 'range'], ['radiogroup', texts.kind], ['StaticText', texts.label],
    ['StaticText', texts.range], ['StaticText', texts.kind]],
  representation: [['button', "0's"], ['button', "1's"], ['button', '0 <--> 1'], ['textbox', 'bits 63..32'],
    ['textbox', 'bits 31..16'], ['textbox', 'bits 15..8'], ['textbox', 'bits 7..0'], ['StaticText', '63'],
    ['StaticText', '32'], ['StaticText', '31'], ['StaticText', '15']],
});
const OUTSIDE = [['button', 'Exit'], ['button', 'CANCEL'], ['radio', 'English'], ['radio', 'Romanian'],
  ['textbox', 'language']];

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
  const inside = OUTSIDE.filter(([role, name]) => tree.find(role, name).some((node) =>
    node.ancestors.includes(groups.value) || node.ancestors.includes(groups.representation)));
  check(!inside.length, `${language}: the controls outside the frames are in no group` +
    (inside.length ? ` (in one: ${inside.map(([, name]) => name).join(', ')})` : ''));
}

async function pageLanguage(page) {
  return page.evaluate(() => document.documentElement.lang);
}

const server = await serve(site);
const browser = await launch({width: 640, height: 480});
await finish(async () => {
  const page = await browser.context.newPage();
  page.on('pageerror', (error) => check(false, 'page error: ' + error.message));
  const cdp = await browser.context.newCDPSession(page);
  await page.goto(server.url);
  await page.waitForFunction(() => document.activeElement?.dataset?.controlId === '30002');

  check(await pageLanguage(page) === 'en', 'the page is in English at start');
  checkStructure(await accessibilityTree(cdp), LANGUAGES.en, 'en');

  await page.getByRole('radio', {name: 'Romanian'}).click();
  await page.waitForFunction(() => document.documentElement.lang === 'ro', null, {timeout: 5000})
    .catch(() => {});
  check(await pageLanguage(page) === 'ro', 'after "ro" the page is in Romanian');
  checkStructure(await accessibilityTree(cdp), LANGUAGES.ro, 'ro');

  // A box stays English, and so do the controls' own names.
  const value = page.getByRole('textbox', {name: 'value', exact: true});
  await value.click();
  await page.keyboard.type('x');
  const box = page.getByRole('alertdialog');
  await box.waitFor();
  check(await box.evaluate((element) => element.closest('[lang]').lang) === 'en', 'ro: the box is marked English');
  check(await value.evaluate((element) => element.closest('[lang]').lang) === 'en', 'ro: the field named "value" is marked English');
  await page.keyboard.press('Enter');
  await box.waitFor({state: 'detached'});

  await page.getByRole('radio', {name: 'English'}).click();
  await page.waitForFunction(() => document.documentElement.lang === 'en', null, {timeout: 5000}).catch(() => {});
  check(await pageLanguage(page) === 'en', 'after "uk" the page is in English again');
}, async () => {
  await browser.close();
  await server.close();
});
