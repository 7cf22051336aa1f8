// Keeps the game playable offline: every file of the page is cached at install, and requests
// are answered from the cache first. The cache is named after the build, so a new build
// replaces the old one once every page of the old one is closed.
const CACHE = "tarvex-@TARVEX_BUILD@";
const FILES = ["./", "index.html", "tarvex.js", "tarvex.wasm", "tarvex.data",
               "manifest.webmanifest", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
      names.filter((name) => name.startsWith("tarvex-") && name !== CACHE)
          .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(CACHE).then((cache) =>
      cache.match(event.request, {ignoreSearch: true}).then((hit) => hit || fetch(event.request))));
});
