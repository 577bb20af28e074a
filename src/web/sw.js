'use strict';
// The site's service worker, when the page is hosted: every file of the site is kept at install,
// and each request goes to the network first and to the kept copy when there is no network, so
// that a page opened once converts offline and is still fresh when online.
const cacheName = 'ugf2sgf-site';
const siteFiles = ['index.html', 'style.css', 'board.js', 'record_rules.js', 'page.js', 'worker-source.js', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(siteFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET' || new URL(event.request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    try {
      const response = await fetch(event.request);
      if (response.ok) {
        await cache.put(event.request, response.clone());
      }
      return response;
    } catch (failure) {
      const kept = await cache.match(event.request, { ignoreSearch: true });
      if (kept === undefined) {
        throw failure;
      }
      return kept;
    }
  })());
});
