// A screenshot of the page at an address, once the dialog is ready for input.
//   node tests/web/screenshot.mjs http://127.0.0.1:8000/ build/shots/page.png
import {mkdirSync} from 'node:fs';
import {dirname, resolve} from 'node:path';
import {launch} from './chromium.mjs';

const [url, file] = [process.argv[2], resolve(process.argv[3] || 'page.png')];
const browser = await launch({width: 640, height: 480});
try {
  const page = await browser.context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => document.activeElement?.dataset?.controlId !== undefined, null, {timeout: 30000});
  mkdirSync(dirname(file), {recursive: true});
  await page.screenshot({path: file});
} finally {
  await browser.close();
}
