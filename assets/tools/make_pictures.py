#!/usr/bin/env python3
"""Writes every picture of the game: SVG sources under assets/pictures/src/ and the PNGs that
rsvg-convert renders from them (made smaller, pixel for pixel the same, by zopflipng) under
assets/pictures/, plus assets/pictures/manifest.json.

    python3 assets/tools/make_pictures.py            # rewrite all pictures
    python3 assets/tools/make_pictures.py --out DIR  # write them into DIR instead (to compare)
    python3 assets/tools/make_pictures.py --preview OUT.png [--pick bottoms=1,tops=2,...]
                                                     # one dressed girl on a background, to look at

The output depends on nothing but this code, so a run rewrites the same files.
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the tool folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import decor  # noqa: E402
import boy  # noqa: E402
import categories  # noqa: E402
import figure  # noqa: E402
import samples  # noqa: E402
import scenes  # noqa: E402
import staging  # noqa: E402
import ui  # noqa: E402
from svgkit import document, num  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures"))
SRC = os.path.join(ROOT, "src")
TILE = 160
SKIN_TINT = (253, 235, 229)


class Job:
    """One picture: its SVG text and the PNG it becomes; for a picture that others are made of
    too, the drawing itself (`content`, on its own canvas)."""

    def __init__(self, name, width, height, svg, content=None):
        self.name, self.width, self.height, self.svg, self.content = name, width, height, svg, content


def layer_jobs(stem, category, count, draw):
    """The option pictures of one category on the figure's canvas, and their tiles."""
    x, y, w, h = figure.REGIONS[categories.tile_region(category)]
    jobs = []
    for n in range(count):
        content = draw(n)
        jobs.append(Job(f"layers/{stem}_{n}", figure.WIDTH, figure.HEIGHT,
                        document(figure.WIDTH, figure.HEIGHT, content), content))
        jobs.append(Job(f"tiles/{stem}_{n}", TILE, TILE, document(TILE, TILE, content, view=(x, y, w, h))))
    return jobs


def check_categories():
    """Every layer and button the category table asks for has its drawing here."""
    categories.check_drawn("girl", figure.LAYERS)
    categories.check_drawn("boy", {**figure.LAYERS, **boy.LAYERS})
    icons = {f"cat_{name}" for name in ui.CATEGORY_ICONS}
    missing = [categories.name(n) for n in categories.NUMBERS if f"cat_{categories.name(n)}" not in icons]
    if missing:
        raise SystemExit("the category table has the categories %s, which ui.py draws no icon for" % missing)


def figure_jobs():
    check_categories()
    girl = figure.body(nose=False)
    jobs = [Job("figure/girl", figure.WIDTH, figure.HEIGHT, document(figure.WIDTH, figure.HEIGHT, girl), girl),
            Job("figure/boy", figure.WIDTH, figure.HEIGHT,
                document(figure.WIDTH, figure.HEIGHT, boy.dressed()))]
    for category, draw in figure.LAYERS.items():
        jobs += layer_jobs(category, category, figure.COUNTS[category], draw)
    return jobs + boy_jobs()


def boy_jobs():
    """The boy's white body (tinted in the game) and his own layers, "boy_<category>_<n>"."""
    body = boy.body()
    jobs = [Job("figure/boy_body", figure.WIDTH, figure.HEIGHT, document(figure.WIDTH, figure.HEIGHT, body), body)]
    for category, count in boy.COUNTS.items():
        jobs += layer_jobs(f"boy_{category}", category, count, lambda n, c=category: boy.layer(c, n))
    return jobs


def scene_jobs():
    jobs = []
    for n, draw in enumerate(scenes.BACKGROUNDS):
        content = draw()
        jobs.append(Job(f"backgrounds/bg_{n}", scenes.WIDTH, scenes.HEIGHT,
                        document(scenes.WIDTH, scenes.HEIGHT, content), content))
        jobs.append(Job(f"tiles/bg_{n}", TILE, TILE,
                        document(TILE, TILE, scenes.tile_frame(content), view=scenes.TILE_VIEW)))
    return jobs


def tint_filter(ident, rgb):
    """Multiplies colours by `rgb`, as the game tints a picture (the skin on the white body)."""
    r, g, b = (f"{c / 255:.4f}" for c in rgb)
    return (f'<filter id="{ident}" color-interpolation-filters="sRGB"><feColorMatrix '
            f'type="matrix" values="{r} 0 0 0 0 0 {g} 0 0 0 0 0 {b} 0 0 0 0 0 1 0"/></filter>')


def sample_jobs(jobs):
    """The gallery's sample tiles, each one picture the size of the tile's window, drawn as the
    tile placed its pictures: the middle of the background cut to the window's shape and filling
    it, the figure's canvas fitted to its height, the layers over it in order."""
    def exact(v):
        return f"{v:.6f}".rstrip("0").rstrip(".")

    drawings = {job.name + ".png": job.content for job in jobs if job.content is not None}
    w, h = samples.WINDOW
    cut = round(scenes.WIDTH * h / w)
    top = (scenes.HEIGHT - cut) // 2
    fit = min(w / figure.WIDTH, h / figure.HEIGHT)
    x, y = (w - figure.WIDTH * fit) / 2, (h - figure.HEIGHT * fit) / 2
    out = []
    for kind in samples.KINDS:
        defs, dressed = "", ""
        for k, (picture, tint) in enumerate(samples.layers(kind)):
            if tint:
                defs += tint_filter(f"tint{k}", tint)
                dressed += f'<g filter="url(#tint{k})">{drawings[picture]}</g>'
            else:
                dressed += drawings[picture]
        content = (f'<g transform="matrix({exact(w / scenes.WIDTH)} 0 0 {exact(h / cut)} 0 {exact(-top * h / cut)})">'
                   f'{drawings[samples.BACKGROUND]}</g>'
                   f'<g transform="translate({exact(x)} {exact(y)}) scale({exact(fit)})">{dressed}</g>')
        out.append(Job(samples.picture(kind)[:-len(".png")], w, h, document(w, h, content, defs=defs)))
    return out


def ui_jobs():
    return [Job(f"ui/{name}", w, h, svg) for name, (w, h, svg) in ui.pictures().items()]


def decor_jobs():
    return [Job(f"decor/{name}", w, h, document(w, h, content))
            for name, (w, h, content) in decor.pictures().items()]


# ---- rendering -------------------------------------------------------------------------------------

def render(job):
    svg_path = os.path.join(SRC, job.name + ".svg")
    png_path = os.path.join(ROOT, job.name + ".png")
    os.makedirs(os.path.dirname(svg_path), exist_ok=True)
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    with open(svg_path, "w", encoding="utf-8") as out:
        out.write(job.svg)
    with tempfile.TemporaryDirectory() as scratch:
        drawn = os.path.join(scratch, "drawn.png")
        subprocess.run(["rsvg-convert", "--width", str(job.width), "--height", str(job.height),
                        "--format", "png", "--output", drawn, svg_path], check=True)
        squeeze(drawn, png_path)
    return png_path


def squeeze(drawn, png_path):
    """Write the rendered picture again as small as its exact pixels allow: zopflipng picks the
    colour type (a palette, grey or no alpha where that loses nothing), the row filters and a
    stronger deflate, and drops the ancillary chunks. The game decodes every type to the same
    RGBA, so what it draws does not change; only the download gets smaller."""
    if os.path.exists(png_path):
        os.remove(png_path)  # zopflipng keeps an existing output that is smaller than its own
    subprocess.run(["zopflipng", "-y", drawn, png_path], check=True, stdout=subprocess.DEVNULL)


def png_size(png_path):
    with open(png_path, "rb") as source:
        width, height = struct.unpack(">II", source.read(24)[16:24])
    return [width, height]


def write_manifest(jobs):
    pictures = {}
    for job in sorted(jobs, key=lambda j: j.name):
        size = png_size(os.path.join(ROOT, job.name + ".png"))
        assert size == [job.width, job.height], job.name
        pictures[job.name + ".png"] = size
    manifest = {
        "pictures": pictures,
        "figure": {
            "canvas": [figure.WIDTH, figure.HEIGHT],
            "note": "Every layer picture has the figure's canvas size: draw it at the figure's "
                    "position and scale. The girl is drawn in white so the skin tint colours it.",
            "draw_order": categories.draw_order("girl"),
            "regions": figure.REGIONS,
            "layer_counts": figure.COUNTS,
            "tile_crop": {layer: figure.REGIONS[categories.tile_region(layer)]
                          for layer in categories.by_layer_name("girl")},
        },
        "boy": {
            "note": "figure/boy_body.png is his white body, tinted like the girl's; his layers are "
                    "layers/boy_<category>_<n>.png on the same canvas; eyebrows and noses are the "
                    "shared layers brows_<n> and nose_<n>. figure/boy.png is him dressed as a game "
                    "starts him.",
            "draw_order": boy.DRAW_ORDER,
            "layer_counts": boy.COUNTS,
            "start": boy.START,
        },
        "backgrounds": {"count": len(scenes.BACKGROUNDS), "names": scenes.NAMES,
                        "size": [scenes.WIDTH, scenes.HEIGHT], "tile_crop": list(scenes.TILE_VIEW)},
        "tiles": {"size": [TILE, TILE]},
        "samples": {
            "note": "The gallery's sample tiles: each picture is the background cut to the tile "
                    "window's shape with the layers over it (picture, tint), back to front, as the "
                    "sample opens.",
            "window": list(samples.WINDOW),
            "pictures": {samples.picture(kind): {"background": samples.BACKGROUND,
                                                 "layers": [[p, list(t) if t else None] for p, t in samples.layers(kind)]}
                         for kind in samples.KINDS},
        },
        "ui": ui.NOTES,
    }
    with open(os.path.join(ROOT, "manifest.json"), "w", encoding="utf-8") as out:
        json.dump(manifest, out, indent=1, sort_keys=True)
        out.write("\n")


# What a run makes in the pictures folder: these take the place of the old ones only once the
# whole run has succeeded.
MADE = ("figure", "layers", "tiles", "backgrounds", "gallery", "ui", "decor", "src", "manifest.json")


def generate():
    global ROOT, SRC
    for tool, package in (("rsvg-convert", "librsvg2-bin"), ("zopflipng", "zopfli")):
        if not shutil.which(tool):
            raise SystemExit(f"make_pictures.py needs {tool} (Debian package {package}; scripts/setup installs it)")
    out = ROOT
    with staging.staged(out, MADE) as fresh:
        ROOT, SRC = fresh, os.path.join(fresh, "src")
        try:
            jobs = figure_jobs() + scene_jobs()
            jobs += sample_jobs(jobs) + ui_jobs() + decor_jobs()
            with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
                list(pool.map(render, jobs))
            write_manifest(jobs)
            total = sum(os.path.getsize(os.path.join(ROOT, j.name + ".png")) for j in jobs)
        finally:
            ROOT, SRC = out, os.path.join(out, "src")
    print(f"{len(jobs)} pictures, {total / 1e6:.2f} MB of PNG")


# ---- preview ------------------------------------------------------------------------------------

def preview(out_png, picks, background, skin):
    """A dressed girl centred on a background, for checking how the layers line up."""
    content = scenes.BACKGROUNDS[background]() if background >= 0 else ""
    dressed = f'<g filter="url(#skin)">{figure.body()}</g>'
    for category in categories.draw_order("girl")[1:]:
        if picks.get(category, -1) >= 0:
            dressed += figure.LAYERS[category](picks[category])
    x = (scenes.WIDTH - figure.WIDTH) / 2
    content += f'<g transform="translate({num(x)} 420)">{dressed}</g>'
    svg_path = out_png[:-4] + ".svg"
    with open(svg_path, "w", encoding="utf-8") as out:
        out.write(document(scenes.WIDTH, scenes.HEIGHT, content, defs=tint_filter("skin", skin)))
    subprocess.run(["rsvg-convert", "--format", "png", "--output", out_png, svg_path], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--preview", metavar="OUT.png")
    parser.add_argument("--pick", default="", help="category=n,... for the preview")
    parser.add_argument("--background", type=int, default=0)
    parser.add_argument("--skin", default="253,235,229")
    parser.add_argument("--out", metavar="DIR", help="write the pictures into DIR, not assets/pictures")
    args = parser.parse_args()
    if args.out:
        global ROOT, SRC
        ROOT = os.path.abspath(args.out)
        SRC = os.path.join(ROOT, "src")
    if args.preview:
        picks = {k: int(v) for k, v in (p.split("=") for p in args.pick.split(",") if p)}
        preview(args.preview, picks, args.background, tuple(int(c) for c in args.skin.split(",")))
    else:
        generate()


if __name__ == "__main__":
    main()
