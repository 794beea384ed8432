// Keeps the game for offline play. A new build has a new version: its worker caches it in the
// background and takes over on the next visit, so a running game never mixes two builds.
const VERSION = '@VERSION@';
const CACHE = 'nubra-' + VERSION;
// What the page itself loads ('./' is the page); the large icon is fetched by the browser only when the
// game is installed.
const FILES = ['./', 'nubra.js', 'nubra.wasm', 'manifest.webmanifest', 'icon-192.png'];

// The page registers this worker once the game runs, so on a first visit the browser's HTTP cache holds
// the very copies the page is playing: they are taken from there, whatever the host's cache headers say
// (a host that sends no-cache would otherwise have each file downloaded twice). An update, with an older
// worker in charge, asks the host again (a conditional request: unchanged files cost no download).
self.addEventListener('install', (event) => {
  const first = !self.registration.active;
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(
    FILES.map((f) => new Request(f, {cache: first ? 'force-cache' : 'no-cache'})))));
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
    // The page under its own name is the page.
    const asked = new URL(req.url).pathname.endsWith('/index.html') ? './' : req;
    const hit = await cache.match(asked, {ignoreSearch: true});
    if (hit) return hit;
    try {
      return await fetch(req);
    } catch (e) {
      // Offline and not cached: a navigation still gets the game's page.
      if (req.mode === 'navigate') {
        const page = await cache.match('./');
        if (page) return page;
      }
      throw e;
    }
  })());
});
