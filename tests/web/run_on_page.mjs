// Runs a test program compiled to WebAssembly (its .js beside its .wasm) on
// a page in headless Chromium; prints what it prints and exits with its code.
//   node tests/web/run_on_page.mjs build/web/tests/scenarios/scenario_tests.js [args...]
import {basename, dirname, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {readFileSync} from 'node:fs';
import {launch, serve} from './chromium.mjs';

const program = resolve(process.argv[2]);
const args = process.argv.slice(3);
const LIMIT_MS = Number(process.env.BITMORA_PAGE_TIMEOUT_MS || 840000);

const page_html = `<!doctype html><html><head><meta charset="utf-8"><title>test</title>
<link rel="stylesheet" href="bitmora.css"></head><body>
<main id="bitmora"></main>
<section id="bitmora-ended" hidden><p class="bm-ended-status"></p></section>
<script>
var Module = {
  arguments: ${JSON.stringify(args)},
  print: function (text) { console.log(text); },
  printErr: function (text) { console.error(text); },
  onExit: function (code) { window.bitmoraExit = code; },
  // The runner's BITMORA_ variables (a random session's seed) reach the program.
  preRun: [function () { if (Module.ENV) Object.assign(Module.ENV, ${JSON.stringify(Object.fromEntries(
    Object.entries(process.env).filter(([name]) => name.startsWith('BITMORA_'))))}); }],
  onAbort: function (what) { window.bitmoraExit = 134; console.error('aborted: ' + what); },
};
</script>
<script src="${basename(program)}"></script>
</body></html>`;

// The page's style sheet and icons, as the site has them: the program meets
// the dialog laid out as users see it.
const sources = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const icons = resolve(sources, 'resources/icons');
const server = await serve(dirname(program), {'/': ['text/html; charset=utf-8', page_html],
  '/bitmora.css': ['text/css', readFileSync(resolve(sources, 'dialog/web/bitmora.css'))],
  '/favicon.ico': ['image/x-icon', '']}, {'/icons/': icons});
// A viewport wide enough that a message box, centred in it as Windows
// centres one on the screen, leaves the dialog's controls free to press.
const browser = await launch({width: 1600, height: 900});
let code = 1;
try {
  const page = await browser.context.newPage();
  page.on('console', (message) => {
    (message.type() === 'error' ? process.stderr : process.stdout).write(message.text() + '\n');
  });
  // A script error on the page ends the run at once: the program cannot go on.
  const broken = new Promise((_, reject) => page.on('pageerror', (error) => reject(new Error('page error: ' + error.message))));
  broken.catch(() => {});  // answered by the race below, whenever it comes
  await page.goto(server.url);
  await page.bringToFront();
  await Promise.race([broken,
    page.waitForFunction(() => window.bitmoraExit !== undefined, null, {timeout: LIMIT_MS, polling: 200})]);
  code = await page.evaluate(() => window.bitmoraExit);
  const ended = await page.evaluate(() => {
    const section = document.getElementById('bitmora-ended');
    return section && !section.hidden ? section.textContent.trim() : '';
  });
  if (ended) console.log(`ended: ${ended}`);
  console.log(`exit status ${code}`);
} catch (error) {
  process.stderr.write(`run_on_page: ${error.message}\n`);
  code = 1;
} finally {
  await browser.close();
  await server.close();
}
process.exit(code);
