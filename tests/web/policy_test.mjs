// The site as a school's server hosts it: the release's site zip unpacked,
// served, and used under the page's own Content-Security-Policy (kind 2,
// -2 typed, "Invalid Value" opened and closed, fill, complement, Romanian,
// a reload that its service worker serves) without one violation
// reported, while what the policy forbids is refused and reported. And
// what a host reads of the page: its description, and the release in the
// page, its manifest and the name of the cache its worker keeps.
//   node tests/web/policy_test.mjs build/web/bitmora-1.0.0-site.zip 1.0.0
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {checklist, launch, serve} from './chromium.mjs';

const [zip, release] = process.argv.slice(2);
if (!zip || !release) {
  console.log('usage: policy_test.mjs SITE_ZIP RELEASE');
  process.exit(2);
}
const {check, finish} = checklist();

// Every violation the page reports (its securitypolicyviolation events, in
// the page and after each load), and every complaint of the policy in the
// console.
const violations = [];
const seen = () => violations.splice(0);

async function watched(context) {
  const page = await context.newPage();
  await page.exposeFunction('bitmoraViolation', (text) => violations.push(text));
  await page.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (event) =>
      window.bitmoraViolation(`${event.effectiveDirective} refused ${event.blockedURI || '(inline)'}` +
        (event.sample ? ` "${event.sample}"` : '')), true);
  });
  page.on('console', (message) => {
    if (/Content Security Policy|Refused to/i.test(message.text())) violations.push('console: ' + message.text());
  });
  page.on('pageerror', (error) => check(false, 'page error: ' + error.message));
  return page;
}

async function ready(page) {
  await page.waitForFunction(() => document.activeElement?.dataset?.controlId === '30002', null, {timeout: 15000});
}

const bits = async (page) => [await page.getByRole('textbox', {name: 'bits 15..8'}).inputValue(),
  await page.getByRole('textbox', {name: 'bits 7..0'}).inputValue()].join(' ');

// Unpacked as a host would, with Python's own zip tool: one folder, named
// after the release.
const unpacked = mkdtempSync(join(tmpdir(), 'bitmora-hosted-'));
execFileSync('python3', ['-m', 'zipfile', '-e', resolve(zip), unpacked]);
const top = readdirSync(unpacked);
const site = join(unpacked, `bitmora-${release}-site`);
check(top.length === 1 && top[0] === `bitmora-${release}-site`, `the zip holds one folder, ${top.join(', ')}`);
const server = await serve(site);
const browser = await launch({width: 640, height: 480});
await finish(async () => {
  const {context} = browser;
  const page = await watched(context);
  await page.goto(server.url);
  await ready(page);

  // What a host reads of the page.
  const head = await page.evaluate(() => {
    const policy = document.querySelector('meta[http-equiv="Content-Security-Policy"]');
    const first = document.head.querySelector('script, link, style');
    return {
      policy: policy?.content ?? '',
      policyFirst: Boolean(policy && first && policy.compareDocumentPosition(first) & Node.DOCUMENT_POSITION_FOLLOWING),
      description: document.querySelector('meta[name=description]')?.content ?? '',
      generator: document.querySelector('meta[name=generator]')?.content ?? '',
    };
  });
  const manifest = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));
  check(head.policyFirst, 'the policy stands before every script, style and link of the page');
  check(!/'unsafe-(eval|inline)'|'unsafe-hashes'|\*/.test(head.policy),
    `the policy allows no eval, no inline script or style, no wildcard: ${head.policy}`);
  check(head.description.length > 40 && head.description === manifest.description,
    `the page describes itself, as its manifest does: "${head.description}"`);
  check(head.generator === `Bitmora ${release}`, `the page names its release: "${head.generator}"`);
  check(manifest.version === release, `the manifest names its release: "${manifest.version}"`);

  // The dialog at work, as its users use it.
  await page.getByRole('radio', {name: '2', exact: true}).click();
  const value = page.getByRole('textbox', {name: 'value', exact: true});
  await value.click({clickCount: 3});
  await page.keyboard.type('-2');
  check(await bits(page) === '11111111 11111110', `kind 2, -2 typed: ${await bits(page)}`);
  await page.keyboard.type('x');
  const box = page.getByRole('alertdialog');
  await box.waitFor();
  check(await box.getByText('Invalid Value').count() === 1, 'a letter opens "Invalid Value"');
  await box.getByRole('button', {name: 'OK'}).click();
  await box.waitFor({state: 'detached'});
  await page.getByRole('button', {name: "1's", exact: true}).click();
  check(await bits(page) === '11111111 11111111', `"1's" fills: ${await bits(page)}`);
  await page.getByRole('button', {name: '0 <--> 1', exact: true}).click();
  check(await bits(page) === '00000000 00000000', `"0 <--> 1" complements: ${await bits(page)}`);
  await page.getByRole('radio', {name: 'Romanian'}).click();
  check(await page.getByRole('group', {name: 'VALOARE'}).count() === 1, 'Romanian: the group box reads VALOARE');
  const caption = await page.locator('.bm-caption-icon');
  check(await caption.evaluate((icon) => icon.complete && icon.naturalWidth > 0), 'with its icons');

  // Kept by the service worker, and served by it without a network.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 15000});
  const kept = await page.evaluate(async () => (await caches.keys()).filter((name) => name.startsWith('bitmora ')));
  check(kept.length === 1 && kept[0].split(' ').pop().startsWith(`${release}-`),
    `the kept files are named after the release: ${JSON.stringify(kept)}`);
  await context.setOffline(true);
  server.setDown(true);
  await page.reload();
  await ready(page);
  check(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'reloaded, the service worker serves it');
  await page.getByRole('radio', {name: '2', exact: true}).click();
  await value.click({clickCount: 3});
  await page.keyboard.type('-2');
  check(await bits(page) === '11111111 11111110', `and it works: kind 2, -2 typed: ${await bits(page)}`);
  await context.setOffline(false);
  server.setDown(false);
  const found = seen();
  check(found.length === 0, `no violation of the policy reported ${found.join('; ')}`);

  // What the policy forbids is refused, and reported as it would be above.
  const other = server.url.replace('127.0.0.1', 'localhost');
  const forbidden = [
    ['an inline script', 'script-src', () => {
      const script = document.createElement('script');
      script.textContent = 'window.ranInline = true;';
      document.head.appendChild(script);
    }],
    // In a task of the page's own: the evaluation of a test's code is
    // allowed eval.
    ['eval', 'script-src', () => { setTimeout(() => { try { eval('window.ranEval = true'); } catch {} }); }],
    ['a script of another origin', 'script-src', (url) => {
      const script = document.createElement('script');
      script.src = url + 'bitmora.js';
      document.head.appendChild(script);
    }],
    ['a style other than the page\'s own', 'style-src', () => {
      const style = document.createElement('style');
      style.textContent = 'body { background: red; }';
      document.head.appendChild(style);
    }],
    ['a style attribute in markup', 'style-src', () => {
      document.body.insertAdjacentHTML('beforeend', '<p style="color: red">styled</p>');
    }],
    ['an image of another origin', 'img-src', (url) => { new Image().src = url + 'icons/bitmora-192.png'; }],
  ];
  for (const [what, directive, act] of forbidden) {
    await page.evaluate(act, other);
    let reported = [];
    for (let i = 0; i < 50 && !reported.some((text) => text.startsWith(directive)); ++i) {
      await page.waitForTimeout(20);
      reported = reported.concat(seen());
    }
    check(reported.some((text) => text.startsWith(directive)), `${what} is refused and reported: ${reported.join('; ')}`);
  }
  check(await page.evaluate(() => window.ranInline === undefined && window.ranEval === undefined),
    'neither the inline script nor eval ran');
}, async () => {
  await browser.close();
  await server.close();
  rmSync(unpacked, {recursive: true, force: true});
});
