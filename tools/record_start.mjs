#!/usr/bin/env node
// Build step: runs the page's program (its script as linked) in Node until
// it first waits for the user, records the calls it makes to the page on
// the way, and writes the site's script: those calls (bitmoraStart) at the
// head of the program's script. The page draws its dialog from them before
// the program runs (BitmoraPage.drawStart in dialog/web/web_page.js).
//
//     node record_start.mjs PROGRAM_SCRIPT SITE_SCRIPT
//
// The program runs against the page's own half (the script holds it) with
// every method that changes the page recorded instead of made; what the
// program reads from the page is answered as the page would answer the
// dialog those calls make. A program that asks anything else at its start,
// or does not come to wait, stops the build.
import {readFileSync, writeFileSync} from 'node:fs';
import vm from 'node:vm';

const [programScript, siteScript] = process.argv.slice(2);
if (!programScript || !siteScript) {
  console.error('usage: record_start.mjs PROGRAM_SCRIPT SITE_SCRIPT');
  process.exit(2);
}
const program = readFileSync(programScript, 'utf8');

const calls = [];
const texts = {};  // each control's text as the recorded calls leave it
let waiting = false;

// The page as the program meets it in the recording.
function recorder(page) {
  const answers = {
    baseUnits: (name, pointSize) => page.baseUnits(name, pointSize),
    getText: (index) => texts[index] ?? '',
    showStateIs: () => false,
    takeEvent: () => null,
    waitEvent: () => { waiting = true; },
  };
  const recorded = {};
  for (const [name, method] of Object.entries(page)) {
    if (typeof method !== 'function') continue;
    if (page.reads(name)) {
      recorded[name] = answers[name] || (() => {
        throw new Error(`the program reads ${name} at its start, which the recording cannot answer`);
      });
    } else {
      recorded[name] = (...args) => {
        if (waiting) throw new Error(`the program calls ${name} after it waits`);
        calls.push([name, args]);
        if (name === 'setText') texts[args[0]] = args[1];
        if (name === 'addControl') texts[args[0]] = args[3];
      };
    }
  }
  return Object.assign(Object.create(page), recorded);
}

// What the script needs of a browser before its program first waits: a
// document to set its style sheet in, and a place that has no service
// worker.
const element = () => ({style: {}, appendChild() {}, setAttribute() {}});
const sandbox = {
  console,
  atob,
  document: {createElement: element, head: element(), body: element(), documentElement: element()},
  location: {protocol: 'file:', href: 'file:///bitmora/index.html'},
  navigator: {},
  addEventListener() {},
  setTimeout,
  clearTimeout,
};
let page;
Object.defineProperty(sandbox, 'BitmoraPage', {
  get: () => page,
  set: (real) => { page = recorder(real); },
});
vm.createContext(sandbox);
vm.runInContext(program, sandbox, {filename: programScript});
if (!waiting) throw new Error('the program did not come to wait for the user');

const head = '// What the program asks of the page from its start until it first waits\n' +
  '// (recorded by the build: tools/record_start.mjs).\n' +
  `var bitmoraStart = ${JSON.stringify(calls)};\n`;
const script = head + program;
let old = '';
try { old = readFileSync(siteScript, 'utf8'); } catch {}
if (old !== script) writeFileSync(siteScript, script);
console.log(`record_start: ${calls.length} calls`);
