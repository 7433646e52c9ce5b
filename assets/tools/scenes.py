"""The six backgrounds (1080x1920) and the opening screen's background.

Flat shapes only, so that the PNGs stay small; the middle of each scene, where the figure stands,
is kept quiet. Scattered things (stars, bubbles, flowers) come from a seeded generator, so every
run places them the same way.
"""

import math
import random

from svgkit import (S, circle, ellipse, heart, line, num, paint, path, polygon, rect, shade, solid,
                    star, tint)

WIDTH, HEIGHT = 1080, 1920
NAMES = ["meadow", "beach", "bedroom", "night_sky", "candy_land", "underwater"]
TILE_VIEW = (0, 560, 1080, 1080)   # the square of a background that its option tile shows


def tile_frame(content):
    return content


def sky(bands):
    """Horizontal bands of colour from the top: [(colour, height), ...]."""
    out, y = "", 0
    for colour, height in bands:
        out += paint(rect(0, y, WIDTH, height + 2), colour)
        y += height
    return out


def cloud(x, y, scale=1.0, colour="#FFFFFF"):
    parts = [S(ellipse(x, y, 110 * scale, 52 * scale)), S(circle(x - 50 * scale, y - 30 * scale, 52 * scale)),
             S(circle(x + 30 * scale, y - 48 * scale, 66 * scale))]
    return solid(parts, colour, "#D6EAF8", 6)


def clear_of_controls(x, y):
    """Outside the top corners, where the editor's Home, Done, Plus and music controls stand on
    every screen shape (the corners shift with the screen's edges)."""
    return not ((x < 300 and y < 330) or (x > 760 and y < 560))


def sun(x, y, r=110):
    rays = "".join(line(f"M {num(x + (r + 30) * math.cos(a))} {num(y + (r + 30) * math.sin(a))} "
                        f"L {num(x + (r + 80) * math.cos(a))} {num(y + (r + 80) * math.sin(a))}",
                        "#FFD23F", 22)
                   for a in (math.radians(d) for d in range(0, 360, 30)))
    face = (paint(circle(x - 36, y - 14, 11), "#8D5524") + paint(circle(x + 36, y - 14, 11), "#8D5524")
            + line(f"M {x - 40} {y + 26} Q {x} {y + 60} {x + 40} {y + 26}", "#8D5524", 10))
    return rays + solid([S(circle(x, y, r))], "#FFE066", "#FFB000", 8) + face


def flower(x, y, petal, size=1.0):
    petals = "".join(circle(x + 20 * size * math.cos(math.radians(a)),
                            y + 20 * size * math.sin(math.radians(a)), 15 * size) for a in range(0, 360, 72))
    stem = line(f"M {num(x)} {num(y + 20 * size)} L {num(x)} {num(y + 80 * size)}", "#3E9E5B", 8 * size)
    return stem + solid([S(petals)], petal, w=4) + paint(circle(x, y, 11 * size), "#FFE066")


def meadow():
    rng = random.Random(11)
    out = sky([("#8FD8FF", 700), ("#A8E3FF", 300), ("#C2ECFF", 300)])
    out += sun(700, 390, 80) + cloud(330, 450, 0.9) + cloud(560, 640, 0.7)
    out += paint(path("M -40 1240 Q 300 1060 640 1200 Q 900 1080 1120 1180 L 1120 1960 L -40 1960 Z"),
                 "#9BE07A")
    out += paint(path("M -40 1420 Q 400 1300 1120 1440 L 1120 1960 L -40 1960 Z"), "#6CC24A")
    out += "".join(paint(ellipse(x, 1500 + (x * 37) % 300, 60, 10), "#5DB33E") for x in range(80, 1080, 200))
    colours = ("#FF7EB6", "#FFFFFF", "#C38BFF", "#FF5E5B", "#FFB000")
    for i in range(16):
        x = rng.choice((rng.uniform(120, 310), rng.uniform(770, 960)))
        out += flower(x, rng.uniform(1480, 1840), colours[i % 5], rng.uniform(0.8, 1.2))
    out += butterfly(220, 880, "#FF9F1C") + butterfly(860, 760, "#C38BFF")
    return out


def butterfly(x, y, colour):
    wings = [S(ellipse(x - 26, y - 16, 26, 32, -20)), S(ellipse(x + 26, y - 16, 26, 32, 20)),
             S(ellipse(x - 20, y + 22, 18, 20, 20)), S(ellipse(x + 20, y + 22, 18, 20, -20))]
    return solid(wings, colour, w=5) + paint(ellipse(x, y, 7, 30), "#5E4B56")


def beach():
    out = sky([("#7FD1FF", 600), ("#9ADCFF", 300), ("#B6E7FF", 200)])
    out += sun(310, 420, 80) + cloud(720, 580, 0.8)
    out += paint(rect(0, 1080, WIDTH, 300), "#2FA6E8")
    out += paint(rect(0, 1080, WIDTH, 40), "#5FC1F5")
    out += "".join(line(f"M {x} {y} q 30 -18 60 0 q 30 18 60 0", "#FFFFFF", 8, 0.8)
                   for x, y in ((80, 1170), (520, 1150), (800, 1240), (300, 1300)))
    out += paint(path("M -40 1330 Q 260 1290 540 1330 Q 820 1370 1120 1320 L 1120 1960 L -40 1960 Z"),
                 "#FFE3A3")
    out += paint(path("M -40 1330 Q 260 1290 540 1330 Q 820 1370 1120 1320 L 1120 1356 "
                      "Q 820 1406 540 1366 Q 260 1326 -40 1366 Z"), "#FFFFFF", opacity=0.7)
    # umbrella on the left, a bucket and shells on the sand
    out += line("M 260 1200 L 300 1660", "#8D6E63", 14)
    canopy = ("M 110 1210 Q 130 1040 270 1030 Q 420 1040 430 1190 Q 390 1166 350 1192 "
              "Q 310 1166 270 1196 Q 230 1170 190 1200 Q 150 1176 110 1210 Z")
    out += solid([S(path(canopy))], "#FF5E5B", w=6)
    out += paint(path("M 230 1036 Q 210 1110 230 1176 Q 250 1170 270 1196 Q 290 1176 310 1170 "
                      "Q 330 1110 310 1034 Q 270 1026 230 1036 Z"), "#FFFFFF")
    out += solid([S(path("M 820 1600 L 940 1600 L 920 1720 L 840 1720 Z"))], "#FFB000", w=6)
    out += line("M 830 1600 Q 880 1520 930 1600", "#E65100", 8)
    out += solid([S(star(300, 1760, 50, 22))], "#FF9F1C", w=5)
    out += solid([S(path("M 700 1800 Q 740 1730 780 1800 Z"))], "#FFB3D1", w=5)
    out += "".join(line(f"M 740 1796 L {x} 1748", "#E0609A", 4) for x in (722, 740, 758))
    return out


def bedroom():
    out = paint(rect(0, 0, WIDTH, 1440), "#FFD6E8")
    out += "".join(paint(rect(x, 0, 60, 1440), "#FFE4F0") for x in range(30, WIDTH, 150))
    out += "".join(paint(heart(x + 105, y, 34), "#FFB3D1") for x in range(-30, WIDTH, 150)
                   for y in range(120, 1400, 220))
    # window with a sky, a shelf with a teddy, the floor and a rug
    out += solid([S(rect(150, 240, 300, 360, 24))], "#FFFFFF", "#E08BB0", 8)
    out += paint(rect(174, 264, 252, 312, 12), "#9ADCFF") + cloud(300, 420, 0.55)
    out += line("M 300 264 L 300 576", "#FFFFFF", 12) + line("M 174 420 L 426 420", "#FFFFFF", 12)
    out += solid([S(path("M 130 230 Q 190 420 160 620 L 130 620 Z")), S(path("M 470 230 Q 410 420 440 620 L 470 620 Z"))],
                 "#C38BFF", w=6)
    out += solid([S(rect(640, 520, 300, 28, 10))], "#C89B6D", w=6)
    out += teddy(720, 440) + solid([S(rect(820, 420, 46, 90, 8)), S(rect(870, 440, 40, 70, 8))], "#4EA8DE", w=5)
    out += paint(rect(0, 1440, WIDTH, 480), "#E7B07A")
    out += "".join(line(f"M 0 {y} L {WIDTH} {y}", "#D39A63", 6) for y in range(1520, 1920, 90))
    out += solid([S(ellipse(540, 1720, 440, 130))], "#B5E8FF", "#7FC8F0", 8)
    out += paint(ellipse(540, 1720, 330, 90), "#D8F3FF")
    out += solid([S(rect(0, 1420, WIDTH, 36, 0))], "#FFFFFF", "#E08BB0", 5)
    return out


def teddy(x, y):
    parts = [S(circle(x - 34, y - 60, 20)), S(circle(x + 34, y - 60, 20)), S(circle(x, y - 30, 44)),
             S(ellipse(x, y + 40, 50, 44))]
    face = (paint(circle(x - 14, y - 36, 6), "#3B2A35") + paint(circle(x + 14, y - 36, 6), "#3B2A35")
            + paint(ellipse(x, y - 18, 14, 10), "#E8C39E") + paint(circle(x, y - 22, 5), "#3B2A35"))
    return solid(parts, "#C68B59", w=6) + face


def night_sky():
    rng = random.Random(7)
    out = sky([("#1B1F4B", 500), ("#24295E", 450), ("#2E3A87", 500), ("#3B4AA0", 470)])
    for _ in range(46):
        x, y = rng.uniform(30, 1050), rng.uniform(40, 1250)
        size = rng.choice((10, 14, 20, 28))
        turn = rng.uniform(-90, -60)
        if clear_of_controls(x, y):
            out += paint(star(x, y, size, size * 0.45, 5, turn), "#FFF3A3")
    out += solid([S(circle(700, 400, 96))], "#FFF3A3", "#E8C547", 7)
    out += paint(circle(752, 364, 86), "#1B1F4B")
    out += paint(path("M -40 1500 Q 300 1360 620 1480 Q 860 1380 1120 1460 L 1120 1960 L -40 1960 Z"), "#23325E")
    out += paint(path("M -40 1650 Q 500 1540 1120 1660 L 1120 1960 L -40 1960 Z"), "#1A2447")
    for x, w, h, colour in ((140, 150, 170, "#6C5B9E"), (780, 170, 200, "#5B6FB0")):
        base = 1640
        out += solid([S(rect(x, base - h, w, h, 6)),
                      S(polygon([(x - 20, base - h), (x + w / 2, base - h - 90), (x + w + 20, base - h)]))],
                     colour, w=5)
        out += paint(rect(x + w / 2 - 26, base - h + 40, 52, 52, 8), "#FFE066")
    return out


def lollipop(x, y, r, colour):
    return (line(f"M {x} {y} L {x} {y + r * 3.2}", "#FFFFFF", 18) + solid([S(circle(x, y, r))], colour, w=7)
            + paint(circle(x, y, r * 0.62), "none", "#FFFFFF", 12) + paint(circle(x, y, r * 0.25), "#FFFFFF"))


def candy_land():
    rng = random.Random(5)
    out = sky([("#FFC1E3", 600), ("#FFD4EC", 400), ("#FFE4F3", 400)])
    out += cloud(340, 430, 0.9, "#FFFFFF") + cloud(720, 620, 0.7, "#FFF0F8")
    sprinkles = [(rng.uniform(0, 1080), rng.uniform(60, 900), rng.uniform(6, 12), c)
                 for c in ("#FFFFFF", "#FFF56D", "#B8F2E6") * 8]
    out += "".join(paint(circle(x, y, r), c) for x, y, r, c in sprinkles if clear_of_controls(x, y))
    hill = "M -40 1320 " + " ".join(f"Q {x + 60} 1240 {x + 120} 1320" for x in range(-40, 1120, 120))
    out += paint(path(hill + " L 1120 1960 L -40 1960 Z"), "#B8F2E6")
    hill2 = "M -40 1520 " + " ".join(f"Q {x + 80} 1440 {x + 160} 1520" for x in range(-40, 1120, 160))
    out += paint(path(hill2 + " L 1120 1960 L -40 1960 Z"), "#FFF3B0")
    out += "".join(paint(circle(x, 1600 + (x * 13) % 260, 10), c) for x, c in zip(
        range(40, 1080, 70), ("#FF5E5B", "#4EA8DE", "#7BD389", "#FF9F1C", "#C38BFF") * 4))
    out += lollipop(200, 1000, 84, "#FF5E9C") + lollipop(890, 1060, 72, "#9D7BFF")
    cane = "M 820 1820 L 820 1480 Q 820 1400 890 1400 Q 960 1400 960 1470"
    out += line(cane, shade("#FF5E5B"), 50) + line(cane, "#FFFFFF", 38)
    out += line(cane, "#FF5E5B", 38).replace('stroke-linecap="round"', 'stroke-dasharray="30 30"')
    for x, colour in ((160, "#FF5E5B"), (290, "#7BD389"), (430, "#FFB000")):
        out += solid([S(path(f"M {x - 50} 1820 Q {x - 52} 1730 {x} 1726 Q {x + 52} 1730 {x + 50} 1820 Z"))],
                     colour, w=6) + paint(ellipse(x - 16, 1760, 10, 16), "#FFFFFF", opacity=0.7)
    return out


def fish(x, y, colour, facing=1):
    body = [S(ellipse(x, y, 60, 38)),
            S(polygon([(x - facing * 50, y), (x - facing * 100, y - 36), (x - facing * 100, y + 36)]))]
    eye = paint(circle(x + facing * 28, y - 8, 10), "#FFFFFF") + paint(circle(x + facing * 31, y - 8, 5), "#222")
    stripe = line(f"M {x - facing * 4} {y - 32} Q {x + facing * 10} {y} {x - facing * 4} {y + 32}",
                  tint(colour, 0.5), 10)
    return solid(body, colour, w=6) + stripe + eye


def underwater():
    rng = random.Random(3)
    out = sky([("#6AD3F7", 420), ("#43BDEE", 460), ("#2AA2DE", 480), ("#1B86C4", 560)])
    out += "".join(paint(polygon([(x, 0), (x + 90, 0), (x + 260, 1500), (x + 120, 1500)]), "#FFFFFF",
                         opacity=0.12) for x in (60, 420, 760))
    for _ in range(26):
        x = rng.choice((rng.uniform(30, 260), rng.uniform(820, 1050)))
        r = rng.uniform(8, 26)
        y = rng.uniform(80, 1500)
        if clear_of_controls(x, y):
            out += paint(circle(x, y, r), "#FFFFFF", "#FFFFFF", 4, 0.35)
    out += paint(path("M -40 1640 Q 300 1580 560 1640 Q 820 1700 1120 1620 L 1120 1960 L -40 1960 Z"), "#F3D9A4")
    for x, h, colour in ((130, 520, "#3DBE7A"), (200, 380, "#5AD68F"), (880, 480, "#3DBE7A"), (950, 340, "#5AD68F")):
        d = f"M {x} 1700 " + " ".join(f"Q {x + (40 if k % 2 else -40)} {1700 - h * (k + 0.5) / 4} "
                                       f"{x} {1700 - h * (k + 1) / 4}" for k in range(4))
        out += line(d, shade(colour), 40) + line(d, colour, 28)
    out += fish(240, 600, "#FF9F1C") + fish(720, 540, "#FF7EB6", -1) + fish(840, 1200, "#FFE066", -1)
    coral = "M 700 1700 L 700 1560 M 700 1610 Q 650 1590 650 1520 M 700 1590 Q 760 1570 760 1500"
    out += line(coral, shade("#FF7A8A"), 40) + line(coral, "#FF7A8A", 28)
    out += solid([S(star(360, 1780, 52, 24))], "#FF5E5B", w=5)
    out += solid([S(path("M 560 1830 Q 600 1760 640 1830 Z"))], "#FFB3D1", w=5)
    return out


BACKGROUNDS = [meadow, beach, bedroom, night_sky, candy_land, underwater]


def logo_background():
    """The opening screen: pink sunburst with hearts, stars and clouds."""
    cx, cy = 540, 820
    out = paint(rect(0, 0, WIDTH, HEIGHT), "#FFD1E8")
    for k in range(0, 24, 2):
        a0, a1 = math.radians(k * 15), math.radians((k + 1) * 15)
        out += paint(polygon([(cx, cy), (cx + 2400 * math.cos(a0), cy + 2400 * math.sin(a0)),
                              (cx + 2400 * math.cos(a1), cy + 2400 * math.sin(a1))]), "#FFE6F2")
    rng = random.Random(9)
    for i in range(22):
        x, y = rng.uniform(40, 1040), rng.uniform(40, 1600)
        if abs(x - cx) < 300 and abs(y - cy) < 300:
            continue
        size = rng.uniform(36, 70)
        if i % 2:
            out += solid([S(heart(x, y, size))], ("#FF7EB6", "#FF9F1C", "#C38BFF")[i % 3], w=5)
        else:
            out += solid([S(star(x, y, size * 0.6, size * 0.28, 5, rng.uniform(-100, -80)))],
                         ("#FFE066", "#7BD389", "#4EA8DE")[i % 3], w=5)
    out += "".join(cloud(x, y, s, "#FFFFFF") for x, y, s in ((140, 1760, 1.4), (520, 1820, 1.6),
                                                              (920, 1750, 1.4), (330, 1900, 1.2),
                                                              (760, 1910, 1.3)))
    return out
