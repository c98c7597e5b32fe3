#!/usr/bin/env node
// Build step: draws the dialog's first picture into the site's page, as
// plain HTML, from the built site itself. It copies the program's script
// into the site, loads the site in headless Chromium until the program
// waits for the user, and writes the dialog's markup (without its places:
// the page's policy allows no style in the HTML, and the program sets
// them) and its title into the site's index.html. The program takes that
// dialog as its own when it starts (drawnDialog in dialog/web/web_page.js).
//
//     node prerender.mjs PROGRAM_SCRIPT SITE
import {copyFileSync, readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {launch, serve} from '../tests/web/chromium.mjs';

const [programScript, site] = process.argv.slice(2);
if (!programScript || !site) {
  console.error('usage: prerender.mjs PROGRAM_SCRIPT SITE');
  process.exit(2);
}
copyFileSync(programScript, join(site, 'bitmora.js'));
const pagePath = join(site, 'index.html');
const html = readFileSync(pagePath, 'utf8');
const empty = html.replace(/<main id="bitmora">[^]*?<\/main>/, '<main id="bitmora"></main>');
// Its style sheet's hash is not yet in the page's policy: the page is drawn without the policy.
const drawnFrom = empty.replace(/<meta http-equiv="Content-Security-Policy"[^>]*>\n/, '');

const server = await serve(site, {'/index.html': ['text/html; charset=utf-8', drawnFrom]});
const browser = await launch({width: 800, height: 600});
let picture;
try {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(server.url + 'index.html');
  await page.waitForFunction(() => window.BitmoraPage && BitmoraPage.wake && BitmoraPage.root, null, {timeout: 20000});
  if (errors.length) throw new Error('the page failed: ' + errors.join('; '));
  picture = await page.evaluate(() => {
    const dialog = BitmoraPage.root.cloneNode(true);
    [dialog, ...dialog.querySelectorAll('[style]')].forEach((element) => element.removeAttribute('style'));
    return {dialog: dialog.outerHTML, title: document.title};
  });
} finally {
  await browser.close();
  await server.close();
}
const escaped = picture.title.replace(/&/g, '&amp;').replace(/</g, '&lt;');
const drawn = empty.replace('<main id="bitmora"></main>', `<main id="bitmora">${picture.dialog}</main>`)
  .replace(/<title>[^<]*<\/title>/, `<title>${escaped}</title>`);
if (drawn !== html) writeFileSync(pagePath, drawn);
console.log(`prerender: ${picture.dialog.length} bytes of dialog`);
