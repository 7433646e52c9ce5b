// The game's service worker: it keeps the game's files so that a later visit starts without a
// network, and it makes the page cross-origin isolated on any static host, headers or none.
//
// Isolation: the game's threads share its memory, which a browser allows only on a page served
// with Cross-Origin-Opener-Policy: same-origin and a Cross-Origin-Embedder-Policy. Every answer
// this worker gives the page carries both, so once it controls the page (from the page's second
// load on) the page is isolated whatever the host sends. The embedder policy is "credentialless"
// (cross-origin requests without cookies may still load, so a probe page elsewhere that sends no
// CORS headers can still be reached), or "require-corp" where the page registers this worker as
// sw.js?coep=require-corp, for a browser that does not know "credentialless".
//
// Files: FILES (filled in with the folder's own list when the folder is made) are kept in a cache
// named by VERSION and answered from there. On the first visit the worker takes over at once
// and keeps each file as it passes to the page, so that nothing is fetched twice on a phone's
// slow network; once the game plays, the page asks it to keep the rest ("keep-the-rest"), the
// files the page fetched before the worker ran (the page itself) or never asked for. A new
// folder makes a new worker (its VERSION differs), which fetches all the new files when it
// installs, while the old ones still run; the page lets it take over at its next load, before
// any of the game's files load, so one visit never mixes two versions. probe.txt, the
// connectivity check's page, always goes to the network.
"use strict";

const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "dressup-" + VERSION;
const PROBE = "probe.txt";
const EMBEDDER = new URL(self.location.href).searchParams.get("coep") === "require-corp" ? "require-corp" : "credentialless";

// The fetches of files on their way into the cache, by file: each resolves once the file is kept
// (or its fetch failed), so that a second request of it waits for it instead of fetching again.
const inFlight = new Map();

// Fetches `request` for `file` and keeps the answer when it is good. For the page (`forPage`) the
// answer also goes on to the page as it comes; resolves to {response, kept}.
function fetchAndKeep(file, request, forPage) {
  let done;
  const kept = new Promise((resolve) => { done = resolve; });
  inFlight.set(file, kept);
  kept.then(() => inFlight.delete(file));
  const response = fetch(request).then(async (fetched) => {
    if (!fetched.ok) {
      done();
      return fetched;
    }
    const cache = await caches.open(CACHE);
    cache.put(file, forPage ? fetched.clone() : fetched).catch(() => {}).then(done);
    return fetched;
  }, (e) => {
    done();
    throw e;
  });
  return {response, kept};
}

async function keepTheRest() {
  const cache = await caches.open(CACHE);
  for (const file of FILES) {
    if (await cache.match(file)) continue;
    if (inFlight.has(file)) {
      await inFlight.get(file);
      continue;
    }
    const {response, kept} = fetchAndKeep(file, new Request(file, {cache: "reload"}), false);
    await response.catch(() => {});
    await kept;
  }
}

// The first worker keeps the files as the page fetches them; a newer one, which takes over from
// a running version, fetches them all first, so that a later visit without a network finds them.
self.addEventListener("install", (event) => {
  event.waitUntil(caches.keys().then((names) => {
    if (!names.some((n) => n.startsWith("dressup-") && n !== CACHE)) return undefined;
    return caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: "reload"}))));
  }));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("dressup-") && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page asks a waiting worker to take over at the start of a load, and the worker that
// controls it to keep the rest of the files once the game plays.
self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
  if (event.data === "keep-the-rest") event.waitUntil(keepTheRest());
});

function isolated(response) {
  if (!response || response.status === 0) return response;  // an opaque answer cannot be changed
  const headers = new Headers(response.headers);
  headers.set("Cross-Origin-Opener-Policy", "same-origin");
  headers.set("Cross-Origin-Embedder-Policy", EMBEDDER);
  headers.set("Cross-Origin-Resource-Policy", "same-origin");
  return new Response(response.body, {status: response.status, statusText: response.statusText, headers});
}

// The file of the folder a request names ("" for the folder itself, which is index.html), or null.
function fileOf(url) {
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  return url.pathname.slice(scope.pathname.length) || "index.html";
}

// The probe goes out as a request of this worker's own, not the page's: only its address and
// mode are kept, never the page's signal, cache mode or other state, and the network is always
// asked. A host that cannot be reached still fails it.
function probeRequest(request) {
  const mode = request.mode === "no-cors" ? "no-cors" : "cors";
  return new Request(request.url, {mode, credentials: "same-origin", cache: "no-store"});
}

async function answer(request, event) {
  const url = new URL(request.url);
  const file = fileOf(url);
  if (file === PROBE) return isolated(await fetch(probeRequest(request)));
  if (file !== null && FILES.includes(file)) {
    const cache = await caches.open(CACHE);
    if (inFlight.has(file)) await inFlight.get(file);
    const kept = await cache.match(file);
    if (kept) return isolated(kept);
    const fetching = fetchAndKeep(file, request, true);
    event.waitUntil(fetching.kept);
    return isolated(await fetching.response);
  }
  return isolated(await fetch(request));
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  // A no-cors request of another origin (the probe of ?probe-url) goes out as the page sent it.
  if (request.mode === "no-cors" && new URL(request.url).origin !== self.location.origin) return;
  if (request.cache === "only-if-cached" && request.mode !== "same-origin") return;
  event.respondWith(answer(request, event));
});
