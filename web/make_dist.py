#!/usr/bin/env python3
"""Writes the deployable folder of the browser build: make_dist.py BUILD_DIR WEB_DIR DIST_DIR.

DIST_DIR gets only what the page needs: the page (given the stored sizes of the code and of the
first data, which its loading bar counts against), the game's script, code, data (the part the
first frame needs and the part fetched after it) and thread worker, the manifest and its icons,
the connectivity check's page (probe.txt) and the service worker (sw.js, given the folder's
file list and a version made from their content). The large
files also get a gzip copy beside them (NAME.gz) where it is smaller, for a host that sends such
copies itself; the plain files stay, for a host that does not. The folder is made beside
DIST_DIR and moved into its place, so a server of the old folder never sees half of the new one.
It prints each file and its size.
"""
import gzip
import hashlib
import json
import os
import shutil
import sys

# What the build made, and the page's own files, taken from web/ as they are now.
BUILT = ["dressup.js", "dressup.wasm", "dressup.data", "dressup-later.js", "dressup-later.data", "dressup.worker.js",
         "icon-192.png", "icon-512.png"]
PAGE = ["index.html", "manifest.webmanifest", "probe.txt"]
COMPRESSED = (".js", ".wasm", ".data", ".html", ".webmanifest")


def main():
    if len(sys.argv) != 4:
        print("usage: make_dist.py BUILD_DIR WEB_DIR DIST_DIR", file=sys.stderr)
        return 2
    build, web, dist = sys.argv[1:]
    dist = os.path.abspath(dist)
    sources = [(name, os.path.join(build, name)) for name in BUILT] + [(name, os.path.join(web, name)) for name in PAGE]
    missing = [path for _, path in sources if not os.path.isfile(path)]
    if missing:
        print("make_dist: missing " + ", ".join(missing), file=sys.stderr)
        return 1
    fresh = dist + ".new"
    shutil.rmtree(fresh, ignore_errors=True)
    os.makedirs(fresh)
    digest = hashlib.sha256()
    for name, path in sources:
        shutil.copyfile(path, os.path.join(fresh, name))
        with open(path, "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    files = [name for name, _ in sources if name != "probe.txt"]
    with open(os.path.join(web, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(files))
    with open(os.path.join(fresh, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    # The page's loading bar measures the code's and the first data's downloads against these.
    stored = {name: os.path.getsize(os.path.join(build, name)) for name in ("dressup.wasm", "dressup.data")}
    with open(os.path.join(fresh, "index.html"), encoding="utf-8") as f:
        page = f.read()
    with open(os.path.join(fresh, "index.html"), "w", encoding="utf-8") as f:
        f.write(page.replace("/*@STORED_SIZES@*/", json.dumps(stored)[1:-1]))
    for name in sorted(os.listdir(fresh)):
        if not name.endswith(COMPRESSED):
            continue
        path = os.path.join(fresh, name)
        with open(path, "rb") as f:
            plain = f.read()
        packed = gzip.compress(plain, compresslevel=9, mtime=0)
        if len(packed) < 0.9 * len(plain):
            with open(path + ".gz", "wb") as f:
                f.write(packed)
    old = dist + ".old"
    shutil.rmtree(old, ignore_errors=True)
    if os.path.exists(dist):
        os.rename(dist, old)
    os.rename(fresh, dist)
    shutil.rmtree(old, ignore_errors=True)
    total = 0
    for name in sorted(os.listdir(dist)):
        size = os.path.getsize(os.path.join(dist, name))
        total += size
        print("  %-24s %10d bytes" % (name, size))
    print("  %-24s %10d bytes in %s" % ("all", total, dist), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
