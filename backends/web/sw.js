// Keeps the game playable without a network. The first visit stores the site's files in a cache
// named after this build; later starts are served from it. A new build (a new version below, so a
// new worker) fetches its files into its own cache while the old one keeps serving the running
// game, and takes over only when no page of the old build is open: at the next start, never in the
// middle of a fight. Requests for anything else (the gift-code service) go to the network as usual.
// tools/web_site.py fills in the version and the list of files when it writes the site.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const PREFIX = "skyclash-";
const CACHE = PREFIX + VERSION;

// The site's files, from the browser's HTTP cache where the page has just loaded them (the server
// asks for revalidation, so they are current): the first visit does not download the game twice.
self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

// Older builds' caches go once this one is in charge.
self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE)
                                      .map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The file of the site a request names ("index.html" for the folder itself), or null.
function siteFile(request) {
  if (request.method !== "GET") return null;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length) || "index.html";
  return FILES.includes(name) ? name : null;
}

self.addEventListener("fetch", (event) => {
  const name = siteFile(event.request);
  if (!name) return;
  // The page's address parameters (?arg=...) do not change which file it is.
  event.respondWith(caches.open(CACHE)
                      .then((cache) => cache.match(new URL(name, self.registration.scope).href))
                      .then((hit) => hit || fetch(event.request)));
});
