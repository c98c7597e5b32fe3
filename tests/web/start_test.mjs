// The dialog drawn before its program starts: the same dialog as the
// program draws by itself; a press or a key before the program runs
// starts it at once and is the program's, as if it had been running; and
// a record that is not the program's gives way to the program's own
// drawing.
//   node tests/web/start_test.mjs build/web/site
import {resolve} from 'node:path';
import {checklist, launch, serve} from './chromium.mjs';

const site = resolve(process.argv[2] || 'build/web/site');
const {check, finish} = checklist();

// The program starts in the page's next task after DOMContentLoaded (a
// message to itself); this holds that message until the test lets it go.
function holdStart() {
  const Channel = window.MessageChannel;
  window.heldStart = [];
  window.MessageChannel = function () {
    const channel = new Channel();
    const post = channel.port2.postMessage.bind(channel.port2);
    channel.port2.postMessage = (message) => window.heldStart.push(() => post(message));
    return channel;
  };
}
const letStartGo = (page) => page.evaluate(() => window.heldStart.splice(0).forEach((post) => post()));
const started = (page) => page.evaluate(() => BitmoraPage.startProgram === null);

// The whole dialog and what the page around it shows.
const picture = (page) => page.evaluate(() => ({
  dialog: document.querySelector('.bm-window').outerHTML,
  focus: document.activeElement.dataset.controlId || document.activeElement.className,
  title: document.title,
  lang: document.documentElement.lang,
}));

// The site's script with its record of the program's start changed.
async function withRecord(page, change) {
  await page.route(/bitmora\.js/, async (route) => {
    const response = await route.fetch();
    const script = await response.text();
    const head = script.indexOf('\n', script.indexOf('var bitmoraStart = '));
    await route.fulfill({response, body: change(script.slice(0, head)) + script.slice(head)});
  });
}

const server = await serve(site);
const browser = await launch({width: 640, height: 480});
await finish(async () => {
  const {context} = browser;
  const open = async ({hold = false, record = null} = {}) => {
    const page = await context.newPage();
    page.on('pageerror', (error) => check(false, 'page error: ' + error.message));
    await page.addInitScript(() => { delete Navigator.prototype.serviceWorker; });
    if (hold) await page.addInitScript(holdStart);
    if (record) await withRecord(page, record);
    await page.goto(server.url);
    await page.waitForFunction(() => document.activeElement?.dataset?.controlId === '30002');
    return page;
  };
  const settle = (page) => page.evaluate(() => new Promise((done) => setTimeout(done, 50)));

  // Drawn ahead, before the program runs, and after it has started; and
  // drawn by the program itself (no record).
  const ahead = await open({hold: true});
  check(!(await started(ahead)), 'the dialog stands, focused, before the program has started');
  const before = await picture(ahead);
  await letStartGo(ahead);
  await settle(ahead);
  check(await started(ahead), 'the program starts in a task of its own');
  const after = await picture(ahead);
  check(JSON.stringify(after) === JSON.stringify(before), 'the program finds its dialog as it would draw it');
  await ahead.close();
  const itself = await open({record: (head) => head.replace(/= \[.*\];$/, '= [];')});
  const own = await picture(itself);
  check(JSON.stringify(own) === JSON.stringify(before),
    'the dialog drawn ahead is the one the program draws itself (elements, focus, title, language)');
  await itself.close();

  // A press before the program runs starts it at once, and the program
  // meets the press as it would have while running.
  const early = await open({hold: true});
  await early.getByRole('radio', {name: '2', exact: true}).click();
  check(await started(early), 'a press starts the program at once');
  const value = early.getByRole('textbox', {name: 'value', exact: true});
  await value.click({clickCount: 3});
  await early.keyboard.type('-2');
  const low = await early.getByRole('textbox', {name: 'bits 7..0'}).inputValue();
  const high = await early.getByRole('textbox', {name: 'bits 15..8'}).inputValue();
  const range = await early.getByRole('textbox', {name: 'range'}).inputValue();
  check(low === '11111110' && high === '11111111' && range === '-32768 ... +32767',
    `and takes it: kind 2, then -2 typed: ${high} ${low}, ${range}`);
  await early.close();

  // A key that the program may take starts it at once: Tab moves the focus
  // as in a dialog whose program runs.
  const running = await open();
  await running.evaluate(() => new Promise((done) => setTimeout(done, 50)));
  await running.keyboard.press('Tab');
  const next = await running.evaluate(() => document.activeElement.dataset.controlId);
  await running.close();
  const keyed = await open({hold: true});
  await keyed.keyboard.press('Tab');
  check(await started(keyed), 'a key starts the program at once');
  const moved = await keyed.evaluate(() => document.activeElement.dataset.controlId);
  check(moved === next, `Tab before the start moves the focus as it does later (${moved}, ${next})`);
  await keyed.close();

  // A record that is not this program's (its caption changed): the program
  // draws the dialog from the first call that differs, and it works.
  const other = await open({record: (head) => head.replace('["Bitmora",', '["Bitmoro",')});
  await settle(other);
  const redrawn = await picture(other);
  check(JSON.stringify(redrawn) === JSON.stringify(before), 'a differing record gives way to the program\'s dialog');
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
