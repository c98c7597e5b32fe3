// The dialog's first picture stands in the page's HTML (drawn there by the
// build), and the program takes it as its own: the very elements the page
// parsed, not made again, and the same dialog as the program draws by
// itself; the program runs before the page is first drawn, so a press and a
// key at once are the program's; and a picture that is not the program's
// gives way to the program's own drawing.
//   node tests/web/start_test.mjs build/web/site
import {resolve} from 'node:path';
import {checklist, launch, serve} from './chromium.mjs';

const site = resolve(process.argv[2] || 'build/web/site');
const {check, finish} = checklist();

// The elements of the dialog as the page parsed them, before its script ran.
function keepParsed() {
  document.addEventListener('readystatechange', () => {
    if (document.readyState === 'interactive') window.parsed = [...document.querySelectorAll('#bitmora *')];
  });
}

// The whole dialog (each element with its attributes in the order of
// their names, its fields' values and checks) and what the page around it
// shows.
const picture = (page) => page.evaluate(() => ({
  dialog: (function tree(element) {
    const attributes = [...element.attributes].map((a) => `${a.name}=${a.value}`).sort();
    const state = element.tagName === 'INPUT' ? [element.value, element.checked] : [];
    return [element.tagName, attributes, state, [...element.childNodes].map((node) =>
      node.nodeType === 1 ? tree(node) : node.textContent)];
  })(document.querySelector('.bm-window')),
  windows: document.querySelectorAll('.bm-window').length,
  focus: document.activeElement.dataset.controlId || document.activeElement.className,
  title: document.title,
  lang: document.documentElement.lang,
}));

// The site's page with its drawn dialog changed.
async function withPage(page, change) {
  await page.route(/\/(index\.html)?$/, async (route) => {
    const response = await route.fetch();
    await route.fulfill({response, body: change(await response.text())});
  });
}

const server = await serve(site);
const browser = await launch({width: 640, height: 480});
await finish(async () => {
  const {context} = browser;
  const open = async ({html = null} = {}) => {
    const page = await context.newPage();
    page.on('pageerror', (error) => check(false, 'page error: ' + error.message));
    await page.addInitScript(() => { delete Navigator.prototype.serviceWorker; });
    await page.addInitScript(keepParsed);
    // Whether the program waits for the user once the page has loaded.
    await page.addInitScript(() => document.addEventListener('DOMContentLoaded', () => {
      window.waitingAtLoad = Boolean(BitmoraPage.wake);
    }));
    if (html) await withPage(page, html);
    await page.goto(server.url);
    await page.waitForFunction(() => document.activeElement?.dataset?.controlId === '30002');
    return page;
  };
  const adoption = (page) => page.evaluate(() => ({
    adopted: BitmoraPage.adopted,
    parsed: BitmoraPage.controls.filter((element) => window.parsed.includes(element)).length,
    controls: BitmoraPage.controls.filter(Boolean).length,
  }));

  // Drawn in the HTML, and taken by the program: the same elements.
  const drawn = await open();
  const taken = await adoption(drawn);
  check(taken.adopted && taken.controls === 28 && taken.parsed === taken.controls,
    `the program takes the drawn dialog, not made again (${taken.parsed} of ${taken.controls} controls as parsed)`);
  check(await drawn.evaluate(() => window.waitingAtLoad), 'the program waits for the user by the page\'s DOMContentLoaded');
  const before = await picture(drawn);
  await drawn.close();
  // Drawn by the program itself (no dialog in the HTML): the same picture.
  const itself = await open({html: (html) => html.replace(/<main id="bitmora">[^]*?<\/main>/, '<main id="bitmora"></main>')});
  const own = await picture(itself);
  check(!(await adoption(itself)).adopted, 'a page without a drawn dialog has the program draw its own');
  check(JSON.stringify(own) === JSON.stringify(before),
    'the drawn dialog is the one the program draws itself (elements, focus, title, language)');
  await itself.close();

  // A press at once is the program's, as later.
  const early = await open();
  await early.getByRole('radio', {name: '2', exact: true}).click();
  const value = early.getByRole('textbox', {name: 'value', exact: true});
  await value.click({clickCount: 3});
  await early.keyboard.type('-2');
  const low = await early.getByRole('textbox', {name: 'bits 7..0'}).inputValue();
  const high = await early.getByRole('textbox', {name: 'bits 15..8'}).inputValue();
  const range = await early.getByRole('textbox', {name: 'range'}).inputValue();
  check(low === '11111110' && high === '11111111' && range === '-32768 ... +32767',
    `a press at once is taken: kind 2, then -2 typed: ${high} ${low}, ${range}`);
  await early.close();

  // A key at once: Tab moves the focus as it does later.
  const running = await open();
  await running.evaluate(() => new Promise((done) => setTimeout(done, 50)));
  await running.keyboard.press('Tab');
  const next = await running.evaluate(() => document.activeElement.dataset.controlId);
  await running.close();
  const keyed = await open();
  await keyed.keyboard.press('Tab');
  const moved = await keyed.evaluate(() => document.activeElement.dataset.controlId);
  check(moved === next, `Tab at once moves the focus as it does later (${moved}, ${next})`);
  await keyed.close();

  // A drawn dialog that is not this program's (its caption changed): the
  // program draws its own, and it works.
  const other = await open({html: (html) => html.replace('class="bm-caption">Bitmora<', 'class="bm-caption">Bitmoro<')});
  const redrawn = await picture(other);
  check(!(await adoption(other)).adopted, 'a differing drawn dialog is not taken');
  check(JSON.stringify(redrawn) === JSON.stringify(before), 'it gives way to the program\'s dialog');
  await other.getByRole('radio', {name: '2', exact: true}).click();
  await other.getByRole('textbox', {name: 'value', exact: true}).click({clickCount: 3});
  await other.keyboard.type('-2');
  check(await other.getByRole('textbox', {name: 'bits 7..0'}).inputValue() === '11111110',
    'and the dialog works (kind 2, -2: 11111110)');
  await other.close();
}, async () => {
  await browser.close();
  await server.close();
});
