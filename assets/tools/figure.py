"""The figures and the girl's option layers, all on one 640x1280 canvas.

Every layer is drawn on the figure's own canvas, so a layer placed at the figure's position lines
up with it. The geometry below is the single source of where things are on the body; the layers
and the tile crop boxes are built from it.
"""

import math

from svgkit import (S, T, both, circle, clipped, ellipse, heart, line, num, paint,
                    path, polygon, rect, shade, solid, star, tint)

WIDTH, HEIGHT = 640, 1280
CENTRE = 320

# ---- body geometry (left side; the right side is its mirror about x = 320) -----------------------
HEAD = (320, 270, 150, 165)          # ellipse centre x, y, radius x, y: y 105..435
EAR = (172, 292, 30)
EYE_L, EYE_R = (262, 295), (378, 295)
BROW_Y = 248
NOSE = (320, 340)
MOUTH = (320, 385)
NECK = (292, 400, 56, 100)
TORSO = ("M 250 478 Q 320 470 390 478 Q 438 484 440 530 L 410 660 Q 428 700 428 748 "
         "L 212 748 Q 212 700 230 660 L 200 530 Q 202 484 250 478 Z")
ARM = ((222, 520), (172, 640), (160, 775))   # quadratic Bezier: shoulder, bend, wrist
ARM_WIDTH = 58
HAND = (160, 800, 34)
LEG = "M 220 715 L 318 715 L 294 1165 Q 265 1176 236 1165 Z"
FOOT = (248, 1192, 54, 28)

SKIN = "#FFFFFF"          # the game multiplies the body by the skin colour: keep it white
SKIN_LINE = "#B3A6A1"
SKIN_SHADE = "#EFE9E7"
BLUSH = "#FFD9E0"
UNDER = "#ECEAF2"

# Regions of the figure canvas, [x, y, w, h]; the tiles of each layer show the region its row of
# the category table names ("tileRegion").
REGIONS = {
    "head": [40, 4, 560, 560],
    "face": [190, 170, 260, 260],
    "eyes": [195, 170, 250, 250],
    "mouth": [240, 305, 160, 160],
    "glasses": [165, 145, 310, 310],
    "neck": [180, 395, 280, 280],
    "torso": [90, 430, 460, 460],
    "legs": [50, 625, 545, 545],
    "feet": [165, 955, 310, 310],
    "brows": [210, 150, 220, 220],
    "nose": [250, 270, 140, 140],
}


def bezier(points, t):
    (x0, y0), (x1, y1), (x2, y2) = points
    u = 1 - t
    return (u * u * x0 + 2 * u * t * x1 + t * t * x2, u * u * y0 + 2 * u * t * y1 + t * t * y2)


def arm_d(t0=0.0, t1=1.0):
    """The arm's centre line from t0 to t1 (0 = shoulder, 1 = wrist) as one quadratic segment."""
    (x0, y0), (x1, y1), (x2, y2) = ARM
    sx, sy = bezier(ARM, t0)
    ex, ey = bezier(ARM, t1)
    dx = 2 * (1 - t0) * (x1 - x0) + 2 * t0 * (x2 - x1)
    dy = 2 * (1 - t0) * (y1 - y0) + 2 * t0 * (y2 - y1)
    k = (t1 - t0) / 2
    return f"M {num(sx)} {num(sy)} Q {num(sx + k * dx)} {num(sy + k * dy)} {num(ex)} {num(ey)}"


def head_shape():
    return ellipse(*HEAD)


# ---- the body ------------------------------------------------------------------------------------

def body(skin=SKIN, edge=SKIN_LINE, shadow=SKIN_SHADE, blush=BLUSH, underwear=True, nose=True):
    """The figure without clothes. The game's figures leave the nose to their nose layer."""
    legs = both([S(path(LEG)), S(ellipse(*FOOT))])
    arms = both([T(arm_d(), ARM_WIDTH), S(circle(*HAND))])
    trunk = [S(rect(*NECK, 14)), S(path(TORSO))]
    out = solid(legs, skin, edge) + solid(arms, skin, edge) + solid(trunk, skin, edge)
    # knees and a soft shadow under the chin
    out += "".join(line(d, shadow, 6) for d in ("M 250 960 Q 265 968 282 960",
                                                "M 358 960 Q 375 968 390 960"))
    out += paint(ellipse(320, 438, 44, 16), shadow)
    if underwear:
        body_shape = [S(path(TORSO))] + both([S(path(LEG))])
        vest = ("M 230 520 L 258 484 L 280 484 L 282 506 Q 320 528 358 506 L 360 484 L 382 484 "
                "L 410 520 L 440 760 L 200 760 Z")
        briefs = "M 205 700 L 435 700 L 440 752 Q 372 770 328 812 L 312 812 Q 268 770 200 752 Z"
        out += clipped(body_shape, solid([S(path(vest))], UNDER, "#C7C1CF", 5)
                       + solid([S(path(briefs))], UNDER, "#C7C1CF", 5))
    ears = both([S(circle(*EAR))])
    out += solid(ears + [S(head_shape())], skin, edge)
    out += "".join(line(d, shadow, 7) for d in ("M 166 280 Q 180 292 168 306",
                                                "M 474 280 Q 460 292 472 306"))
    out += "".join(paint(ellipse(x, 352, 25, 14), blush, opacity=0.85) for x in (236, 404))
    if nose:
        out += line("M 312 334 Q 320 347 328 334", edge, 6)
    return out


# ---- bottoms ---------------------------------------------------------------------------------------

WAIST_Y = 650


def trousers_items(hem_y, flare=0):
    """Waist-to-hem trousers (or shorts) wider than the legs everywhere they cover them."""
    def lerp(a, b, y, y0=750, y1=1160):
        return a + (b - a) * (y - y0) / (y1 - y0)
    outer = lerp(208, 222, hem_y) - flare
    inner = lerp(316, 310, hem_y, 810, 1160)
    left = [(228, WAIST_Y), (320, WAIST_Y), (320, 812), (inner, hem_y), (outer, hem_y), (206, 752)]
    return both([S(polygon(left))])


def skirt_d(hem_y, half, waist_half=94, curve=16):
    left, right = CENTRE - half, CENTRE + half
    return (f"M {CENTRE - waist_half} {WAIST_Y} L {CENTRE + waist_half} {WAIST_Y} "
            f"Q {right - 18} {(WAIST_Y + hem_y) / 2} {right} {hem_y} "
            f"Q {CENTRE} {hem_y + curve * 2} {left} {hem_y} "
            f"Q {left + 18} {(WAIST_Y + hem_y) / 2} {CENTRE - waist_half} {WAIST_Y} Z")


def waistband(colour, y=WAIST_Y, h=26):
    return solid([S(rect(CENTRE - 98, y - 6, 196, h, 10))], colour)


def bottoms(option):
    return BOTTOMS[option]()


def _pleated_skirt():
    colour = "#FF7EB6"
    shape = [S(path(skirt_d(880, 150)))]
    pleats = "".join(line(f"M {x0} 676 L {x1} 898", shade(colour, 0.8), 6)
                     for x0, x1 in ((262, 220), (292, 270), (320, 320), (348, 370), (378, 420)))
    return solid(shape, colour) + clipped(shape, pleats) + waistband("#FF4F98")


def _jeans():
    colour = "#5B8DEF"
    items = trousers_items(1160, 4)
    seams = (line("M 270 770 L 262 1150", shade(colour, 0.8), 4)
             + line("M 370 770 L 378 1150", shade(colour, 0.8), 4))
    pockets = "".join(line(d, tint(colour, 0.45), 5)
                      for d in ("M 240 680 Q 262 706 288 684", "M 400 680 Q 378 706 352 684"))
    cuffs = "".join(solid([S(rect(x, 1128, 92, 34, 8))], "#7BA7F5") for x in (216, 332))
    return solid(items, colour) + clipped(items, seams) + pockets + cuffs + waistband("#3F6FD1")


def _shorts():
    colour = "#FFD23F"
    items = trousers_items(870, 14)
    flowers = "".join(paint(star(x, y, 15, 9, 5), "#FFFFFF") + paint(circle(x, y, 5), "#FF9F1C")
                      for x, y in ((255, 760), (300, 830), (385, 770), (350, 845), (240, 845)))
    return solid(items, colour) + clipped(items, flowers) + waistband("#FFB000")


def _tutu():
    layers = ""
    for i, (colour, hem, half) in enumerate((("#C38BFF", 830, 170), ("#D9B3FF", 800, 150),
                                             ("#EBD6FF", 770, 128))):
        scallops = " ".join(f"Q {num(CENTRE - half + (k + 0.5) * half / 4)} {hem + 22} "
                            f"{num(CENTRE - half + (k + 1) * half / 4)} {hem}"
                            for k in range(8))
        d = (f"M {CENTRE - 94} {WAIST_Y} L {CENTRE + 94} {WAIST_Y} L {CENTRE + half} {hem} "
             f"L {CENTRE - half} {hem} Z")
        edge = f"M {CENTRE - half} {hem} {scallops} L {CENTRE - half} {hem} Z"
        layers += solid([S(path(d)), S(path(edge))], colour, "#9B5DE5")
    sparkle = "".join(paint(star(x, y, 11, 4, 4), "#FFFFFF")
                      for x, y in ((250, 760), (330, 790), (400, 745), (290, 720), (365, 715)))
    return layers + sparkle + waistband("#9B5DE5")


def _long_skirt():
    colour = "#3DD68C"
    shape = [S(path(skirt_d(1075, 165, curve=10)))]
    dots = ""
    for row, y in enumerate(range(700, 1080, 62)):
        for col, x in enumerate(range(150 + (row % 2) * 32, 500, 64)):
            dots += paint(star(x, y, 12, 12 * 0.45, 5, -90 + 15 * col), "#FFF56D")
    hem = line(f"M 158 1062 Q 320 1098 482 1062", "#FFFFFF", 8)
    return solid(shape, colour) + clipped(shape, dots + hem) + waistband("#1FAF6B")


def _dot_skirt():
    colour = "#FF5A5F"
    shape = [S(path(skirt_d(905, 160, curve=18)))]
    dots = "".join(paint(circle(x + (y // 60 % 2) * 30, y, 13), "#FFFFFF")
                   for y in range(690, 940, 60) for x in range(150, 500, 60))
    frill = "".join(paint(circle(160 + i * 26.7, 912 + 6 * (i % 2 == 0), 15), "#FFFFFF", "#E0E0E0", 4)
                    for i in range(13))
    return solid(shape, colour) + clipped(shape, dots) + frill + waistband("#D93A40")


def _striped_leggings():
    colour = "#4DD0E1"
    items = trousers_items(1150, -6)
    stripes = "".join(paint(rect(150, y, 340, 22), "#FFFFFF") for y in range(700, 1160, 56))
    return solid(items, colour) + clipped(items, stripes) + waistband("#00ACC1")


def _rainbow_skirt():
    shape = [S(path(skirt_d(900, 165, curve=14)))]
    bands = "".join(paint(rect(120, 650 + i * 42, 400, 44), c) for i, c in enumerate(
        ("#FF5E5B", "#FF9F1C", "#FFE066", "#7BD389", "#4EA8DE", "#9D7BFF")))
    return solid(shape, "#FFFFFF", "#8A63D2") + clipped(shape, bands) + waistband("#FFFFFF")


BOTTOMS = [_pleated_skirt, _jeans, _shorts, _tutu, _long_skirt, _dot_skirt, _striped_leggings,
           _rainbow_skirt]


# ---- tops -----------------------------------------------------------------------------------------

TOP = ("M 258 474 Q 320 520 382 474 L 396 474 Q 450 480 452 535 L 422 665 Q 440 705 440 725 "
       "L 200 725 Q 200 705 218 665 L 188 535 Q 190 480 244 474 Z")
SHORT, ELBOW, LONG = 0.3, 0.55, 0.8


def sleeves(length, width=80, t0=0.0):
    return both([T(arm_d(t0, length), width)])


def top_items(length=SHORT, width=80, shape=TOP):
    return (sleeves(length, width) if length else []) + [S(path(shape))]


def cuffs(colour, length, width=84):
    return solid(sleeves(length, width, length - 0.05), colour)


def tops(option):
    return TOPS[option]()


def _star_tee():
    colour = "#FF5E5B"
    return (solid(top_items(), colour) + paint(star(320, 600, 56, 24), "#FFE066", "#E0A800", 6))


def _puff_blouse():
    colour = "#FFA8D2"
    puffs = both([S(circle(210, 530, 48))])
    items = puffs + [S(path(TOP))]
    collar = both([S(path("M 258 474 Q 266 520 312 508 L 320 498 Q 300 490 282 474 Z"))])
    return (solid(items, colour) + solid(collar, "#FFFFFF", "#E58BB5", 5)
            + paint(heart(320, 598, 72), "#FF4F98", "#C2185B", 6))


def _hoodie():
    colour = "#4EA8DE"
    items = top_items(LONG, 84)
    pocket = solid([S(path("M 250 640 L 390 640 L 410 712 L 230 712 Z"))], "#3A8FC4")
    hood = solid([S(path("M 236 476 Q 320 560 404 476 Q 398 500 390 506 Q 320 560 250 506 Z"))],
                 "#3A8FC4")
    strings = line("M 296 512 L 292 580", "#FFFFFF", 6) + line("M 344 512 L 348 580", "#FFFFFF", 6)
    return solid(items, colour) + cuffs("#3A8FC4", LONG) + pocket + hood + strings


def _sunflower_tank():
    colour = "#FFD93D"
    tank = ("M 256 478 Q 320 530 384 478 L 404 478 L 412 540 Q 440 580 418 665 Q 440 705 440 725 "
            "L 200 725 Q 200 705 222 665 Q 200 580 228 540 L 236 478 Z")
    petals = "".join(paint(ellipse(320, 585, 13, 30, a), "#FF9F1C") for a in range(0, 180, 30))
    hem = line("M 206 700 Q 320 716 434 700", "#FFFFFF", 8)
    return (solid([S(path(tank))], colour) + clipped([S(path(tank))], hem) + petals
            + paint(circle(320, 585, 20), "#8D5524", "#6B3E17", 4))


def _striped_long():
    colour = "#7BD389"
    items = top_items(LONG, 80)
    stripes = "".join(paint(rect(60, y, 520, 22), "#FFFFFF") for y in range(492, 800, 50))
    return solid(items, colour) + clipped(items, stripes)


def _tunic():
    colour = "#9D7BFF"
    tunic = ("M 258 474 Q 320 520 382 474 L 396 474 Q 450 480 452 535 L 440 640 L 478 760 "
             "Q 320 790 162 760 L 200 640 L 188 535 Q 190 480 244 474 Z")
    items = top_items(ELBOW, 82, tunic)
    sparkles = "".join(paint(star(x, y, 16, 6, 4), "#FFFFFF") for x, y in (
        (270, 570), (360, 600), (300, 660), (395, 700), (240, 720), (330, 740), (230, 630)))
    belt = solid([S(path("M 206 640 L 434 640 L 436 664 L 204 664 Z"))], "#FFD93D")
    return solid(items, colour) + clipped(items, sparkles) + belt


def _cardigan():
    colour = "#FF9F1C"
    items = top_items(LONG, 84)
    shirt = solid([S(path("M 262 478 Q 320 520 378 478 L 360 725 L 280 725 Z"))], "#FFFFFF",
                  "#D0D0D0", 5)
    buttons = "".join(paint(circle(x, y, 11), "#FF5E5B", "#B53B3B", 4)
                      for x in (262, 378) for y in (560, 625, 690))
    return solid(items, colour) + cuffs("#F57C00", LONG) + shirt + buttons


def _sailor():
    colour = "#FFFFFF"
    items = top_items(SHORT, 80)
    collar = solid([S(path("M 236 476 L 404 476 L 420 530 L 320 600 L 220 530 Z"))], "#2F6FDE")
    collar_line = line("M 236 500 L 320 572 L 404 500", "#FFFFFF", 5)
    bow = solid([S(path("M 320 600 L 282 580 L 286 630 Z")), S(path("M 320 600 L 358 580 L 354 630 Z")),
                 S(circle(320, 602, 12))], "#FF5E5B")
    trims = solid(sleeves(SHORT, 84, SHORT - 0.06), "#2F6FDE")
    return solid(items, colour, "#9DB4D8") + trims + collar + collar_line + bow


def _rainbow_tee():
    colour = "#C8A2FF"
    arcs = "".join(line(f"M {320 - r} 630 A {r} {r} 0 0 1 {320 + r} 630", c, 14)
                   for r, c in ((70, "#FF5E5B"), (56, "#FF9F1C"), (42, "#FFE066"), (28, "#4EA8DE")))
    clouds = "".join(paint(ellipse(x, 634, 24, 16), "#FFFFFF") for x in (250, 390))
    return solid(top_items(SHORT, 80), colour) + arcs + clouds


def _dotted_bow_top():
    colour = "#6EE7C8"
    items = top_items(ELBOW, 80)
    dots = "".join(paint(circle(x + (y // 48 % 2) * 24, y, 8), "#FFFFFF")
                   for y in range(500, 800, 48) for x in range(90, 560, 48))
    bow = solid([S(path("M 320 520 L 270 494 L 272 550 Z")), S(path("M 320 520 L 370 494 L 368 550 Z")),
                 S(circle(320, 521, 13))], "#FF7EB6")
    return solid(items, colour) + clipped(items, dots) + bow


TOPS = [_star_tee, _puff_blouse, _hoodie, _sunflower_tank, _striped_long, _tunic, _cardigan,
        _sailor, _rainbow_tee, _dotted_bow_top]


# ---- shoes -----------------------------------------------------------------------------------------

def shoes(option):
    return SHOES[option]()


def pair(items_or_svg):
    """A left shoe and its mirror image on the right foot."""
    return items_or_svg + f'<g transform="matrix(-1 0 0 1 640 0)">{items_or_svg}</g>'


def _shoe_body(top=1160):
    return [S(path(f"M 230 {top} L 302 {top} Q 312 1196 306 1210 Q 300 1228 250 1228 "
                   "Q 184 1228 182 1202 Q 182 1178 214 1172 Q 226 1168 230 {top} Z".replace(
                       "{top}", str(top))))]


def _flats():
    colour = "#FF8FC7"
    shoe = solid(_shoe_body(1172), colour)
    bow = solid([S(path("M 232 1180 L 212 1170 L 214 1194 Z")), S(path("M 232 1180 L 252 1170 L 250 1194 Z")),
                 S(circle(232, 1182, 7))], "#FFFFFF", "#E06FA8", 4)
    return pair(shoe + bow)


def _sneakers(colour, lace="#FFFFFF"):
    body_items = _shoe_body(1136)
    sole = solid([S(path("M 180 1206 Q 184 1230 250 1230 Q 304 1230 310 1206 Z"))], "#FFFFFF",
                 "#B0B0B0", 6)
    laces = "".join(line(f"M {x - 14} {y} L {x + 14} {y + 4}", lace, 6)
                    for x, y in ((262, 1150), (258, 1168), (252, 1186)))
    toe = paint(ellipse(206, 1196, 14, 9), tint(colour, 0.5))
    return pair(solid(body_items, colour) + toe + laces + sole)


def _rain_boots():
    colour = "#FFD23F"
    boot = [S(path("M 222 1040 L 308 1040 L 308 1200 Q 306 1230 250 1230 Q 182 1230 182 1204 "
                   "Q 182 1178 222 1170 Z"))]
    trim = solid([S(rect(216, 1036, 98, 26, 10))], "#FFB000")
    dots = "".join(paint(circle(x, y, 8), "#FFFFFF") for x, y in ((244, 1090), (284, 1120), (252, 1150)))
    return pair(solid(boot, colour) + trim + dots + line("M 186 1214 L 306 1214", "#E0A800", 6))


def _sandals():
    colour = "#B57BFF"
    sole = solid([S(path("M 186 1210 Q 184 1228 250 1228 Q 306 1228 306 1210 Z"))], "#FFE3A3")
    straps = (line("M 204 1192 Q 240 1166 282 1182", colour, 16)
              + line("M 238 1160 Q 268 1146 300 1160", colour, 14))
    flower = paint(star(246, 1172, 16, 8, 5), "#FFE066", "#E0A800", 3)
    return pair(sole + straps + flower)


def _winter_boots():
    colour = "#B07A4A"
    boot = [S(path("M 220 1060 L 310 1060 L 310 1200 Q 308 1230 250 1230 Q 180 1230 180 1204 "
                   "Q 180 1178 220 1170 Z"))]
    fur = solid([S(circle(228 + i * 19, 1062 + 6 * (i % 2), 16)) for i in range(5)], "#FFF8EC",
                "#D9C6AE", 5)
    return pair(solid(boot, colour) + line("M 184 1212 L 308 1212", shade(colour, 0.7), 8) + fur)


def _party_shoes():
    colour = "#3D3D5C"
    shoe = solid(_shoe_body(1174), colour)
    strap = line("M 236 1166 L 304 1176", colour, 12)
    buckle = paint(rect(284, 1166, 16, 16, 4), "#FFD700", "#B8860B", 3)
    shine = "".join(paint(star(x, y, 9, 3.5, 4), "#FFFFFF") for x, y in ((208, 1198), (250, 1206)))
    return pair(shoe + strap + buckle + shine)


def _frog_slippers():
    colour = "#7BD389"
    shoe = solid([S(ellipse(244, 1196, 66, 36))], colour)
    eyes = solid([S(circle(222, 1166, 16)), S(circle(258, 1166, 16))], colour)
    pupils = "".join(paint(circle(x, 1166, 9), "#FFFFFF") + paint(circle(x + 2, 1168, 5), "#222222")
                     for x in (222, 258))
    smile = line("M 212 1206 Q 238 1222 262 1206", shade(colour, 0.55), 5)
    return pair(shoe + eyes + pupils + smile)


SHOES = [_flats, lambda: _sneakers("#FF5E5B"), _rain_boots, _sandals,
         lambda: _sneakers("#4EA8DE", "#FFE066"), _winter_boots, _party_shoes, _frog_slippers]


# ---- hair ------------------------------------------------------------------------------------------

FRINGE = ("L 455 310 Q 452 220 405 205 Q 372 238 330 206 Q 290 240 248 208 Q 200 225 186 310")
CAP = "M 160 310 C 150 150 230 78 320 78 C 410 78 490 150 480 310 " + FRINGE + " Z"


def hair(option):
    return HAIR[option]()


def shine(colour):
    """A soft highlight across the crown."""
    return line("M 236 128 Q 320 92 404 128", tint(colour, 0.45), 12, 0.9)


def _long_straight():
    colour = "#8B5A2B"
    d = ("M 320 78 C 430 78 495 150 492 320 L 505 690 Q 470 712 430 695 L 446 330 "
         "Q 452 222 405 205 Q 372 238 330 206 Q 290 240 248 208 Q 190 222 194 330 L 210 695 "
         "Q 170 712 135 690 L 148 320 C 145 150 210 78 320 78 Z")
    strands = "".join(line(d2, shade(colour, 0.75), 5) for d2 in (
        "M 170 360 L 176 660", "M 470 360 L 464 660", "M 300 100 Q 270 150 262 208",
        "M 350 100 Q 380 150 392 205"))
    return solid([S(path(d))], colour) + strands + shine(colour)


def _pigtails():
    colour = "#F5C842"
    bunches = both([S(ellipse(118, 360, 52, 104, 18)), S(ellipse(104, 470, 34, 58, 10))])
    ties = "".join(paint(circle(x, 262, 20), "#FF5E9C", "#C2185B", 5) for x in (166, 474))
    return solid(bunches + [S(path(CAP))], colour) + ties + shine(colour)


def _bob():
    colour = "#3B2F3F"
    d = ("M 320 80 C 440 80 492 160 488 300 L 492 432 Q 470 452 440 438 L 446 300 "
         "Q 446 230 400 226 L 240 226 Q 194 230 194 300 L 200 438 Q 170 452 148 432 L 152 300 "
         "C 148 160 200 80 320 80 Z")
    clip = paint(rect(398, 186, 48, 18, 8, -20), "#FF7EB6", "#C2185B", 4)
    return solid([S(path(d))], colour) + shine(colour) + clip


def _curly():
    colour = "#E86A33"
    curls = [S(path(CAP))]
    for i in range(13):
        a = math.radians(195 + i * 12.5)
        curls.append(S(circle(320 + 170 * math.cos(a), 275 + 185 * math.sin(a), 42)))
    for y in (300, 360, 420, 480):
        curls += both([S(circle(150 + (y % 120) / 6, y, 42))])
    curls += [S(circle(x, 200, 34)) for x in (236, 290, 350, 404)]
    return solid(curls, colour) + shine(colour)


def _ponytail():
    colour = "#FF7EB6"
    tail = ("M 392 116 Q 520 40 540 200 Q 556 330 520 470 Q 506 520 486 540 Q 500 420 470 300 "
            "Q 452 220 402 160 Z")
    sweep = ("M 160 310 C 150 150 230 78 320 78 C 410 78 490 150 480 310 L 455 310 "
             "Q 452 220 405 205 Q 300 250 215 232 Q 196 260 186 310 Z")
    bow = solid([S(path("M 420 110 L 384 80 L 380 132 Z")), S(path("M 420 110 L 458 78 L 462 132 Z")),
                 S(circle(420, 108, 13))], "#FFE066")
    return solid([S(path(tail)), S(path(sweep))], colour) + shine(colour) + bow


def _wavy():
    colour = "#5AA9E6"
    d = ("M 320 76 C 432 76 496 150 492 300 Q 470 380 500 460 Q 526 540 494 620 Q 480 690 508 760 "
         "Q 470 778 434 752 Q 456 690 440 620 Q 420 540 446 460 Q 460 380 446 320 "
         "Q 452 222 405 205 Q 372 238 330 206 Q 290 240 248 208 Q 190 222 194 320 "
         "Q 180 380 194 460 Q 220 540 200 620 Q 184 690 206 752 Q 170 778 132 760 "
         "Q 160 690 146 620 Q 114 540 140 460 Q 170 380 148 300 C 144 150 208 76 320 76 Z")
    stars = "".join(paint(star(x, y, 18, 8), "#FFE066", "#E0A800", 4) for x, y in ((200, 170), (440, 170)))
    return solid([S(path(d))], colour) + shine(colour) + stars


def _top_bun():
    colour = "#A0522D"
    bun = [S(circle(320, 70, 58)), S(path(CAP))]
    locks = both([T("M 184 300 Q 170 360 190 410", 26)])
    band = paint(rect(268, 112, 104, 20, 9), "#7BD389", "#3E9E5B", 4)
    swirl = line("M 300 60 Q 320 36 342 60 Q 350 84 322 86", shade(colour, 0.75), 5)
    return solid(bun + locks, colour) + shine(colour) + band + swirl


def _braids():
    colour = "#9B59B6"
    plaits = []
    for k in range(6):
        plaits += both([S(ellipse(176 - k * 4, 360 + k * 52, 30, 34))])
    ribbons = "".join(paint(star(x, 660, 20, 9, 4, 45), "#FFE066", "#E0A800", 4) for x in (154, 486))
    tips = both([S(path("M 140 656 L 172 656 Q 180 690 156 716 Q 132 690 140 656 Z"))])
    return (solid(plaits + tips + [S(path(CAP))], colour) + ribbons + shine(colour)
            + "".join(line(f"M {150 - k * 4} {352 + k * 52} L {202 - k * 4} {370 + k * 52}",
                           shade(colour, 0.75), 4)
                      + line(f"M {490 + k * 4} {352 + k * 52} L {438 + k * 4} {370 + k * 52}",
                             shade(colour, 0.75), 4) for k in range(6)))


HAIR = [_long_straight, _pigtails, _bob, _curly, _ponytail, _wavy, _top_bun, _braids]


# ---- eyes -----------------------------------------------------------------------------------------

EYE_LINE = "#3B2A35"


def brows(raise_by=0, colour="#6B4A3A"):
    return "".join(line(f"M {x - 24} {BROW_Y + 6 - raise_by} Q {x} {BROW_Y - 6 - raise_by} "
                        f"{x + 24} {BROW_Y + 6 - raise_by}", colour, 8) for x, _ in (EYE_L, EYE_R))


def open_eye(cx, cy, iris, ry=34, lashes=False, star_shine=False):
    out = paint(ellipse(cx, cy, 29, ry), "#FFFFFF", EYE_LINE, 6)
    out += paint(circle(cx + 2, cy + 5, 21), iris) + paint(circle(cx + 2, cy + 6, 11), "#1E1420")
    if star_shine:
        out += paint(star(cx - 6, cy - 4, 11, 4.5, 4), "#FFFFFF")
    else:
        out += paint(circle(cx - 6, cy - 4, 7), "#FFFFFF") + paint(circle(cx + 9, cy + 13, 3.5), "#FFFFFF")
    if lashes:
        side = -1 if cx < CENTRE else 1
        out += "".join(line(f"M {cx + side * dx} {cy - ry + dy} l {side * 12} -10", EYE_LINE, 5)
                       for dx, dy in ((14, 4), (24, 12)))
    return out


def closed_eye(cx, cy):
    return line(f"M {cx - 26} {cy + 6} Q {cx} {cy - 22} {cx + 26} {cy + 6}", EYE_LINE, 8)


def eyes(option):
    return EYES[option]()


# The eyebrows are a layer of their own (BROWS), so eyes and brows can be chosen apart.
EYES = [
    lambda: open_eye(*EYE_L, "#8D5524") + open_eye(*EYE_R, "#8D5524"),
    lambda: open_eye(*EYE_L, "#3FA7F5", lashes=True) + open_eye(*EYE_R, "#3FA7F5", lashes=True),
    lambda: open_eye(*EYE_L, "#2FBF71", 40, True, True) + open_eye(*EYE_R, "#2FBF71", 40, True, True),
    lambda: closed_eye(*EYE_L) + closed_eye(*EYE_R),
    lambda: open_eye(*EYE_L, "#8D5524", lashes=True)
    + line(f"M {EYE_R[0] - 24} {EYE_R[1]} Q {EYE_R[0]} {EYE_R[1] + 14} {EYE_R[0] + 24} {EYE_R[1]}",
           EYE_LINE, 8),
    lambda: open_eye(*EYE_L, "#9D4EDD", 36, True, True) + open_eye(*EYE_R, "#9D4EDD", 36, True, True),
]


# ---- eyebrows and noses: layers of both figures, shown by the layout's tiles -----------------------

def _straight_brows(colour="#5A3E2B", width=12):
    """Thick brows, a little higher towards the middle."""
    left = line(f"M {EYE_L[0] - 26} {BROW_Y + 4} L {EYE_L[0] + 24} {BROW_Y - 2}", colour, width)
    right = line(f"M {EYE_R[0] - 24} {BROW_Y - 2} L {EYE_R[0] + 26} {BROW_Y + 4}", colour, width)
    return left + right


def _thin_brows(raise_by, colour):
    return "".join(line(f"M {x - 26} {BROW_Y + 8 - raise_by} Q {x} {BROW_Y - 12 - raise_by} "
                        f"{x + 26} {BROW_Y + 8 - raise_by}", colour, 5) for x, _ in (EYE_L, EYE_R))


BROWS = [lambda: brows(), lambda: _thin_brows(6, "#3B2A35"), _straight_brows,
         lambda: brows(2, "#D9963A")]

NOSE_LINE = "#B98A7E"


def _button_nose():
    x, y = NOSE
    return paint(ellipse(x, y + 2, 13, 10), "#F6C2B4", NOSE_LINE, 4)


def _upturned_nose():
    x, y = NOSE
    return line(f"M {x - 4} {y - 20} Q {x - 14} {y + 4} {x - 2} {y + 8} Q {x + 8} {y + 10} {x + 12} {y + 2}",
                NOSE_LINE, 5)


def _freckled_nose():
    x, y = NOSE
    dots = "".join(paint(circle(x + dx, y + dy, 3.5), "#C98E6E", opacity=0.8)
                   for dx, dy in ((-70, 4), (-58, 12), (-78, 16), (70, 4), (58, 12), (78, 16)))
    return line(f"M {x - 8} {y - 6} Q {x} {y + 7} {x + 8} {y - 6}", NOSE_LINE, 6) + dots


NOSES = [lambda: line("M 312 334 Q 320 347 328 334", NOSE_LINE, 6), _button_nose, _upturned_nose,
         _freckled_nose]


# ---- mouth ----------------------------------------------------------------------------------------

def mouth(option):
    return MOUTHS[option]()


def _open_mouth(width=30, depth=34, teeth=False, tongue=True):
    x, y = MOUTH
    d = (f"M {x - width} {y - 8} Q {x} {y} {x + width} {y - 8} "
         f"Q {x + width - 4} {y + depth} {x} {y + depth} Q {x - width + 4} {y + depth} {x - width} {y - 8} Z")
    inner = ""
    if tongue:
        inner += paint(ellipse(x, y + depth - 6, width * 0.55, 11), "#FF7A8A")
    if teeth:
        inner += paint(rect(x - width, y - 12, width * 2, 16), "#FFFFFF")
    return (paint(path(d), "#8E2438") + clipped([S(path(d))], inner)
            + paint(path(d), "none", "#5E1326", 6))


MOUTHS = [
    lambda: line(f"M {MOUTH[0] - 30} {MOUTH[1] - 8} Q {MOUTH[0]} {MOUTH[1] + 20} {MOUTH[0] + 30} "
                 f"{MOUTH[1] - 8}", "#C2185B", 8),
    lambda: _open_mouth(),
    lambda: paint(ellipse(MOUTH[0], MOUTH[1] + 4, 12, 15), "#B0303F", "#5E1326", 6),
    lambda: line(f"M {MOUTH[0] - 28} {MOUTH[1] - 6} Q {MOUTH[0]} {MOUTH[1] + 14} {MOUTH[0] + 28} "
                 f"{MOUTH[1] - 6}", "#C2185B", 8)
    + paint(path(f"M {MOUTH[0] - 12} {MOUTH[1] + 3} L {MOUTH[0] + 14} {MOUTH[1] + 3} "
                 f"Q {MOUTH[0] + 16} {MOUTH[1] + 30} {MOUTH[0] + 1} {MOUTH[1] + 30} "
                 f"Q {MOUTH[0] - 14} {MOUTH[1] + 30} {MOUTH[0] - 12} {MOUTH[1] + 3} Z"),
            "#FF7A8A", "#C2185B", 5),
    lambda: paint(path(f"M {MOUTH[0] - 32} {MOUTH[1] - 4} Q {MOUTH[0] - 16} {MOUTH[1] - 18} {MOUTH[0]} "
                       f"{MOUTH[1] - 8} Q {MOUTH[0] + 16} {MOUTH[1] - 18} {MOUTH[0] + 32} {MOUTH[1] - 4} "
                       f"Q {MOUTH[0]} {MOUTH[1] + 30} {MOUTH[0] - 32} {MOUTH[1] - 4} Z"),
                  "#FF4F98", "#C2185B", 5)
    + line(f"M {MOUTH[0] - 28} {MOUTH[1] - 3} Q {MOUTH[0]} {MOUTH[1] + 6} {MOUTH[0] + 28} {MOUTH[1] - 3}",
           "#C2185B", 4),
    lambda: _open_mouth(40, 30, teeth=True, tongue=False),
]


# ---- glasses --------------------------------------------------------------------------------------

LENS_R = 42


def glasses(option):
    return GLASSES[option]()


def _frames(lens_left, colour, lens_fill="#FFFFFF", lens_alpha=0.25, width=9, bridge=True):
    """Two lenses (the left one given, the right its mirror), a bridge and the arms to the ears."""
    lenses = lens_left + f'<g transform="matrix(-1 0 0 1 640 0)">{lens_left}</g>'
    out = paint(lenses, lens_fill, opacity=lens_alpha)
    out += paint(lenses, "none", colour, width)
    if bridge:
        out += line("M 302 292 Q 320 278 338 292", colour, width)
    out += line("M 220 288 L 176 282", colour, width) + line("M 420 288 L 464 282", colour, width)
    return out


def _round(colour, r=LENS_R, **kw):
    return _frames(circle(EYE_L[0], EYE_L[1], r), colour, **kw)


def _lens_shine():
    return "".join(line(f"M {x - 22} {EYE_L[1] - 14} Q {x - 16} {EYE_L[1] - 26} {x - 4} {EYE_L[1] - 30}",
                        "#FFFFFF", 6, 0.9) for x in (EYE_L[0], EYE_R[0]))


def _hearts():
    return _frames(heart(EYE_L[0], EYE_L[1] + 4, 96), "#FF4F98", "#FF7EB6", 0.55) + _lens_shine()


def _stars():
    return _frames(star(EYE_L[0], EYE_L[1] + 2, 56, 30), "#FFC107", "#FFE066", 0.35)


def _squares():
    return _frames(rect(EYE_L[0] - 42, EYE_L[1] - 34, 84, 68, 14), "#2F6FDE")


def _cat_eye():
    lens = path(f"M {EYE_L[0] - 46} {EYE_L[1] - 34} Q {EYE_L[0] + 10} {EYE_L[1] - 30} {EYE_L[0] + 40} "
                f"{EYE_L[1] - 22} Q {EYE_L[0] + 46} {EYE_L[1] + 30} {EYE_L[0]} {EYE_L[1] + 34} "
                f"Q {EYE_L[0] - 40} {EYE_L[1] + 30} {EYE_L[0] - 46} {EYE_L[1] - 34} Z")
    gems = "".join(paint(circle(x, EYE_L[1] - 32, 5), "#FFFFFF") for x in (EYE_L[0] - 40, EYE_R[0] + 40))
    return _frames(lens, "#8E44AD", "#D7B8F3", 0.3) + gems


def _rainbow():
    out = ""
    for i, colour in enumerate(("#FF5E5B", "#FFB000", "#7BD389", "#4EA8DE")):
        out += paint(f'{circle(EYE_L[0], EYE_L[1], LENS_R + 6 - i * 5)}'
                     f'{circle(EYE_R[0], EYE_R[1], LENS_R + 6 - i * 5)}', "none", colour, 5)
    return (paint(circle(EYE_L[0], EYE_L[1], LENS_R - 12) + circle(EYE_R[0], EYE_R[1], LENS_R - 12),
                  "#FFFFFF", opacity=0.2) + out
            + line("M 304 290 Q 320 278 336 290", "#FF5E5B", 9)
            + line("M 214 288 L 176 282", "#4EA8DE", 9) + line("M 426 288 L 464 282", "#4EA8DE", 9))


def _shades():
    lens = path(f"M {EYE_L[0] - 48} {EYE_L[1] - 26} L {EYE_L[0] + 42} {EYE_L[1] - 26} "
                f"Q {EYE_L[0] + 44} {EYE_L[1] + 34} {EYE_L[0]} {EYE_L[1] + 34} "
                f"Q {EYE_L[0] - 44} {EYE_L[1] + 34} {EYE_L[0] - 48} {EYE_L[1] - 26} Z")
    return _frames(lens, "#222233", "#1B1B2B", 0.88) + _lens_shine()


def _flower_rims():
    flowers = ""
    for cx in (EYE_L[0] - 36, EYE_R[0] + 36):
        petals = "".join(circle(cx + 11 * math.cos(math.radians(a)),
                                EYE_L[1] - 34 + 11 * math.sin(math.radians(a)), 9)
                         for a in range(0, 360, 72))
        flowers += solid([S(petals)], "#FF7EB6", "#C2185B", 3)
        flowers += paint(circle(cx, EYE_L[1] - 34, 7), "#FFE066")
    return _round("#FF9F1C", 44, width=11) + flowers


def _butterfly():
    lens = path(f"M {EYE_L[0] + 40} {EYE_L[1] - 6} Q {EYE_L[0] - 10} {EYE_L[1] - 60} {EYE_L[0] - 50} "
                f"{EYE_L[1] - 22} Q {EYE_L[0] - 52} {EYE_L[1] + 10} {EYE_L[0] - 30} {EYE_L[1] + 20} "
                f"Q {EYE_L[0] - 40} {EYE_L[1] + 44} {EYE_L[0] - 4} {EYE_L[1] + 40} "
                f"Q {EYE_L[0] + 36} {EYE_L[1] + 36} {EYE_L[0] + 40} {EYE_L[1] - 6} Z")
    return _frames(lens, "#00A896", "#8FF0DC", 0.35)


GLASSES = [lambda: _round("#E53935"), _hearts, _stars, _squares, _cat_eye,
           lambda: _round("#2FBF71", 46, lens_fill="#9BE8B8", lens_alpha=0.4), _rainbow, _shades,
           _flower_rims, _butterfly]


# ---- scarf and necklaces ---------------------------------------------------------------------------

BAND = "M 262 448 Q 320 476 378 448 L 386 500 Q 320 530 254 500 Z"


def scarf(option):
    return SCARVES[option]()


def _striped_scarf():
    colour = "#FF5E5B"
    tail = "M 270 490 L 320 500 L 312 650 L 262 644 Z"
    items = [S(path(tail)), S(path(BAND))]
    stripes = "".join(paint(rect(230, y, 180, 16, 0, -8), "#FFFFFF") for y in range(462, 660, 40))
    fringe = "".join(line(f"M {268 + i * 11} 646 l -2 22", colour, 7) for i in range(5))
    return fringe + solid(items, colour) + clipped(items, stripes)


def _neck_bow():
    colour = "#FF7EB6"
    loops = both([S(path("M 320 488 Q 276 446 252 470 Q 240 500 262 520 Q 290 530 320 496 Z"))])
    tails = both([S(path("M 312 500 L 286 566 L 304 560 L 314 574 L 322 504 Z"))])
    return solid(tails + loops + [S(circle(320, 494, 17))], colour) + paint(circle(314, 488, 5), "#FFFFFF")


def _chunky_scarf():
    colour = "#4EA8DE"
    knit = [S(path("M 254 446 Q 320 484 386 446 L 398 506 Q 320 548 242 506 Z")),
            S(path("M 340 500 L 392 500 L 400 640 L 350 646 Z"))]
    ribs = "".join(line(f"M 250 {y} Q 320 {y + 36} 392 {y}", shade(colour, 0.82), 5)
                   for y in (464, 482, 500)) + "".join(line(f"M 346 {y} L 398 {y - 2}", shade(colour, 0.82), 5)
                                                        for y in range(530, 640, 22))
    tassels = "".join(paint(circle(354 + i * 14, 654, 9), "#FFE066", "#E0A800", 3) for i in range(4))
    return solid(knit, colour) + clipped(knit, ribs) + tassels


def _pearls():
    out = ""
    for i in range(15):
        t = i / 14
        x = 266 + 108 * t
        y = 478 + 70 * math.sin(math.pi * t)
        out += paint(circle(x, y, 10), "#FFFFFF", "#B7B2C8", 3) + paint(circle(x - 3, y - 3, 3), "#EAE6F5")
    return out


def _heart_pendant():
    chain = line("M 266 478 Q 320 560 374 478", "#D4A017", 5)
    return chain + paint(heart(320, 550, 46), "#FF4F98", "#D4A017", 5) + paint(circle(312, 542, 5), "#FFFFFF")


def _flower_lei():
    out = ""
    colours = ("#FF7EB6", "#FFE066", "#FF9F1C", "#C38BFF", "#7BD389")
    for i in range(11):
        t = i / 10
        x = 258 + 124 * t
        y = 470 + 70 * math.sin(math.pi * t)
        petals = "".join(circle(x + 11 * math.cos(math.radians(a)), y + 11 * math.sin(math.radians(a)), 9)
                         for a in range(0, 360, 72))
        out += solid([S(petals)], colours[i % 5], w=3) + paint(circle(x, y, 6), "#FFFFFF")
    return out


SCARVES = [_striped_scarf, _neck_bow, _chunky_scarf, _pearls, _heart_pendant, _flower_lei]

LAYERS = {"bottoms": bottoms, "tops": tops, "shoes": shoes, "hair": hair, "eyes": eyes,
          "mouth": mouth, "glasses": glasses, "scarf": scarf,
          "brows": lambda n: BROWS[n](), "nose": lambda n: NOSES[n]()}
COUNTS = {"bottoms": len(BOTTOMS), "tops": len(TOPS), "shoes": len(SHOES), "hair": len(HAIR),
          "eyes": len(EYES), "mouth": len(MOUTHS), "glasses": len(GLASSES), "scarf": len(SCARVES),
          "brows": len(BROWS), "nose": len(NOSES)}
