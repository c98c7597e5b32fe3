// Debian's Chromium, headless, with a fresh empty profile, and a static file
// server on 127.0.0.1: what the page tests and the page runner share.
import {chromium} from 'playwright-core';
import {createServer} from 'node:http';
import {mkdtempSync, readFileSync, rmSync, statSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {extname, join, normalize} from 'node:path';

export const CHROMIUM = process.env.BITMORA_CHROMIUM || '/usr/bin/chromium';
// ComputedAccessibilityInfo gives elements their computed accessible name
// (computedName), which the scenario driver reads from inside the page.
export const FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--enable-blink-features=ComputedAccessibilityInfo'];

const TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.css': 'text/css', '.ico': 'image/x-icon', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json'};

// Serves `folder` (and `extra`, a map of path to [type, body], and
// `mounts`, a map of path prefix to another folder) until closed, each file
// with `cacheControl` (none kept by default); while `down` is set, every
// connection is dropped, as by a host that is gone.
export async function serve(folder, extra = {}, mounts = {}, cacheControl = 'no-store') {
  let down = false;
  const server = createServer((request, response) => {
    if (down) {
      request.socket.destroy();
      return;
    }
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    if (extra[path]) {
      response.writeHead(200, {'Content-Type': extra[path][0], 'Cache-Control': cacheControl});
      response.end(extra[path][1]);
      return;
    }
    let root = folder, rest = path;
    for (const prefix of Object.keys(mounts))
      if (path.startsWith(prefix)) [root, rest] = [mounts[prefix], path.slice(prefix.length)];
    const file = normalize(join(root, rest.endsWith('/') ? rest + 'index.html' : rest));
    try {
      if (!file.startsWith(normalize(root)) || !statSync(file).isFile()) throw new Error('no file');
      response.writeHead(200, {'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Cache-Control': cacheControl});
      response.end(readFileSync(file));
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)),
    setDown: (value) => { down = value; }};
}

// A browser context with a new empty profile (`options`: Playwright's, for
// a phone's touch and scale); `close` ends the browser and removes the profile.
export async function launch(viewport = {width: 800, height: 600}, options = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'bitmora-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM, headless: true, args: FLAGS, viewport, ...options,
  });
  return {
    context,
    close: async () => {
      await context.close().catch(() => {});
      rmSync(profile, {recursive: true, force: true});
    },
  };
}

// A test's checks, each printed on a line of its own. `finish` runs the
// test's body (an error that stops it is one more failure), then `cleanup`,
// prints the count and ends the process with it.
export function checklist() {
  let failures = 0;
  const check = (ok, what) => {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
    if (!ok) failures += 1;
  };
  const finish = async (body, cleanup) => {
    try {
      await body();
    } catch (error) {
      check(false, 'the test stopped: ' + error.message);
    } finally {
      await cleanup();
    }
    console.log(failures ? `${failures} checks failed` : 'all checks passed');
    process.exit(failures ? 1 : 0);
  };
  return {check, finish};
}
