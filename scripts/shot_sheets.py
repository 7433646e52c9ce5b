#!/usr/bin/env python3
"""Tiles the shots that scripts/shots took into one sheet per screen.

Each sheet holds one screen (menu.png, editor.png, ...) at every size, side by side at the same
height with the size written under it, so that the shapes can be compared at a glance. The sheet
is an SVG that points at the shots, rendered to PNG by rsvg-convert (Debian librsvg2-bin).
Run: python3 scripts/shot_sheets.py OUT SIZE...   (OUT holds one folder of shots per size)
"""
import os
import struct
import subprocess
import sys

SCREENS = ["menu", "editor", "ad", "finished", "name-refused", "gallery"]
HEIGHT = 640   # every shot is drawn this high
GAP = 24
LABEL = 40


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


PER_ROW = 5


def sheet(out, screen, sizes):
    cells, x, y, total_w = [], GAP, GAP, 0
    for size in sizes:
        shot = os.path.join(out, size, screen + ".png")
        if not os.path.exists(shot):
            continue
        if cells and len(cells) % PER_ROW == 0:
            x, y = GAP, y + HEIGHT + LABEL + GAP
        w, h = png_size(shot)
        width = round(w * HEIGHT / h)
        cells.append((x, y, width, shot, size))
        x += width + GAP
        total_w = max(total_w, x)
    if not cells:
        return None
    total_h = y + HEIGHT + LABEL + GAP
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             'width="%d" height="%d">' % (total_w, total_h),
             '<rect width="100%" height="100%" fill="#303030"/>']
    for x, y, width, shot, size in cells:
        parts.append('<image x="%d" y="%d" width="%d" height="%d" xlink:href="file://%s"/>'
                     % (x, y, width, HEIGHT, os.path.abspath(shot)))
        parts.append('<text x="%d" y="%d" fill="#ffffff" font-family="DejaVu Sans" font-size="26" '
                     'text-anchor="middle">%s</text>' % (x + width / 2, y + HEIGHT + 34, size))
    parts.append("</svg>")
    svg = os.path.join(out, "sheet-%s.svg" % screen)
    with open(svg, "w") as f:
        f.write("\n".join(parts))
    png = os.path.join(out, "sheet-%s.png" % screen)
    subprocess.run(["rsvg-convert", "--unlimited", "-o", png, svg], check=True)
    return png


def main():
    out, sizes = sys.argv[1], sys.argv[2:]
    for screen in SCREENS:
        png = sheet(out, screen, sizes)
        if png:
            print("wrote " + png)


if __name__ == "__main__":
    main()
