"""Small SVG building blocks shared by the picture generators.

Every shape is a plain SVG element without paint; `solid` paints a list of them twice, first
widened in the outline colour and then in the fill colour, so that overlapping parts of one
garment merge into a single silhouette with one soft outline around the whole of it.
"""

import hashlib

OUTLINE = 8  # half of the visible outline width, in canvas pixels


def num(value):
    """Short, stable number text: two decimals at most, no trailing zeros."""
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def hex_rgb(colour):
    colour = colour.lstrip("#")
    return tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(rgb):
    return "#" + "".join(f"{max(0, min(255, round(c))):02X}" for c in rgb)


def shade(colour, factor=0.62):
    """Darker version of a colour, used for outlines so that each garment keeps its hue."""
    return rgb_hex(c * factor for c in hex_rgb(colour))


def tint(colour, amount=0.5):
    """Lighter version of a colour (mixed towards white)."""
    return rgb_hex(c + (255 - c) * amount for c in hex_rgb(colour))


# ---- shapes (no paint) --------------------------------------------------------------------------

def circle(cx, cy, r):
    return f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}"/>'


def ellipse(cx, cy, rx, ry, rotate=0):
    turn = f' transform="rotate({num(rotate)} {num(cx)} {num(cy)})"' if rotate else ""
    return f'<ellipse cx="{num(cx)}" cy="{num(cy)}" rx="{num(rx)}" ry="{num(ry)}"{turn}/>'


def rect(x, y, w, h, r=0, rotate=0, centre=None):
    turn = ""
    if rotate:
        cx, cy = centre if centre else (x + w / 2, y + h / 2)
        turn = f' transform="rotate({num(rotate)} {num(cx)} {num(cy)})"'
    return (f'<rect x="{num(x)}" y="{num(y)}" width="{num(w)}" height="{num(h)}" '
            f'rx="{num(r)}"{turn}/>')


def path(d):
    return f'<path d="{d}"/>'


def polygon(points):
    return '<polygon points="' + " ".join(f"{num(x)},{num(y)}" for x, y in points) + '"/>'


def star_points(cx, cy, outer, inner, count=5, turn=-90):
    import math
    pts = []
    for i in range(count * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.radians(turn + i * 180 / count)
        pts.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return pts


def star(cx, cy, outer, inner=None, count=5, turn=-90):
    return polygon(star_points(cx, cy, outer, inner or outer * 0.48, count, turn))


def heart_d(cx, cy, size):
    """A heart whose bounding box is about size x size, centred on (cx, cy)."""
    s = size / 2
    return (f"M {num(cx)} {num(cy + s * 0.9)} "
            f"C {num(cx - s * 1.3)} {num(cy + s * 0.05)} {num(cx - s * 0.95)} {num(cy - s * 1.05)} "
            f"{num(cx)} {num(cy - s * 0.45)} "
            f"C {num(cx + s * 0.95)} {num(cy - s * 1.05)} {num(cx + s * 1.3)} {num(cy + s * 0.05)} "
            f"{num(cx)} {num(cy + s * 0.9)} Z")


def heart(cx, cy, size):
    return path(heart_d(cx, cy, size))


# ---- items painted by `solid` --------------------------------------------------------------------

def S(shape):
    """A filled shape."""
    return {"kind": "shape", "svg": shape}


def T(d, width):
    """A tube: a path drawn as a thick round-capped line (arms, sleeves, straps)."""
    return {"kind": "tube", "d": d, "width": width, "transform": ""}


MIRROR = "matrix(-1 0 0 1 640 0)"


def mirrored(items, transform=MIRROR):
    out = []
    for item in items:
        if item["kind"] == "shape":
            out.append(S(f'<g transform="{transform}">{item["svg"]}</g>'))
        else:
            out.append(dict(item, transform=f'{transform} {item["transform"]}'.strip()))
    return out


def both(items, transform=MIRROR):
    """The items and their mirror image about the figure's vertical centre line."""
    return list(items) + mirrored(items, transform)


def _tube(item, colour, width):
    turn = f' transform="{item["transform"]}"' if item["transform"] else ""
    return (f'<path d="{item["d"]}" fill="none" stroke="{colour}" stroke-width="{num(width)}" '
            f'stroke-linecap="round" stroke-linejoin="round"{turn}/>')


def solid(items, fill, edge=None, w=OUTLINE):
    edge = edge or shade(fill)
    under, over = [], []
    for item in items:
        if item["kind"] == "shape":
            under.append(item["svg"])
            over.append(item["svg"])
        else:
            under.append(_tube(item, edge, item["width"] + 2 * w))
            over.append(_tube(item, fill, item["width"]))
    return (f'<g fill="{edge}" stroke="{edge}" stroke-width="{num(2 * w)}" stroke-linejoin="round" '
            f'stroke-linecap="round">{"".join(under)}</g><g fill="{fill}">{"".join(over)}</g>')


def line(d, colour, width, opacity=1.0, transform=""):
    alpha = f' stroke-opacity="{num(opacity)}"' if opacity < 1 else ""
    turn = f' transform="{transform}"' if transform else ""
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{num(width)}" '
            f'stroke-linecap="round" stroke-linejoin="round"{alpha}{turn}/>')


def paint(shape, fill, stroke=None, width=0, opacity=1.0):
    """One shape with its own paint (no merging with others)."""
    attrs = f'fill="{fill}"'
    if stroke:
        attrs += f' stroke="{stroke}" stroke-width="{num(width)}" stroke-linejoin="round"'
    if opacity < 1:
        attrs += f' opacity="{num(opacity)}"'
    return f"<g {attrs}>{shape}</g>"


def clipped(clip_items, content):
    """Content drawn only inside the union of the items (stripes, dots, pleats). A mask rather
    than a clip path, because clip paths ignore strokes and tubes are strokes."""
    shapes = shapes_of(clip_items, "#FFFFFF")
    ident = "m" + hashlib.md5(shapes.encode()).hexdigest()[:10]
    return (f'<mask id="{ident}" maskUnits="userSpaceOnUse" x="-2000" y="-2000" width="6000" '
            f'height="6000"><g fill="#FFFFFF">{shapes}</g></mask>'
            f'<g mask="url(#{ident})">{content}</g>')


def shapes_of(items, colour="#FFFFFF"):
    out = []
    for item in items:
        if item["kind"] == "shape":
            out.append(item["svg"])
        else:
            out.append(_tube(item, colour, item["width"]))
    return "".join(out)


def document(width, height, content, view=None, defs=""):
    box = view or (0, 0, width, height)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="{" ".join(num(v) for v in box)}">'
            + (f"<defs>{defs}</defs>" if defs else "") + content + "</svg>\n")
