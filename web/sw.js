// Keeps the game for offline play. A new build has a new version: its worker caches it in the
// background and takes over on the next visit, so a running game never mixes two builds.
const VERSION = '@VERSION@';
const CACHE = 'nubra-' + VERSION;
// What the page itself loads; the large icon is fetched by the browser only when the game is installed.
const FILES = ['./', 'index.html', 'nubra.js', 'nubra.wasm', 'manifest.webmanifest', 'icon-192.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith('nubra-') && key !== CACHE) await caches.delete(key);
    // The first visit is played by this worker too, so it already works offline.
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(req, {ignoreSearch: true});
    if (hit) return hit;
    try {
      return await fetch(req);
    } catch (e) {
      // Offline and not cached: a navigation still gets the game's page.
      if (req.mode === 'navigate') {
        const page = await cache.match('index.html');
        if (page) return page;
      }
      throw e;
    }
  })());
});
