"""Frames, buttons, category icons and the other screen pictures.

Icons are drawn on a 100x100 design grid and rendered at their pixel size; they carry no words,
because the players are small children. The only text is the title art.
"""

import boy
import figure
import scenes
from svgkit import (S, T, circle, clipped, document, ellipse, heart, hex_rgb, line, num, paint,
                    path, polygon, rect, rgb_hex, shade, solid, star)

ICON = 140
W = 3.5  # outline half width on the 100-unit icon grid

NOTES = {
    "ui/hand.png": {"fingertip": [44, 8], "note": "fingertip position in the 200x200 picture"},
    "ui/ring.png": {"note": "centre it on a 180x180 tile; the tile fits inside the ring"},
    "ui/lock.png": {"note": "same size as ui/tile.png; lay it over a tile"},
    "ui/swatch.png": {"note": "white: tint it with the palette colour"},
    "ui/gallery_tile.png": {"window": [26, 26, 248, 368], "note": "transparent window for the picture"},
    "ui/panel.png": {"note": "content area about [60, 60, 780, 580]"},
}


def icon(content):
    return (ICON, ICON, document(ICON, ICON, content, view=(0, 0, 100, 100)))


def pic(width, height, content, view=None, defs=""):
    return (width, height, document(width, height, content, view=view, defs=defs))


# ---- frames and buttons ----------------------------------------------------------------------------

def tile():
    return pic(180, 180, paint(rect(8, 12, 164, 164, 34), "#000000", opacity=0.12)
               + solid([S(rect(8, 6, 164, 164, 34))], "#FFFFFF", "#C9B8F5", 5)
               + paint(rect(20, 18, 140, 140, 26), "#F7F3FF"))


def ring():
    glow = paint(rect(6, 6, 208, 208, 50), "none", "#FFF59D", 12, 0.8)
    band = (paint(rect(12, 12, 196, 196, 44), "none", "#FF9F1C", 18)
            + paint(rect(12, 12, 196, 196, 44), "none", "#FFE066", 10))
    sparkles = "".join(paint(star(x, y, 16, 6, 4), "#FFFFFF", "#FF9F1C", 3)
                       for x, y in ((30, 30), (190, 30), (190, 190), (30, 190)))
    return pic(220, 220, glow + band + sparkles)


def padlock(cx, cy, size, body="#FFC83D"):
    s = size / 100
    shackle = line(f"M {num(cx - 22 * s)} {num(cy)} L {num(cx - 22 * s)} {num(cy - 22 * s)} "
                   f"A {num(22 * s)} {num(22 * s)} 0 0 1 {num(cx + 22 * s)} {num(cy - 22 * s)} "
                   f"L {num(cx + 22 * s)} {num(cy)}", "#8A8FA3", 12 * s)
    shackle_edge = line(f"M {num(cx - 22 * s)} {num(cy)} L {num(cx - 22 * s)} {num(cy - 22 * s)} "
                        f"A {num(22 * s)} {num(22 * s)} 0 0 1 {num(cx + 22 * s)} {num(cy - 22 * s)} "
                        f"L {num(cx + 22 * s)} {num(cy)}", "#4A4E63", 20 * s)
    box = solid([S(rect(cx - 38 * s, cy - 6 * s, 76 * s, 60 * s, 14 * s))], body, "#B07D00", 5 * s)
    hole = (paint(circle(cx, cy + 18 * s, 8 * s), "#7A5200")
            + paint(rect(cx - 4 * s, cy + 20 * s, 8 * s, 18 * s, 3 * s), "#7A5200"))
    return shackle_edge + shackle + box + hole


def play_badge(cx, cy, r):
    return (solid([S(circle(cx, cy, r))], "#FF4F6E", "#FFFFFF", r * 0.16)
            + paint(polygon([(cx - r * 0.32, cy - r * 0.45), (cx - r * 0.32, cy + r * 0.45),
                             (cx + r * 0.5, cy)]), "#FFFFFF"))


def lock():
    return pic(180, 180, paint(rect(8, 6, 164, 164, 34), "#2B1E3A", opacity=0.55)
               + padlock(90, 92, 110) + play_badge(140, 136, 28))


def panel():
    return pic(900, 700, paint(rect(14, 24, 872, 668, 64), "#000000", opacity=0.14)
               + solid([S(rect(14, 10, 872, 668, 64))], "#FFFFFF", "#FFB3D1", 8)
               + paint(rect(36, 32, 828, 624, 48), "none", "#FFE4F0", 6))


def button():
    return pic(160, 160, paint(circle(80, 86, 72), "#000000", opacity=0.15)
               + solid([S(circle(80, 78, 70))], "#FFFFFF", "#B9A3F0", 6)
               + paint(path("M 26 96 A 60 60 0 0 0 134 96 A 66 66 0 0 1 26 96 Z"), "#EEE8FB")
               + paint(ellipse(58, 42, 22, 12, -30), "#FFFFFF"))


def swatch():
    return pic(120, 120, solid([S(circle(60, 60, 52))], "#FFFFFF", "#CFCFCF", 5)
               + paint(ellipse(44, 40, 14, 8, -35), "#FFFFFF"))


def gallery_tile():
    frame = ("M 30 0 L 270 0 Q 300 0 300 30 L 300 390 Q 300 420 270 420 L 30 420 Q 0 420 0 390 "
             "L 0 30 Q 0 0 30 0 Z M 40 26 Q 26 26 26 40 L 26 380 Q 26 394 40 394 L 260 394 "
             "Q 274 394 274 380 L 274 40 Q 274 26 260 26 Z")
    body = (f'<path d="{frame}" fill="#FFB3D1" fill-rule="evenodd"/>'
            f'<path d="{frame}" fill="none" stroke="#E0609A" stroke-width="5" stroke-linejoin="round"/>')
    dots = "".join(paint(circle(x, y, 5), "#FFFFFF") for x in range(40, 280, 30) for y in (13, 407))
    dots += "".join(paint(circle(x, y, 5), "#FFFFFF") for x in (13, 287) for y in range(50, 390, 30))
    bow = solid([S(path("M 150 16 L 120 4 L 122 30 Z")), S(path("M 150 16 L 180 4 L 178 30 Z")),
                 S(circle(150, 16, 10))], "#FF4F98", "#C2185B", 3)
    return pic(300, 420, body + dots + bow)


def flash():
    return pic(64, 64, paint(rect(0, 0, 64, 64), "#FFFFFF"))


def white():
    return pic(8, 8, paint(rect(0, 0, 8, 8), "#FFFFFF"))


# ---- category icons ----------------------------------------------------------------------------------

SKIN = "#FFD9C2"


def cat_body():
    limbs = [T("M 40 44 L 28 62", 10), T("M 60 44 L 72 62", 10), T("M 44 70 L 42 92", 11),
             T("M 56 70 L 58 92", 11), S(path("M 36 40 Q 50 34 64 40 L 62 74 L 38 74 Z")),
             S(circle(50, 22, 15))]
    return icon(solid(limbs, SKIN, "#C98E6E", W) + paint(circle(45, 20, 2.4), "#3B2A35")
                + paint(circle(55, 20, 2.4), "#3B2A35") + line("M 45 27 Q 50 31 55 27", "#C2185B", 2.4))


def cat_bottoms():
    skirt = [S(path("M 32 22 L 68 22 L 88 80 Q 50 90 12 80 Z"))]
    pleats = "".join(line(f"M {x0} 30 L {x1} 84", "#E0609A", 3) for x0, x1 in ((42, 32), (50, 50), (58, 68)))
    return icon(solid(skirt, "#FF7EB6", w=W) + clipped(skirt, pleats)
                + solid([S(rect(30, 16, 40, 12, 4))], "#FF4F98", w=W))


def tee(colour):
    return [S(path("M 36 14 Q 50 24 64 14 L 90 28 L 80 46 L 70 40 L 70 88 L 30 88 L 30 40 "
                   "L 20 46 L 10 28 Z"))], colour


def cat_tops():
    items, colour = tee("#4EA8DE")
    return icon(solid(items, colour, w=W) + paint(star(50, 58, 14, 6), "#FFE066", "#E0A800", 2))


def sneaker(dx=0, dy=0, colour="#FF5E5B"):
    body = [S(path(f"M {14 + dx} {70 + dy} Q {14 + dx} {44 + dy} {36 + dx} {38 + dy} L {44 + dx} {24 + dy} "
                   f"L {66 + dx} {24 + dy} Q {70 + dx} {46 + dy} {88 + dx} {58 + dy} Q {92 + dx} {70 + dy} "
                   f"{86 + dx} {74 + dy} L {18 + dx} {74 + dy} Z"))]
    sole = solid([S(rect(10 + dx, 68 + dy, 82, 12, 6))], "#FFFFFF", "#9E9E9E", W * 0.8)
    laces = "".join(line(f"M {x + dx} {y + dy} l 10 4", "#FFFFFF", 3) for x, y in ((46, 36), (52, 44), (58, 52)))
    return solid(body, colour, w=W) + laces + sole


def cat_shoes():
    return icon(sneaker())


def cat_hair():
    hair = [S(ellipse(20, 56, 12, 22, 15)), S(ellipse(80, 56, 12, 22, -15)),
            S(path("M 18 52 C 16 20 34 10 50 10 C 66 10 84 20 82 52 L 72 52 Q 70 36 60 32 "
                   "Q 50 40 40 32 Q 30 36 28 52 Z"))]
    face = solid([S(ellipse(50, 54, 26, 30))], SKIN, "#C98E6E", W)
    bows = "".join(paint(circle(x, 36, 5), "#FF4F98", "#C2185B", 2) for x in (22, 78))
    return icon(face + solid(hair, "#8B5A2B", w=W) + bows)


def eye_shape(cx, cy, w, h, iris):
    d = (f"M {cx - w} {cy} Q {cx} {cy - h * 2} {cx + w} {cy} Q {cx} {cy + h * 2} {cx - w} {cy} Z")
    return (paint(path(d), "#FFFFFF", "#3B2A35", W)
            + clipped([S(path(d))], paint(circle(cx, cy, h * 0.95), iris)
                      + paint(circle(cx, cy, h * 0.45), "#1E1420") + paint(circle(cx - h * 0.3, cy - h * 0.3, h * 0.2), "#FFFFFF"))
            + paint(path(d), "none", "#3B2A35", W))


def cat_eyes():
    lashes = "".join(line(f"M {x} {y} l {dx} -8", "#3B2A35", 3.5) for x, y, dx in ((28, 38, -3), (40, 32, -1),
                                                                                   (60, 32, 1), (72, 38, 3)))
    return icon(eye_shape(50, 54, 40, 18, "#3FA7F5") + lashes)


def cat_background():
    frame = solid([S(rect(10, 16, 80, 68, 10))], "#9ADCFF", "#3F8FC4", W)
    inner = [S(rect(10, 16, 80, 68, 10))]
    scene = (paint(circle(70, 34, 9), "#FFE066", "#FFB000", 2)
             + paint(path("M 6 76 Q 30 50 52 70 Q 70 56 94 72 L 94 90 L 6 90 Z"), "#7BD389", "#3E9E5B", 2.5))
    return icon(frame + clipped(inner, scene) + paint(rect(10, 16, 80, 68, 10), "none", "#3F8FC4", W))


def cat_eyebrows():
    brows = line("M 14 40 Q 30 24 46 36", "#6B4A3A", 9) + line("M 54 36 Q 70 24 86 40", "#6B4A3A", 9)
    eyes = paint(ellipse(30, 62, 9, 11), "#3B2A35") + paint(ellipse(70, 62, 9, 11), "#3B2A35")
    return icon(brows + eyes + paint(circle(27, 59, 3), "#FFFFFF") + paint(circle(67, 59, 3), "#FFFFFF"))


def lips(cx=50, cy=52, s=1.0, colour="#FF4F98"):
    d = (f"M {num(cx - 36 * s)} {num(cy)} Q {num(cx - 18 * s)} {num(cy - 20 * s)} {num(cx)} {num(cy - 8 * s)} "
         f"Q {num(cx + 18 * s)} {num(cy - 20 * s)} {num(cx + 36 * s)} {num(cy)} "
         f"Q {num(cx)} {num(cy + 34 * s)} {num(cx - 36 * s)} {num(cy)} Z")
    return (solid([S(path(d))], colour, "#C2185B", W)
            + line(f"M {num(cx - 32 * s)} {num(cy + 1)} Q {num(cx)} {num(cy + 10 * s)} {num(cx + 32 * s)} "
                   f"{num(cy + 1)}", "#C2185B", 3)
            + paint(ellipse(cx - 14 * s, cy + 10 * s, 6 * s, 3 * s, -10), "#FFFFFF", opacity=0.8))


def cat_mouth():
    return icon(lips())


def cat_nose():
    face = solid([S(circle(50, 50, 40))], SKIN, "#C98E6E", W)
    nose = line("M 52 30 Q 46 50 40 58 Q 40 66 50 66 Q 58 66 60 60", "#B06A4A", 5)
    return icon(face + nose + paint(circle(26, 60, 6), "#FFB3C1", opacity=0.8)
                + paint(circle(74, 60, 6), "#FFB3C1", opacity=0.8))


def specs(colour, y=54):
    return (paint(circle(30, y, 17) + circle(70, y, 17), "#FFFFFF", opacity=0.5)
            + paint(circle(30, y, 17) + circle(70, y, 17), "none", colour, 6)
            + line(f"M 45 {y - 4} Q 50 {y - 10} 55 {y - 4}", colour, 5)
            + line(f"M 13 {y - 4} L 4 {y - 10}", colour, 5) + line(f"M 87 {y - 4} L 96 {y - 10}", colour, 5))


def cat_glasses():
    return icon(specs("#8E44AD") + line("M 22 46 Q 26 42 32 42", "#FFFFFF", 3)
                + line("M 62 46 Q 66 42 72 42", "#FFFFFF", 3))


def cat_scarf():
    items = [S(path("M 20 26 Q 50 42 80 26 L 84 44 Q 50 62 16 44 Z")), S(path("M 56 46 L 78 46 L 76 90 L 56 88 Z"))]
    stripes = "".join(paint(rect(0, y, 100, 6, 0, -6), "#FFFFFF") for y in (34, 58, 72))
    fringe = "".join(line(f"M {x} 90 l 0 7", "#FF5E5B", 4) for x in (60, 66, 72))
    return icon(fringe + solid(items, "#FF5E5B", w=W) + clipped(items, stripes))


def cat_wings():
    wings = [S(path("M 50 50 Q 20 6 8 28 Q 2 54 50 54 Z")), S(path("M 50 50 Q 80 6 92 28 Q 98 54 50 54 Z")),
             S(path("M 50 54 Q 18 58 20 80 Q 30 92 50 58 Z")), S(path("M 50 54 Q 82 58 80 80 Q 70 92 50 58 Z"))]
    sparkles = "".join(paint(star(x, y, 6, 2.5, 4), "#FFFFFF") for x, y in ((26, 34), (74, 34), (32, 72), (68, 72)))
    return icon(solid(wings, "#D7B8F3", "#8E44AD", W) + paint(ellipse(50, 56, 5, 18), "#8E44AD") + sparkles)


def cat_accessories():
    handle = line("M 32 44 Q 32 14 50 14 Q 68 14 68 44", "#8E44AD", 7)
    bag = solid([S(path("M 18 42 L 82 42 L 90 88 L 10 88 Z"))], "#C38BFF", "#8E44AD", W)
    return icon(handle + bag + paint(heart(50, 64, 24), "#FF4F98", "#C2185B", 2))


def cat_gloves():
    mitten = [S(path("M 34 72 L 30 40 Q 28 14 52 12 Q 74 12 72 40 L 68 72 Z")),
              S(ellipse(24, 46, 10, 16, -30))]
    cuff = solid([S(rect(28, 70, 46, 18, 6))], "#FFFFFF", "#9E9E9E", W * 0.8)
    return icon(solid(mitten, "#2EC4B6", w=W) + paint(heart(52, 40, 18), "#FFFFFF") + cuff)


CATEGORY_ICONS = {"body": cat_body, "bottoms": cat_bottoms, "tops": cat_tops, "shoes": cat_shoes,
                  "hair": cat_hair, "eyes": cat_eyes, "background": cat_background,
                  "eyebrows": cat_eyebrows, "mouth": cat_mouth, "nose": cat_nose,
                  "glasses": cat_glasses, "scarf": cat_scarf, "wings": cat_wings,
                  "accessories": cat_accessories, "gloves": cat_gloves}


# ---- action icons -----------------------------------------------------------------------------------

def check(colour="#2FBF71", width=16):
    d = "M 18 52 L 40 74 L 84 28"
    return line(d, shade(colour, 0.6), width + 2 * W) + line(d, colour, width)


def cross(colour, width=16):
    d = "M 22 22 L 78 78 M 78 22 L 22 78"
    return line(d, shade(colour, 0.6), width + 2 * W) + line(d, colour, width)


def icon_home():
    house = solid([S(rect(22, 44, 56, 46, 6))], "#FFE066", "#D19A00", W)
    roof = solid([S(path("M 8 50 L 50 12 L 92 50 Q 92 56 86 56 L 14 56 Q 8 56 8 50 Z"))], "#FF5E5B", w=W)
    door = solid([S(path("M 42 90 L 42 70 Q 42 62 50 62 Q 58 62 58 70 L 58 90 Z"))], "#8D5524", w=W * 0.8)
    return icon(house + roof + door + paint(heart(50, 38, 12), "#FFFFFF"))


def icon_save():
    body = solid([S(rect(8, 30, 84, 58, 12)), S(rect(32, 18, 36, 18, 6))], "#FF7EB6", "#C2185B", W)
    lens = solid([S(circle(50, 59, 22))], "#FFFFFF", "#C2185B", W)
    return icon(body + lens + paint(heart(50, 60, 24), "#FF4F98") + paint(circle(80, 40, 4), "#FFE066"))


def photo(x, y, w, h, rotate, sky="#9ADCFF"):
    frame = rect(x, y, w, h, 6, rotate, (x + w / 2, y + h / 2))
    scene = (paint(rect(x + 7, y + 7, w - 14, h - 22, 3, rotate, (x + w / 2, y + h / 2)), sky)
             + paint(path(f"M {x + 7} {y + h - 15} L {x + w * 0.35} {y + h * 0.45} L {x + w * 0.6} {y + h - 15} Z"
                          f" M {x + w * 0.45} {y + h - 15} L {x + w * 0.7} {y + h * 0.55} L {x + w - 7} {y + h - 15} Z"),
                     "#7BD389")
             .replace("<path", f'<path transform="rotate({rotate} {x + w / 2} {y + h / 2})"', 1))
    return solid([S(frame)], "#FFFFFF", "#8A7FB0", W) + scene


def icon_gallery():
    return icon(photo(8, 14, 60, 52, -12, "#FFD1E8") + photo(32, 34, 60, 52, 8))


def icon_share():
    dots = [(72, 22), (28, 50), (72, 78)]
    links = line("M 72 22 L 28 50 L 72 78", "#2E8B57", 16) + line("M 72 22 L 28 50 L 72 78", "#7BD389", 8)
    return icon(links + "".join(solid([S(circle(x, y, 15))], "#7BD389", "#2E8B57", W) for x, y in dots))


def icon_edit():
    body = [S(polygon([(24, 66), (66, 24), (80, 38), (38, 80)]))]
    tip = solid([S(polygon([(24, 66), (38, 80), (14, 88)]))], "#FFE3A3", "#C79A4A", W)
    lead = paint(polygon([(14, 88), (18, 76), (26, 84)]), "#3B2A35")
    eraser = solid([S(polygon([(66, 24), (74, 16), (90, 30), (80, 38)]))], "#FF7EB6", "#C2185B", W)
    return icon(tip + lead + solid(body, "#FFC83D", "#B07D00", W) + eraser
                + line("M 32 70 L 70 32", "#FFE066", 4))


def icon_done():
    return icon(solid([S(star(50, 52, 46, 22))], "#FFD23F", "#D19A00", W)
                + line("M 34 52 L 46 64 L 68 40", "#FFFFFF", 9))


def icon_plus():
    d = "M 50 16 L 50 84 M 16 50 L 84 50"
    return icon(line(d, "#2E8B57", 22 + 2 * W) + line(d, "#7BD389", 22))


def icon_palette():
    board = ("M 50 10 C 78 10 94 30 92 52 C 90 66 76 64 70 66 C 62 70 70 80 64 88 C 58 94 44 92 32 86 "
             "C 14 76 6 58 10 40 C 14 22 30 10 50 10 Z")
    blobs = "".join(paint(circle(x, y, 8), c) for x, y, c in ((32, 30, "#FF5E5B"), (54, 24, "#FFE066"),
                                                             (74, 34, "#4EA8DE"), (24, 52, "#7BD389"),
                                                             (36, 72, "#C38BFF")))
    return icon(solid([S(path(board))], "#FFE3C2", "#B07A4A", W) + blobs + paint(circle(62, 52, 8), "#FFFFFF",
                                                                                "#B07A4A", 2.5))


def icon_close():
    return icon(solid([S(circle(50, 50, 42))], "#FFFFFF", "#6A4C93", W) + line(
        "M 34 34 L 66 66 M 66 34 L 34 66", "#6A4C93", 12))


def icon_yes():
    return icon(check())


def icon_no():
    return icon(cross("#FF4F4F"))


def icon_delete():
    lid = solid([S(rect(16, 18, 68, 12, 5)), S(rect(38, 10, 24, 12, 4))], "#8FA3BF", "#4A5A73", W)
    can = solid([S(path("M 22 32 L 78 32 L 72 90 L 28 90 Z"))], "#B9C8DD", "#4A5A73", W)
    ribs = "".join(line(f"M {x} 42 L {x + (x - 50) * 0.1} 80", "#4A5A73", 5) for x in (38, 50, 62))
    return icon(can + ribs + lid)


def icon_video():
    box = solid([S(rect(8, 20, 84, 60, 16))], "#FF4F6E", "#B0213F", W)
    return icon(box + paint(polygon([(40, 34), (40, 66), (68, 50)]), "#FFFFFF")
                + paint(star(84, 20, 12, 5, 4), "#FFE066", "#D19A00", 2))


def icon_nonet():
    arcs = "".join(line(f"M {50 - r} {74 - r * 0.6} Q 50 {74 - r * 1.5} {50 + r} {74 - r * 0.6}", "#9AA5B8", 10)
                   for r in (16, 32, 46))
    return icon(arcs + paint(circle(50, 78, 8), "#9AA5B8") + line("M 16 16 L 84 84", "#FFFFFF", 16)
                + line("M 16 16 L 84 84", "#FF4F4F", 10))


def badge(cx, cy, r, fill, edge, mark):
    return solid([S(circle(cx, cy, r))], fill, edge, W) + mark


def icon_add_picture():
    """A picture with a plus: bring a picture in."""
    plus = line("M 76 60 L 76 88 M 62 74 L 90 74", "#FFFFFF", 8)
    return icon(photo(8, 10, 66, 58, -8) + badge(76, 74, 20, "#7BD389", "#2E8B57", plus))


def icon_cant_open():
    """A picture with a cross: this one cannot be opened."""
    mark = line("M 66 62 L 86 82 M 86 62 L 66 82", "#FFFFFF", 8)
    return icon(photo(8, 10, 66, 58, -8, "#D5D9E0") + badge(76, 72, 21, "#FF4F4F", "#B0213F", mark))


def icon_drop():
    """A picture going down into a window: drop one onto the game's window."""
    window = solid([S(rect(8, 56, 84, 38, 8))], "#FFFFFF", "#6A4C93", W) + paint(rect(8, 56, 84, 10, 4), "#C38BFF")
    arrow = line("M 50 36 L 50 52 M 41 44 L 50 54 L 59 44", "#6A4C93", 7)
    return icon(window + photo(31, 6, 38, 28, -6) + arrow)


def crown(colour="#FFD23F"):
    shape = [S(path("M 12 74 L 8 30 L 32 50 L 50 18 L 68 50 L 92 30 L 88 74 Z")), S(rect(12, 70, 76, 16, 4))]
    gems = (paint(circle(50, 56, 7), "#FF4F98", "#C2185B", 2) + paint(circle(28, 62, 5), "#4EA8DE")
            + paint(circle(72, 62, 5), "#7BD389"))
    tips = "".join(paint(circle(x, y, 5), "#FFFFFF", "#D19A00", 2) for x, y in ((8, 30), (50, 18), (92, 30)))
    return solid(shape, colour, "#B07D00", W) + gems + tips


def icon_premium():
    return icon(crown())


def icon_music():
    notes = [S(ellipse(28, 76, 14, 10, -20)), S(ellipse(74, 66, 14, 10, -20)),
             S(rect(36, 20, 7, 56)), S(rect(82, 12, 7, 54)), S(polygon([(36, 20), (89, 12), (89, 28), (36, 36)]))]
    return icon(solid(notes, "#9D7BFF", "#5B3FBF", W))


ACTION_ICONS = {"home": icon_home, "save": icon_save, "gallery": icon_gallery, "share": icon_share,
                "edit": icon_edit, "done": icon_done, "plus": icon_plus, "palette": icon_palette,
                "close": icon_close, "yes": icon_yes, "no": icon_no, "delete": icon_delete,
                "video": icon_video, "nonet": icon_nonet, "premium": icon_premium, "music": icon_music}


def icon_music_off():
    """The music note crossed out: music off (an X alone reads as "close")."""
    notes = [S(ellipse(28, 76, 14, 10, -20)), S(ellipse(74, 66, 14, 10, -20)),
             S(rect(36, 20, 7, 56)), S(rect(82, 12, 7, 54)), S(polygon([(36, 20), (89, 12), (89, 28), (36, 36)]))]
    slash = line("M 12 12 L 88 88", "#FFFFFF", 18) + line("M 12 12 L 88 88", "#FF4F4F", 11)
    return icon(solid(notes, "#C9BCEB", "#7F6FB0", W) + slash)


ACTION_ICONS["music_off"] = icon_music_off
ACTION_ICONS.update({"add_picture": icon_add_picture, "cant_open": icon_cant_open, "drop": icon_drop})


def icon_not_saved():
    """The save camera gone grey and sad, with a red cross: the picture was not kept."""
    body = solid([S(rect(8, 30, 84, 58, 12)), S(rect(32, 18, 36, 18, 6))], "#DAD5E8", "#7D7399", W)
    lens = solid([S(circle(50, 59, 22))], "#FFFFFF", "#7D7399", W)
    face = (paint(circle(42, 54, 3.5), "#7D7399") + paint(circle(58, 54, 3.5), "#7D7399")
            + line("M 39 70 Q 50 60 61 70", "#7D7399", 5))
    badge = solid([S(circle(75, 25, 17))], "#FF4F4F", "#B0213F", W) + line("M 68 18 L 82 32 M 82 18 L 68 32",
                                                                         "#FFFFFF", 6)
    return icon(body + lens + face + badge)


ACTION_ICONS["not_saved"] = icon_not_saved


def icon_nothing_new():
    """The save camera, bright, with the figure it already holds in its lens and an equals sign:
    this picture is kept already, there is nothing new to keep (not the grey camera of a failure)."""
    body = solid([S(rect(8, 30, 84, 58, 12)), S(rect(32, 18, 36, 18, 6))], "#FF7EB6", "#C2185B", W)
    lens = solid([S(circle(50, 59, 22))], "#FFFFFF", "#C2185B", W)
    figure = (paint(circle(50, 51, 7), "#8A7FB0")
              + paint(path("M 36 78 Q 36 62 50 62 Q 64 62 64 78 Z"), "#8A7FB0"))
    same = line("M 67 20 L 83 20 M 67 30 L 83 30", "#FFFFFF", 5)
    badge = solid([S(circle(75, 25, 17))], "#4EA8DE", "#1F6FA8", W) + same
    return icon(body + lens + figure + badge)


ACTION_ICONS["nothing_new"] = icon_nothing_new


# ---- the boy's category icons ---------------------------------------------------------------------
# His buttons show these instead of the girl's skirt, pigtails and lips.

BOY_SKIN = "#FAD6BC"


def cat_boy_body():
    limbs = [T("M 40 44 L 28 62", 10), T("M 60 44 L 72 62", 10), T("M 44 70 L 42 92", 11),
             T("M 56 70 L 58 92", 11), S(path("M 36 40 Q 50 34 64 40 L 62 74 L 38 74 Z")),
             S(circle(50, 22, 15))]
    hair = solid([S(path("M 35 20 Q 36 4 50 4 Q 64 4 65 20 L 60 14 L 55 18 L 50 12 L 45 18 L 40 14 Z"))],
                 "#6D4C41", w=W * 0.6)
    briefs = solid([S(path("M 38 66 L 62 66 L 62 76 L 52 76 L 50 72 L 48 76 L 38 76 Z"))], "#8FB0D1", w=W * 0.5)
    return icon(solid(limbs, BOY_SKIN, "#C99272", W) + briefs + hair + paint(circle(45, 22, 2.4), "#3B2A35")
                + paint(circle(55, 22, 2.4), "#3B2A35") + line("M 45 28 Q 50 32 55 28", "#8E2438", 2.4))


def cat_boy_bottoms():
    shorts = [S(path("M 24 22 L 76 22 L 84 72 L 56 74 L 50 46 L 44 74 L 16 72 Z"))]
    pockets = line("M 30 30 Q 34 40 42 34", "#2C4257", 3) + line("M 70 30 Q 66 40 58 34", "#2C4257", 3)
    return icon(solid(shorts, "#3E5C76", w=W) + pockets + solid([S(rect(22, 16, 56, 12, 4))], "#2C4257", w=W))


def cat_boy_tops():
    items, _ = tee("#2FBF71")
    return icon(solid(items, "#2FBF71", w=W) + paint(circle(50, 58, 12), "#FFFFFF", "#1B8A5A", 3))


def cat_boy_shoes():
    return icon(sneaker(colour="#4EA8DE"))


def cat_boy_hair():
    face = solid([S(ellipse(50, 58, 28, 32))], BOY_SKIN, "#C99272", W)
    hair = [S(path("M 20 50 C 18 18 34 8 50 8 C 66 8 82 18 80 50 L 74 42 L 68 48 L 62 38 L 56 46 L 50 36 "
                   "L 44 46 L 38 38 L 32 48 L 26 42 Z"))]
    return icon(face + solid(hair, "#6D4C41", w=W) + paint(circle(40, 58, 3), "#3B2A35")
                + paint(circle(60, 58, 3), "#3B2A35"))


def cat_boy_eyes():
    return icon(eye_shape(50, 54, 40, 18, "#6D4C41"))


def cat_boy_mouth():
    d = "M 16 40 Q 50 50 84 40 Q 80 82 50 82 Q 20 82 16 40 Z"
    inner = paint(ellipse(50, 74, 20, 9), "#FF7A8A")
    return icon(paint(path(d), "#8E2438") + clipped([S(path(d))], inner + paint(rect(16, 36, 68, 12), "#FFFFFF"))
                + paint(path(d), "none", "#5E1326", W))


def cat_boy_glasses():
    return icon(specs("#222222") + line("M 22 46 Q 26 42 32 42", "#FFFFFF", 3)
                + line("M 62 46 Q 66 42 72 42", "#FFFFFF", 3))


def cat_boy_eyebrows():
    brows = line("M 12 38 L 44 32", "#5A3E2B", 12) + line("M 56 32 L 88 38", "#5A3E2B", 12)
    eyes = paint(ellipse(30, 62, 9, 11), "#3B2A35") + paint(ellipse(70, 62, 9, 11), "#3B2A35")
    return icon(brows + eyes + paint(circle(27, 59, 3), "#FFFFFF") + paint(circle(67, 59, 3), "#FFFFFF"))


BOY_CATEGORY_ICONS = {"body": cat_boy_body, "bottoms": cat_boy_bottoms, "tops": cat_boy_tops,
                      "shoes": cat_boy_shoes, "hair": cat_boy_hair, "eyes": cat_boy_eyes,
                      "mouth": cat_boy_mouth, "glasses": cat_boy_glasses, "eyebrows": cat_boy_eyebrows}


# ---- bigger pictures -------------------------------------------------------------------------------

def hand():
    skin, edge = "#FFD9B8", "#A86B45"
    finger = [T("M 50 24 L 80 104", 30)]
    fist = [S(rect(72, 70, 92, 104, 36, -20, (118, 122)))]
    knuckles = [S(ellipse(158, 96, 20, 16, -20)), S(ellipse(166, 124, 20, 16, -20)),
                S(ellipse(164, 152, 19, 15, -20))]
    creases = "".join(line(d, edge, 4) for d in ("M 140 108 Q 150 112 160 110",
                                                 "M 146 137 Q 156 141 166 138"))
    thumb = solid([S(ellipse(90, 130, 17, 34, -35))], skin, edge, 4)
    cuff = solid([S(rect(110, 160, 86, 40, 14, -20))], "#4EA8DE", "#2F6FAE", 5)
    nail = paint(ellipse(52, 30, 8, 10, -20), "#FFEDE0")
    return pic(200, 200, solid(finger + fist + knuckles, skin, edge, 5) + nail + creases + thumb + cuff)


def portrait(kind):
    """A round character button: the figure's head and shoulders in a coloured circle."""
    if kind == "girl":
        skin = multiply_all(figure.SKIN, (253, 235, 229))
        people = (figure.body(skin, multiply_all(figure.SKIN_LINE, (253, 235, 229)),
                              multiply_all(figure.SKIN_SHADE, (253, 235, 229)))
                  + figure.tops(1) + figure.hair(1) + figure.eyes(2) + figure.BROWS[0]() + figure.mouth(1))
        back, rim = "#FF9EC7", "#FF4F98"
    else:
        people = boy.dressed()
        back, rim = "#8FD3FF", "#2F8FE0"
    disc = [S(circle(180, 180, 160))]
    inner = f'<svg x="20" y="20" width="320" height="320" viewBox="70 60 500 500">{people}</svg>'
    spark = "".join(paint(star(x, y, 16, 6, 4), "#FFFFFF") for x, y in ((66, 96), (292, 78), (300, 262)))
    return pic(360, 360, paint(circle(180, 188, 166), "#000000", opacity=0.15)
               + solid(disc, back, "#FFFFFF", 12) + clipped(disc, spark + inner)
               + paint(circle(180, 180, 166), "none", rim, 6))


def multiply_all(colour, by):
    return rgb_hex(c * b / 255 for c, b in zip(hex_rgb(colour), by))


def title():
    letters = [("D", "#FF4F98"), ("r", "#FF9F1C"), ("e", "#FFC83D"), ("s", "#4CC38A"), ("s", "#4EA8DE"),
               (" ", "#FFFFFF"), ("U", "#9D7BFF"), ("p", "#FF5E5B")]
    spans = "".join(f'<tspan fill="{c}">{t}</tspan>' if t != " " else " " for t, c in letters)
    text = (f'<text x="450" y="{{y}}" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" '
            f'font-size="168" xml:space="preserve" {{paint}}>{spans}</text>')
    y = 200
    content = (text.format(y=y + 10, paint='fill="#000000" fill-opacity="0.15" stroke="#000000" '
                                           'stroke-opacity="0.15" stroke-width="34" stroke-linejoin="round"')
               .replace('<tspan fill="', '<tspan data-fill="')
               + text.format(y=y, paint='stroke="#6A3D9A" stroke-width="34" stroke-linejoin="round"')
               + text.format(y=y, paint='stroke="#FFFFFF" stroke-width="18" stroke-linejoin="round"')
               + text.format(y=y, paint=""))
    content += "".join(paint(star(x, y0, s, s * 0.45), c, "#FFFFFF", 4) for x, y0, s, c in (
        (40, 60, 30, "#FFE066"), (860, 70, 34, "#FF7EB6"), (820, 260, 24, "#7BD389"), (80, 250, 22, "#4EA8DE")))
    content += paint(heart(450, 262, 44), "#FF4F98", "#FFFFFF", 5)
    return pic(900, 300, content)


def logo_bg():
    return pic(scenes.WIDTH, scenes.HEIGHT, scenes.logo_background())


def pictures():
    out = {"tile": tile(), "ring": ring(), "lock": lock(), "panel": panel(), "button": button(),
           "swatch": swatch(), "gallery_tile": gallery_tile(), "flash": flash(), "white": white(),
           "hand": hand(), "girl_button": portrait("girl"), "boy_button": portrait("boy"),
           "title": title(), "logo_bg": logo_bg()}
    out.update({f"cat_{name}": draw() for name, draw in CATEGORY_ICONS.items()})
    out.update({f"icon_{name}": draw() for name, draw in ACTION_ICONS.items()})
    out.update({f"cat_boy_{name}": draw() for name, draw in BOY_CATEGORY_ICONS.items()})
    return out
