// The page installed and without a network: a copy of the built site is
// served, loaded once, and then the network is cut (and the host gone): a
// reload still gives a working dialog. The site then changes (a file, and
// the service worker stamped again as the build does): the next load runs the
// new files, and the kept copy becomes the new one. Opened from file://, or
// in a browser without service workers, the page works without one.
//   node tests/web/offline_test.mjs build/web/site
import {execFileSync} from 'node:child_process';
import {appendFileSync, cpSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {checklist, launch, serve} from './chromium.mjs';

const site = resolve(process.argv[2] || 'build/web/site');
const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

const {check, finish} = checklist();

// As the build does it: the worker's file list and version from the files.
function stamp(folder) {
  const out = execFileSync('python3', [join(repo, 'tools/stamp_site.py'), folder,
    join(repo, 'dialog/web/service_worker.js')], {encoding: 'utf8'});
  return out.match(/version (\S+)/)[1];
}

async function ready(page) {
  await page.waitForFunction(() => document.activeElement?.dataset?.controlId === '30002', null, {timeout: 15000});
}

// The dialog at work: kind 2, -2 typed, its low bits.
async function works(page) {
  await page.getByRole('radio', {name: '2', exact: true}).click();
  const value = page.getByRole('textbox', {name: 'value', exact: true});
  await value.click({clickCount: 3});
  await page.keyboard.type('-2');
  return page.getByRole('textbox', {name: 'bits 7..0'}).inputValue();
}

// The one cache of this site's worker, once the worker has taken over.
function keptVersion(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const names = (await caches.keys()).filter((name) => name.startsWith('bitmora '));
    return names.length === 1 ? names[0].split(' ').pop() : names.join(' | ');
  });
}

const copy = mkdtempSync(join(tmpdir(), 'bitmora-site-'));
cpSync(site, copy, {recursive: true});
const first = stamp(copy);
const server = await serve(copy);
const browser = await launch({width: 640, height: 480});
await finish(async () => {
  const {context} = browser;
  const page = await context.newPage();
  page.on('pageerror', (error) => check(false, 'page error: ' + error.message));
  await page.goto(server.url);
  await ready(page);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 15000});
  check(await keptVersion(page) === first, `the service worker keeps the site (version ${first})`);

  const cdp = await context.newCDPSession(page);
  const manifest = await cdp.send('Page.getAppManifest');
  check(manifest.errors.length === 0 && /manifest\.webmanifest$/.test(manifest.url),
    `the manifest is read without errors ${JSON.stringify(manifest.errors)}`);
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, `the page can be installed ${JSON.stringify(installabilityErrors)}`);

  // No network, no host.
  await context.setOffline(true);
  server.setDown(true);
  await page.reload();
  await ready(page);
  check(await works(page) === '11111110', 'offline, a reload gives a working dialog (kind 2, -2: 11111110)');
  check(await page.locator('.bm-caption-icon').evaluate((icon) => icon.complete && icon.naturalWidth > 0),
    'offline, with its icons');

  // A new version on the host: the next load runs it.
  appendFileSync(join(copy, 'bitmora.js'),
    '\n;document.getElementById("bitmora").style.setProperty("--bm-site-version", \'"2"\');\n');
  const second = stamp(copy);
  check(second !== first, `a changed file gives a new version (${second})`);
  server.setDown(false);
  await context.setOffline(false);
  await page.reload();
  await ready(page);
  const version = () => page.evaluate(() =>
    getComputedStyle(document.getElementById('bitmora')).getPropertyValue('--bm-site-version').trim());
  check(await version() === '"2"', 'the next load runs the new files');
  // The page asks for the new worker once loaded; it keeps the new files.
  let kept = await keptVersion(page);
  for (let i = 0; i < 100 && kept !== second; ++i) {
    await page.waitForTimeout(200);
    kept = await keptVersion(page);
  }
  check(kept === second, `the new version replaces the kept one (${kept})`);

  await context.setOffline(true);
  server.setDown(true);
  await page.reload();
  await ready(page);
  check(await version() === '"2"' && await works(page) === '11111110', 'offline again, the new version works');
  await context.setOffline(false);
  server.setDown(false);
  await page.close();

  // Without a service worker: from a file, and in a browser that has none
  // (another origin, so that no worker controls it).
  const other = await serve(copy);
  for (const [what, url, hide] of [['opened from file://', pathToFileURL(join(copy, 'index.html')).href, false],
    ['in a browser without service workers', other.url, true]]) {
    const tab = await context.newPage();
    const errors = [];
    tab.on('pageerror', (error) => errors.push(error.message));
    // Chromium reads no manifest from a file (it says so, nothing more).
    tab.on('console', (message) => message.type() === 'error' &&
      !/manifest\.webmanifest/.test(message.text() + message.location().url) && errors.push(message.text()));
    if (hide) await tab.addInitScript(() => { delete Navigator.prototype.serviceWorker; });
    await tab.goto(url);
    await ready(tab);
    check(await works(tab) === '11111110' && !errors.length, `${what}, the page works ${errors.join('; ')}`);
    await tab.close();
  }
  await other.close();
}, async () => {
  await browser.close();
  await server.close();
  rmSync(copy, {recursive: true, force: true});
});
