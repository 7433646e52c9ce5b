"""The boy: his white base body and his own option layers, on the girl's 640x1280 canvas.

He shares the figure geometry of figure.py (head, eyes, arms, legs, feet), so every layer lines up
with his body as the girl's do with hers, and the tiles crop the same regions. His eyebrows and
noses are the shared face layers of figure.py. Each category has as many options as the girl's.
"""

import math

import categories
import figure
from figure import (EYE_L, EYE_R, EYE_LINE, MOUTH, SHORT, LONG, _frames, _open_mouth, _shoe_body,
                    closed_eye, cuffs, open_eye, pair, shine, top_items, trousers_items, waistband)
from svgkit import (S, both, circle, clipped, ellipse, line, paint, path, polygon, rect, shade, solid,
                    star, tint)

# His skin in the dressed picture (gallery sample, character button); in the game his white body
# is tinted like the girl's.
SKIN_TONE = "#FAD6BC"
SKIN_EDGE = "#C99272"


def body(skin=figure.SKIN, edge=figure.SKIN_LINE, shadow=figure.SKIN_SHADE, blush=figure.BLUSH):
    """His body in white (the game tints it with the skin colour), in plain briefs."""
    briefs = "M 205 700 L 435 700 L 440 770 Q 372 790 328 830 L 312 830 Q 268 790 200 770 Z"
    legs = [S(path(figure.TORSO))] + both([S(path(figure.LEG))])
    underwear = clipped(legs, solid([S(path(briefs))], "#CFE3F7", "#8FB0D1", 5))
    return figure.body(skin, edge, shadow, blush, underwear=False, nose=False) + underwear


# ---- hair ------------------------------------------------------------------------------------------

def _spiky():
    colour = "#6D4C41"
    d = ("M 158 300 C 150 150 230 84 320 84 C 410 84 490 150 482 300 L 462 300 "
         "Q 456 236 430 220 L 410 244 L 392 214 L 360 242 L 338 210 L 308 240 L 282 212 "
         "L 256 240 L 236 216 Q 190 236 178 300 Z")
    tuft = "M 300 90 Q 316 40 350 58 Q 330 66 332 92 Z"
    return solid([S(path(d)), S(path(tuft))], colour) + shine(colour)


def _buzz():
    colour = "#3E3431"
    d = ("M 166 300 C 156 160 228 96 320 96 C 412 96 484 160 474 300 Q 468 246 446 226 "
         "Q 388 200 320 200 Q 252 200 194 226 Q 172 246 166 300 Z")
    dots = "".join(paint(circle(x, y, 3), tint(colour, 0.3)) for x in range(200, 450, 28)
                   for y in range(120, 210, 26) if (x - 320) ** 2 / 150 ** 2 + (y - 230) ** 2 / 130 ** 2 < 1)
    return solid([S(path(d))], colour) + dots


def _side_part():
    colour = "#E8B64C"
    d = ("M 160 310 C 150 150 230 80 320 80 C 410 80 490 150 480 310 L 458 310 Q 452 238 422 214 "
         "Q 340 252 236 198 Q 196 236 186 310 Z")
    part = line("M 372 96 Q 356 150 330 200", shade(colour, 0.75), 5)
    return solid([S(path(d))], colour) + part + shine(colour)


def _curly_short():
    colour = "#2E2630"
    curls = [S(path("M 164 300 C 156 160 230 92 320 92 C 410 92 484 160 476 300 Q 460 236 420 220 "
                    "Q 320 236 220 220 Q 180 236 164 300 Z"))]
    for i in range(11):
        a = math.radians(190 + i * 16)
        curls.append(S(circle(320 + 150 * math.cos(a), 250 + 150 * math.sin(a), 34)))
    curls += [S(circle(x, 212, 26)) for x in (244, 296, 348, 398)]
    return solid(curls, colour) + shine(colour)


def _mohawk():
    sides = "#4A3B36"
    crest = "#FF5E5B"
    short = ("M 168 300 C 160 170 230 110 320 110 C 410 110 480 170 472 300 Q 466 250 446 232 "
             "Q 390 212 320 212 Q 250 212 194 232 Q 174 250 168 300 Z")
    spikes = polygon([(284, 214), (270, 150), (290, 160), (288, 90), (310, 116), (320, 44), (330, 116),
                      (352, 90), (350, 160), (370, 150), (356, 214)])
    return solid([S(path(short))], sides) + solid([S(spikes)], crest) + shine(crest)


def _surfer():
    colour = "#B8763A"
    d = ("M 320 78 C 440 78 496 150 490 300 L 494 392 Q 472 410 450 396 L 450 312 Q 448 232 404 210 "
         "Q 360 246 300 214 Q 250 246 214 214 Q 190 240 190 312 L 190 396 Q 168 410 146 392 L 150 300 "
         "C 144 150 200 78 320 78 Z")
    strands = "".join(line(d2, shade(colour, 0.75), 5) for d2 in (
        "M 176 330 L 178 384", "M 464 330 L 462 384", "M 300 98 Q 276 150 268 210"))
    return solid([S(path(d))], colour) + strands + shine(colour)


def _cap():
    hair = "#6D4C41"
    cap = "#E53935"
    tufts = both([S(path("M 166 300 Q 160 240 178 214 L 214 222 Q 196 270 196 306 Z"))])
    dome = "M 160 218 C 160 100 240 62 320 62 C 400 62 480 100 480 218 Q 320 186 160 218 Z"
    visor = "M 150 218 Q 320 176 500 214 Q 520 240 480 246 Q 320 222 164 244 Q 134 240 150 218 Z"
    button = paint(circle(320, 64, 12), shade(cap, 0.8))
    badge = paint(star(320, 142, 30, 13), "#FFFFFF")
    return (solid(tufts, hair) + solid([S(path(dome)), S(path(visor))], cap) + button + badge
            + line("M 200 132 Q 320 92 440 132", tint(cap, 0.4), 10, 0.8))


def _quiff():
    colour = "#FF9F1C"
    d = ("M 160 310 C 150 170 210 110 270 100 Q 300 30 380 46 Q 440 60 430 108 C 476 136 488 200 480 310 "
         "L 458 310 Q 452 240 420 222 Q 360 236 300 222 Q 240 230 214 222 Q 190 246 186 310 Z")
    wave = line("M 290 104 Q 330 60 400 70", shade(colour, 0.75), 6)
    return solid([S(path(d))], colour) + wave + shine(colour)


HAIR = [_spiky, _buzz, _side_part, _curly_short, _mohawk, _surfer, _cap, _quiff]


# ---- tops ------------------------------------------------------------------------------------------

def _star_tee():
    return solid(top_items(SHORT, 80), "#4EA8DE") + paint(star(320, 600, 54, 24), "#FFE066", "#E0A800", 6)


def _striped_tee():
    items = top_items(SHORT, 80)
    stripes = "".join(paint(rect(60, y, 520, 24), "#FFFFFF") for y in range(500, 760, 52))
    return solid(items, "#FF5E5B") + clipped(items, stripes)


def _hoodie():
    colour = "#2FBF71"
    items = top_items(LONG, 84)
    pocket = solid([S(path("M 250 640 L 390 640 L 410 712 L 230 712 Z"))], shade(colour, 0.85))
    hood = solid([S(path("M 236 476 Q 320 560 404 476 Q 398 500 390 506 Q 320 560 250 506 Z"))],
                 shade(colour, 0.85))
    strings = line("M 296 512 L 292 580", "#FFFFFF", 6) + line("M 344 512 L 348 580", "#FFFFFF", 6)
    return solid(items, colour) + cuffs(shade(colour, 0.85), LONG) + pocket + hood + strings


def _polo():
    colour = "#FFD23F"
    collar = both([S(path("M 262 474 L 312 520 L 320 500 L 286 470 Z"))])
    placket = paint(rect(310, 500, 20, 70, 6), shade(colour, 0.85))
    buttons = "".join(paint(circle(320, y, 6), "#FFFFFF", shade(colour, 0.6), 2) for y in (516, 544))
    return (solid(top_items(SHORT, 80), colour) + solid(collar, "#FFFFFF", shade(colour, 0.6), 5)
            + placket + buttons + line("M 430 640 L 420 690", shade(colour, 0.8), 4))


def _jersey():
    colour = "#FF9F1C"
    items = top_items(SHORT, 84)
    band = paint(rect(292, 470, 56, 260), "#FFFFFF")
    ball = paint(circle(320, 600, 34), "#FFFFFF", "#333344", 5) + paint(
        polygon([(320, 584), (335, 595), (329, 612), (311, 612), (305, 595)]), "#333344")
    return solid(items, colour) + clipped(items, band) + ball + cuffs("#FFFFFF", SHORT, 86)


def _checked_shirt():
    colour = "#D84343"
    items = top_items(LONG, 82)
    checks = "".join(paint(rect(x, 440, 16, 400), "#8E2020", opacity=0.55) for x in range(60, 600, 44))
    checks += "".join(paint(rect(40, y, 560, 16), "#8E2020", opacity=0.55) for y in range(470, 820, 44))
    buttons = "".join(paint(circle(320, y, 7), "#FFFFFF") for y in (530, 590, 650, 705))
    collar = both([S(path("M 258 474 L 314 510 L 300 478 Z"))])
    return solid(items, colour) + clipped(items, checks) + buttons + solid(collar, colour)


def _tank():
    colour = "#00A896"
    tank = ("M 256 478 Q 320 530 384 478 L 404 478 L 412 540 Q 440 580 418 665 Q 440 705 440 725 "
            "L 200 725 Q 200 705 222 665 Q 200 580 228 540 L 236 478 Z")
    stripe = paint(rect(180, 600, 280, 30), "#FFFFFF")
    return solid([S(path(tank))], colour) + clipped([S(path(tank))], stripe)


def _zigzag_sweater():
    colour = "#7E57C2"
    items = top_items(LONG, 86)
    zig = " ".join(f"L {x} {600 if (x // 30) % 2 else 630}" for x in range(60, 600, 30))
    band = line(f"M 40 615 {zig}", "#FFE066", 14)
    return solid(items, colour) + clipped(items, band) + cuffs(shade(colour, 0.8), LONG)


def _dino_tee():
    colour = "#7BD389"
    dino = ("M 262 650 Q 270 600 310 596 L 340 560 Q 356 546 372 556 Q 384 566 376 578 L 352 592 "
            "Q 372 620 360 652 L 352 680 L 338 680 L 336 656 L 300 660 L 296 684 L 282 684 L 280 660 "
            "Q 240 670 226 650 Z")
    spikes = "".join(paint(polygon([(x, 598 - (x - 280) * 0.4), (x + 10, 582 - (x - 280) * 0.4),
                                    (x + 20, 598 - (x - 280) * 0.4)]), "#FF9F1C") for x in (282, 302))
    return (solid(top_items(SHORT, 80), colour) + solid([S(path(dino))], "#2E7D4F", "#1B5E3A", 4)
            + spikes + paint(circle(362, 566, 4), "#FFFFFF"))


def _denim_jacket():
    colour = "#4A6FA5"
    items = top_items(LONG, 86)
    tee = solid([S(path("M 262 478 Q 320 520 378 478 L 360 725 L 280 725 Z"))], "#FFFFFF", "#D0D0D0", 5)
    seams = (line("M 272 560 L 226 560", tint(colour, 0.35), 4) + line("M 368 560 L 414 560", tint(colour, 0.35), 4)
             + "".join(paint(circle(x, 600, 6), "#E0C060") for x in (250, 390)))
    return solid(items, colour) + cuffs(shade(colour, 0.8), LONG) + tee + seams


TOPS = [_star_tee, _striped_tee, _hoodie, _polo, _jersey, _checked_shirt, _tank, _zigzag_sweater,
        _dino_tee, _denim_jacket]


# ---- bottoms ---------------------------------------------------------------------------------------

def _navy_shorts():
    return solid(trousers_items(930, 8), "#3E5C76") + waistband("#2C4257")


def _dark_jeans():
    colour = "#2F5AA8"
    items = trousers_items(1160, 2)
    seams = (line("M 270 770 L 262 1150", tint(colour, 0.3), 4) + line("M 370 770 L 378 1150", tint(colour, 0.3), 4))
    cuffs_ = "".join(solid([S(rect(x, 1128, 92, 34, 8))], tint(colour, 0.25)) for x in (216, 332))
    return solid(items, colour) + clipped(items, seams) + cuffs_ + waistband(shade(colour, 0.8))


def _cargo_shorts():
    colour = "#B89B5E"
    items = trousers_items(910, 12)
    pockets = "".join(solid([S(rect(x, 790, 54, 60, 8))], shade(colour, 0.88), shade(colour, 0.65), 4)
                      for x in (196, 390))
    return solid(items, colour) + pockets + waistband(shade(colour, 0.75))


def _track_pants():
    colour = "#2B2B3A"
    items = trousers_items(1150, 0)
    stripes = (line("M 214 720 L 226 1150", "#FFFFFF", 10) + line("M 426 720 L 414 1150", "#FFFFFF", 10))
    return solid(items, colour) + clipped(items, stripes) + waistband("#44445A")


def _sport_shorts():
    colour = "#E53935"
    items = trousers_items(870, 14)
    stripes = line("M 214 720 L 210 870", "#FFFFFF", 12) + line("M 426 720 L 430 870", "#FFFFFF", 12)
    return solid(items, colour) + clipped(items, stripes) + waistband("#FFFFFF")


def _green_trousers():
    colour = "#3E9E5B"
    items = trousers_items(1160, 4)
    crease = line("M 266 780 L 262 1150", shade(colour, 0.8), 4) + line("M 374 780 L 378 1150", shade(colour, 0.8), 4)
    return solid(items, colour) + clipped(items, crease) + waistband(shade(colour, 0.75))


def _checked_shorts():
    colour = "#4EA8DE"
    items = trousers_items(900, 10)
    checks = "".join(paint(rect(x, 640, 18, 300), "#FFFFFF", opacity=0.6) for x in range(160, 500, 40))
    checks += "".join(paint(rect(150, y, 360, 18), "#FFFFFF", opacity=0.6) for y in range(660, 920, 40))
    return solid(items, colour) + clipped(items, checks) + waistband("#2F6FAE")


def _joggers():
    colour = "#9E9E9E"
    items = trousers_items(1140, -2)
    cuffs_ = "".join(solid([S(rect(x, 1112, 88, 36, 12))], shade(colour, 0.8)) for x in (218, 334))
    return solid(items, colour) + cuffs_ + waistband(shade(colour, 0.8)) + line(
        "M 300 660 L 296 700", "#FFFFFF", 4) + line("M 340 660 L 344 700", "#FFFFFF", 4)


BOTTOMS = [_navy_shorts, _dark_jeans, _cargo_shorts, _track_pants, _sport_shorts, _green_trousers,
           _checked_shorts, _joggers]


# ---- shoes -----------------------------------------------------------------------------------------

def _sneaker(colour, lace="#FFFFFF", top=1136):
    sole = solid([S(path("M 180 1206 Q 184 1230 250 1230 Q 304 1230 310 1206 Z"))], "#FFFFFF", "#B0B0B0", 6)
    laces = "".join(line(f"M {x - 14} {y} L {x + 14} {y + 4}", lace, 6)
                    for x, y in ((262, 1150), (258, 1168), (252, 1186)))
    return solid(_shoe_body(top), colour) + paint(ellipse(206, 1196, 14, 9), tint(colour, 0.5)) + laces + sole


def _socks_and_sneakers():
    socks = solid([S(rect(232, 1110, 64, 46, 8))], "#FFFFFF", "#C8C8C8", 5)
    return pair(socks + _sneaker("#FF5E5B"))


def _boot(colour, top=1060):
    return [S(path(f"M 220 {top} L 310 {top} L 310 1200 Q 308 1230 250 1230 Q 180 1230 180 1204 "
                   "Q 180 1178 220 1170 Z"))], colour


def _brown_boots():
    items, colour = _boot("#8D5A3B", 1080)
    laces = "".join(line(f"M 262 {y} L 300 {y + 6}", "#F2D1A0", 5) for y in (1100, 1122, 1144))
    return pair(solid(items, colour) + laces + line("M 184 1212 L 308 1212", shade(colour, 0.6), 8))


def _football_boots():
    colour = "#222233"
    studs = "".join(paint(rect(x, 1226, 12, 12, 3), "#D0D0D0") for x in (196, 226, 262, 290))
    stripe = line("M 214 1176 L 290 1160", "#FFE066", 8)
    return pair(solid(_shoe_body(1150), colour) + stripe + studs)


def _green_wellies():
    items, colour = _boot("#2FBF71", 1040)
    return pair(solid(items, colour) + solid([S(rect(216, 1036, 98, 26, 10))], shade(colour, 0.8))
                + line("M 186 1214 L 306 1214", shade(colour, 0.6), 6))


def _brown_sandals():
    sole = solid([S(path("M 186 1210 Q 184 1228 250 1228 Q 306 1228 306 1210 Z"))], "#6D4C41")
    straps = (line("M 204 1194 Q 244 1170 290 1190", "#A0522D", 16) + line("M 262 1156 L 262 1206", "#A0522D", 12))
    return pair(sole + straps)


def _high_tops():
    shoe = _sneaker("#7E57C2", "#FFFFFF", 1090)
    return pair(shoe + paint(star(290, 1120, 14, 6), "#FFE066", "#E0A800", 3))


def _checked_slip_ons():
    items = _shoe_body(1170)
    checks = "".join(paint(rect(x, y, 14, 14), "#222222") for x in range(180, 320, 28)
                     for y in range(1164, 1232, 28)) + "".join(
        paint(rect(x + 14, y + 14, 14, 14), "#222222") for x in range(180, 320, 28) for y in range(1164, 1232, 28))
    return pair(solid(items, "#FFFFFF", "#555555") + clipped(items, checks))


SHOES = [_socks_and_sneakers, lambda: pair(_sneaker("#2FBF71")), _brown_boots, _football_boots,
         _green_wellies, _brown_sandals, _high_tops, _checked_slip_ons]


# ---- eyes ------------------------------------------------------------------------------------------

def _wink():
    right = line(f"M {EYE_R[0] - 24} {EYE_R[1]} Q {EYE_R[0]} {EYE_R[1] + 14} {EYE_R[0] + 24} {EYE_R[1]}",
                 EYE_LINE, 8)
    return open_eye(*EYE_L, "#4EA8DE") + right


EYES = [lambda: open_eye(*EYE_L, "#6D4C41") + open_eye(*EYE_R, "#6D4C41"),
        lambda: open_eye(*EYE_L, "#3FA7F5") + open_eye(*EYE_R, "#3FA7F5"),
        lambda: open_eye(*EYE_L, "#2FBF71", 38, star_shine=True) + open_eye(*EYE_R, "#2FBF71", 38, star_shine=True),
        lambda: closed_eye(*EYE_L) + closed_eye(*EYE_R),
        _wink,
        lambda: open_eye(*EYE_L, "#7A7A8C", 40) + open_eye(*EYE_R, "#7A7A8C", 40)]


# ---- mouths ----------------------------------------------------------------------------------------

LIP = "#8E2438"


def _smile_line(width=26, drop=18):
    x, y = MOUTH
    return line(f"M {x - width} {y - 6} Q {x} {y + drop} {x + width} {y - 6}", LIP, 7)


def _tongue_out():
    x, y = MOUTH
    tongue = paint(path(f"M {x - 12} {y + 2} L {x + 14} {y + 2} Q {x + 16} {y + 32} {x + 1} {y + 32} "
                        f"Q {x - 14} {y + 32} {x - 12} {y + 2} Z"), "#FF7A8A", "#B0303F", 5)
    return _smile_line(30, 14) + tongue


def _smirk():
    x, y = MOUTH
    return line(f"M {x - 24} {y + 2} Q {x + 4} {y + 10} {x + 26} {y - 10}", LIP, 7)


MOUTHS = [lambda: _open_mouth(28, 26), lambda: _open_mouth(40, 30, teeth=True, tongue=False),
          _smile_line, _tongue_out,
          lambda: paint(ellipse(MOUTH[0], MOUTH[1] + 4, 14, 16), "#8E2438", "#5E1326", 6), _smirk]


# ---- glasses ---------------------------------------------------------------------------------------

def _lens(w, h, r):
    return rect(EYE_L[0] - w / 2, EYE_L[1] - h / 2, w, h, r)


def _goggles():
    band = line("M 160 290 L 480 290", "#FF9F1C", 18)
    lens = _lens(100, 70, 32)
    return band + _frames(lens, "#E65100", "#FFD180", 0.45, 11)


def _aviators():
    lens = path(f"M {EYE_L[0] - 44} {EYE_L[1] - 26} L {EYE_L[0] + 40} {EYE_L[1] - 26} "
                f"Q {EYE_L[0] + 40} {EYE_L[1] + 40} {EYE_L[0] - 4} {EYE_L[1] + 36} "
                f"Q {EYE_L[0] - 44} {EYE_L[1] + 30} {EYE_L[0] - 44} {EYE_L[1] - 26} Z")
    top_bar = line(f"M {EYE_L[0] + 40} {EYE_L[1] - 26} L {EYE_R[0] - 40} {EYE_R[1] - 26}", "#C9A227", 6)
    return _frames(lens, "#C9A227", "#5D4037", 0.6, 6) + top_bar


def _three_d():
    frame = "#FFFFFF"
    out = paint(_lens(86, 62, 10), "#FF3B3B", opacity=0.7)
    out += paint(rect(EYE_R[0] - 43, EYE_R[1] - 31, 86, 62, 10), "#3B8BFF", opacity=0.7)
    out += paint(_lens(86, 62, 10) + rect(EYE_R[0] - 43, EYE_R[1] - 31, 86, 62, 10), "none", frame, 12)
    out += paint(_lens(86, 62, 10) + rect(EYE_R[0] - 43, EYE_R[1] - 31, 86, 62, 10), "none", "#9E9E9E", 3)
    return out + line("M 305 290 L 335 290", frame, 12) + line("M 219 288 L 176 282", frame, 9) + line(
        "M 421 288 L 464 282", frame, 9)


def _swim_goggles():
    strap = line("M 150 296 Q 320 250 490 296", "#2FBF71", 12)
    lens = ellipse(EYE_L[0], EYE_L[1], 44, 32)
    return strap + _frames(lens, "#1B8A5A", "#B2F2D2", 0.5, 10)


GLASSES = [lambda: _frames(circle(EYE_L[0], EYE_L[1], 40), "#222222"),
           lambda: _frames(_lens(84, 68, 12), "#2F6FDE"),
           lambda: _frames(_lens(96, 62, 20), "#111122", "#1B1B2B", 0.88),
           _goggles,
           lambda: _frames(star(EYE_L[0], EYE_L[1] + 2, 54, 28), "#E53935", "#FF8A80", 0.35),
           lambda: _frames(_lens(90, 44, 8), "#C62828", width=6),
           _aviators, _three_d,
           lambda: _frames(_lens(92, 70, 22), "#1A1A1A", width=15),
           _swim_goggles]


# ---- all of him --------------------------------------------------------------------------------------

LAYERS = {"hair": HAIR, "tops": TOPS, "bottoms": BOTTOMS, "shoes": SHOES, "eyes": EYES,
          "mouth": MOUTHS, "glasses": GLASSES}
COUNTS = {name: len(options) for name, options in LAYERS.items()}
# Back to front, from the category table; the face layers of figure.py go with them.
DRAW_ORDER = categories.draw_order("boy")
# What he wears when a game starts (the layout shows these), from the category table; no glasses.
START = {name: categories.boy_start()[n] for name, n in categories.by_layer_name("boy").items()
         if n in categories.boy_start()}


def layer(category, option):
    if category in LAYERS:
        return LAYERS[category][option]()
    return figure.LAYERS[category](option)


def dressed():
    """The boy as a game starts him, with his skin colour: the gallery sample and his button."""
    out = body(SKIN_TONE, SKIN_EDGE, shade(SKIN_TONE, 0.93), "#FFB9A8")
    for category in DRAW_ORDER[1:]:
        if category in START:
            out += layer(category, START[category])
    return out
