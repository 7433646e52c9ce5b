#!/usr/bin/env python3
"""Makes the web app icons (icon-192.png, icon-512.png) from the game's own girl button.

Usage: make_icons.py ASSETS_DIR OUT_DIR. Needs rsvg-convert (Debian package librsvg2-bin),
as the picture tools do.
"""
import os
import subprocess
import sys

BACKGROUND = "#f7c6dd"


def main():
    assets, out = sys.argv[1], sys.argv[2]
    source = os.path.join(assets, "pictures", "src", "ui", "girl_button.svg")
    for size in (192, 512):
        subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size), "--keep-aspect-ratio",
                        "--background-color", BACKGROUND, "--output", os.path.join(out, "icon-%d.png" % size),
                        source], check=True)


if __name__ == "__main__":
    main()
