// The page's service worker: it keeps the site's files so that Bitmora opens
// without a network. The build (tools/stamp_site.py) writes the list of the
// files and a version made from the release and their content ("1.0.0-" and
// a hash), which names the cache; a site that changes thus has a new worker
// script, which the browser installs in place of this one, with a cache of
// its own.
//
// The page's script (its style sheet in it) is asked for under the site's
// version (bitmora.js?v=...): what the cache has is taken from it at once. Every
// other file, the page itself first, is asked of the network first, so that
// a new version, once served, is what the next load runs; the kept copy
// answers when the network fails, gives an error status, or is slower than
// PATIENCE_MS.
'use strict';

const VERSION = 'unstamped';
const FILES = [];
const PATIENCE_MS = 4000;

// Caches are shared by the whole origin: this folder's are the ones named
// after its scope.
const PREFIX = 'bitmora ' + self.registration.scope + ' ';
const CACHE = PREFIX + VERSION;

self.addEventListener('install', (event) => {
  // Where the browser can, it takes the versioned files from the cache (or,
  // not there, from the network) itself, without running this worker, and
  // asks the network for the page while the worker starts, the worker's
  // answer (the kept copy) standing in when the network fails.
  if (event.addRoutes && self.URLPattern) {
    event.addRoutes({condition: {urlPattern: new URLPattern({search: 'v=*'})}, source: 'cache'}).catch(() => {});
    event.addRoutes({condition: {requestMode: 'navigate'}, source: 'race-network-and-fetch-handler'}).catch(() => {});
  }
  // Every file from the server itself (not from the HTTP cache), all or none.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, {cache: 'reload'}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(PREFIX) && name !== CACHE)
      .map((name) => caches.delete(name))))
    // The page's own request starts while the worker does.
    .then(() => self.registration.navigationPreload && self.registration.navigationPreload.enable())
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(new URL(request.url).searchParams.has('v') ? keptFirst(request)
    : networkFirst(request, event.preloadResponse));
});

function keptFirst(request) {
  return caches.open(CACHE).then((cache) => cache.match(request)).then((copy) => copy || fetch(request));
}

function networkFirst(request, preloaded) {
  const network = Promise.resolve(preloaded).then((response) => response || fetch(request));
  return new Promise((resolve, reject) => {
    const keptOr = (fallback) => caches.open(CACHE)
      .then((cache) => cache.match(request, {ignoreSearch: request.mode === 'navigate'}))
      .then((copy) => (copy ? resolve(copy) : fallback()));
    network.then((response) => (response.ok ? resolve(response) : keptOr(() => resolve(response))),
      (error) => keptOr(() => reject(error)));
    const patience = setTimeout(() => keptOr(() => {}), PATIENCE_MS);
    network.finally(() => clearTimeout(patience)).catch(() => {});
  });
}
