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
// Files: FILES (filled in with the folder's own list when the folder is made) are fetched into a
// cache named by VERSION when the worker installs, and answered from there. A new folder makes a
// new worker (its VERSION differs), which fetches the new files while the old ones still run;
// the page lets it take over at its next load, before any of the game's files load, so one
// visit never mixes two versions. probe.txt, the connectivity check's page, always goes to the
// network.
"use strict";

const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "dressup-" + VERSION;
const PROBE = "probe.txt";
const EMBEDDER = new URL(self.location.href).searchParams.get("coep") === "require-corp" ? "require-corp" : "credentialless";

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(f, {cache: "reload"})))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("dressup-") && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page asks a waiting worker to take over at the start of a load.
self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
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

async function answer(request) {
  const url = new URL(request.url);
  const file = fileOf(url);
  if (file === PROBE) return isolated(await fetch(probeRequest(request)));
  if (file !== null && FILES.includes(file)) {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(file);
    if (kept) return isolated(kept);
    const fetched = await fetch(request);
    if (fetched.ok) await cache.put(file, fetched.clone());
    return isolated(fetched);
  }
  return isolated(await fetch(request));
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  // A no-cors request of another origin (the probe of ?probe-url) goes out as the page sent it.
  if (request.mode === "no-cors" && new URL(request.url).origin !== self.location.origin) return;
  if (request.cache === "only-if-cached" && request.mode !== "same-origin") return;
  event.respondWith(answer(request));
});
