// A slow phone link in front of a local server: a TCP proxy whose two directions each carry at
// most `kbits` kbit/s, shared by all connections as one radio link is, with `rttMs` of round
// trip (half each way). Everything the browser fetches goes through it, the page's requests as
// well as its service worker's and its threads', which the DevTools protocol's emulation of a
// page's network would leave out. It counts the bytes it carried towards the browser.
import net from "node:net";

// The largest piece sent at once: pieces of the connections take turns on the link at this grain.
const PIECE = 16384;

// One direction of the link: pieces leave in the order they came, each when the link is free
// and its bytes have gone at the link's rate, and arrive half a round trip later; the end of a
// connection arrives after its last piece.
function makeLink(bytesPerMs, latencyMs, onBytes) {
  let freeAt = 0;
  // Due actions in the order they were queued, which is the order of their times: one timer
  // runs them, so that timers rounded alike never swap two pieces or a piece and its end.
  const queue = [];
  let timer = null;
  const pump = () => {
    timer = null;
    while (queue.length && queue[0].due <= performance.now()) queue.shift().run();
    if (queue.length) timer = setTimeout(pump, Math.max(1, queue[0].due - performance.now()));
  };
  const after = (bytes, run) => {
    freeAt = Math.max(performance.now(), freeAt) + bytes / bytesPerMs;
    queue.push({due: freeAt + latencyMs, run});
    if (!timer) timer = setTimeout(pump, Math.max(1, queue[0].due - performance.now()));
  };
  return {
    send(socket, chunk) {
      for (let at = 0; at < chunk.length; at += PIECE) {
        const piece = chunk.subarray(at, at + PIECE);
        after(piece.length, () => {
          if (socket.destroyed) return;
          onBytes(piece.length);
          socket.write(piece);
        });
      }
    },
    end(socket) { after(0, () => socket.end()); },
  };
}

// Starts the proxy on a free port of 127.0.0.1 in front of `targetPort`; resolves to
// {port, bytesDown(), close()}.
export function startThrottle(targetPort, kbits, rttMs) {
  let down = 0;
  const bytesPerMs = kbits * 1000 / 8 / 1000;
  const toBrowser = makeLink(bytesPerMs, rttMs / 2, (n) => { down += n; });
  const toServer = makeLink(bytesPerMs, rttMs / 2, () => {});
  const sockets = new Set();
  const server = net.createServer({allowHalfOpen: true}, (browserSide) => {
    const serverSide = net.connect({port: targetPort, host: "127.0.0.1", allowHalfOpen: true});
    for (const s of [browserSide, serverSide]) {
      sockets.add(s);
      s.on("error", () => { browserSide.destroy(); serverSide.destroy(); });
      s.on("close", () => sockets.delete(s));
    }
    browserSide.on("data", (chunk) => toServer.send(serverSide, chunk));
    serverSide.on("data", (chunk) => toBrowser.send(browserSide, chunk));
    browserSide.on("end", () => toServer.end(serverSide));
    serverSide.on("end", () => toBrowser.end(browserSide));
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => resolve({
      port: server.address().port,
      bytesDown: () => down,
      close: () => { for (const s of sockets) s.destroy(); server.close(); },
    }));
  });
}
