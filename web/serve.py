#!/usr/bin/env python3
"""Serves the browser build on this machine: serve.py [--host H] [--port P] DIR.

Every answer carries the two headers that make the page cross-origin isolated
(Cross-Origin-Opener-Policy: same-origin, Cross-Origin-Embedder-Policy: require-corp), which a
browser demands before it lets the game's threads share memory. A static host must send the same
two headers with every file of the build (for example in a `_headers` file or the server's
configuration); without them the page says so instead of starting.

The game's large files (its code, its data, its script) go gzip-compressed to a browser that
accepts it (Content-Encoding: gzip), as a static host would send them; at the start the server
prints what each weighs as stored and as sent.
"""
import argparse
import errno
import functools
import gzip
import http.server
import io
import os
import sys
import threading

ISOLATION = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
    "Cross-Origin-Resource-Policy": "same-origin",
}

COMPRESSED = (".wasm", ".data", ".js")


class Compressed:
    """The gzip form of the build's large files, made once per version of each file."""

    def __init__(self):
        self._lock = threading.Lock()
        self._made = {}

    def get(self, path):
        info = os.stat(path)
        key = (info.st_mtime_ns, info.st_size)
        with self._lock:
            made = self._made.get(path)
            if made and made[0] == key:
                return made[1]
        with open(path, "rb") as f:
            body = gzip.compress(f.read(), compresslevel=9, mtime=0)
        with self._lock:
            self._made[path] = (key, body)
        return body


COMPRESSED_FILES = Compressed()


def accepts_gzip(header):
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        if name.strip().lower() in ("gzip", "*"):
            q = params.strip()
            return not (q.startswith("q=") and float(q[2:] or 0) == 0)
    return False


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
    }

    def send_head(self):
        path = self.translate_path(self.path)
        if (not path.endswith(COMPRESSED) or not os.path.isfile(path)
                or not accepts_gzip(self.headers.get("Accept-Encoding"))):
            return super().send_head()
        try:
            body = COMPRESSED_FILES.get(path)
        except OSError:
            self.send_error(404, "File not found")
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return io.BytesIO(body)

    def end_headers(self):
        for name, value in ISOLATION.items():
            self.send_header(name, value)
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def report_sizes(directory):
    """The weight of the download, as stored and as sent compressed."""
    stored = sent = 0
    for name in sorted(os.listdir(directory)):
        path = os.path.join(directory, name)
        if not name.startswith("dressup.") or not os.path.isfile(path):
            continue
        size = os.path.getsize(path)
        gz = len(COMPRESSED_FILES.get(path)) if name.endswith(COMPRESSED) else size
        stored += size
        sent += gz
        print("  %-20s %9d bytes, sent as %9d" % (name, size, gz))
    print("  %-20s %9d bytes (%.2f MB), sent as %9d (%.2f MB)" % ("download", stored, stored / 1e6, sent, sent / 1e6),
          flush=True)


def main():
    parser = argparse.ArgumentParser(description="serve the browser build")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("dir")
    args = parser.parse_args()
    report_sizes(args.dir)
    handler = functools.partial(Handler, directory=args.dir)
    try:
        server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    except OSError as e:
        # A port in use is most often a second scripts/web while the first one still serves.
        in_use = e.errno == errno.EADDRINUSE
        hint = "; another server may be running there (--port chooses another port)" if in_use else ""
        print("web: cannot serve at http://%s:%d/: %s%s" % (args.host, args.port, e.strerror or e, hint),
              file=sys.stderr)
        return 2
    host, port = server.server_address[:2]
    print("serving the game at http://%s:%d/ (Ctrl-C stops)" % (host, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
