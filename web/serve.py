#!/usr/bin/env python3
"""Serves the deployable folder of the browser build on this machine: serve.py [--host H] [--port P] DIR.

DIR is the folder web/make_dist.py writes. Each answer carries the headers that make the page
cross-origin isolated (Cross-Origin-Opener-Policy: same-origin, Cross-Origin-Embedder-Policy:
credentialless), as a host that is told to send them would; a host that sends none works as
well, through the game's service worker (sw.js), from the page's second load on.

A file that has a gzip copy beside it (NAME.gz) goes as that copy to a browser that accepts it
(Content-Encoding: gzip), as a static host that serves such copies does; at the start the
server prints what the folder's files weigh as stored and as sent.
"""
import argparse
import errno
import functools
import http.server
import os
import sys

ISOLATION = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "credentialless",
    "Cross-Origin-Resource-Policy": "same-origin",
}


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
        packed = path + ".gz"
        if (not os.path.isfile(path) or not os.path.isfile(packed)
                or not accepts_gzip(self.headers.get("Accept-Encoding"))):
            return super().send_head()
        try:
            f = open(packed, "rb")
        except OSError:
            return super().send_head()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return f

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
        if name.endswith(".gz") or not os.path.isfile(path):
            continue
        size = os.path.getsize(path)
        gz = os.path.getsize(path + ".gz") if os.path.isfile(path + ".gz") else size
        stored += size
        sent += gz
        print("  %-24s %9d bytes, sent as %9d" % (name, size, gz))
    print("  %-24s %9d bytes (%.2f MB), sent as %9d (%.2f MB)" % ("download", stored, stored / 1e6, sent, sent / 1e6),
          flush=True)


def main():
    parser = argparse.ArgumentParser(description="serve the deployable folder of the browser build")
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
