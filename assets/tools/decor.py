"""Decorative pictures that the motion effects animate: a sparkle that spins, a cloud that
drifts, a heart for the counting badge and a bunting band that scrolls sideways.

The bunting repeats horizontally without a seam: its flags are spaced so that a whole number of
them fills the width, and its string runs from edge to edge at the same height.
"""

from svgkit import S, circle, ellipse, heart, line, paint, polygon, solid, star

BUNTING_W, BUNTING_H = 540, 120
FLAG_COLOURS = ["#FF4F98", "#FFC83D", "#4CC38A", "#4EA8DE", "#9D7BFF", "#FF9F1C"]


def sparkle():
    rays = star(80, 80, 76, 18, count=4, turn=-90)
    glint = star(80, 80, 40, 10, count=4, turn=-45)
    return 160, 160, (solid([S(rays)], "#FFE066", "#FFB000", 5) + paint(glint, "#FFFFFF", opacity=0.85)
                      + paint(circle(80, 80, 10), "#FFFFFF"))


def cloud():
    puffs = [S(ellipse(180, 130, 150, 52)), S(circle(120, 100, 58)), S(circle(200, 78, 72)),
             S(circle(268, 108, 50))]
    return 360, 200, solid(puffs, "#FFFFFF", "#CFE6F7", 6)


def heart_badge():
    return 120, 120, (paint(heart(60, 66, 100), "#000000", opacity=0.15)
                      + paint(heart(60, 60, 100), "#FF4F98", "#FFFFFF", 8)
                      + paint(ellipse(40, 40, 12, 8, -30), "#FFFFFF", opacity=0.7))


def bunting():
    step = BUNTING_W // len(FLAG_COLOURS)
    string = line(f"M 0 24 Q {BUNTING_W / 4} 34 {BUNTING_W / 2} 24 Q {BUNTING_W * 3 / 4} 34 {BUNTING_W} 24",
                  "#6A3D9A", 6)
    flags = ""
    for i, colour in enumerate(FLAG_COLOURS):
        x = i * step + step / 2
        top = 24 + (10 if i % 3 == 1 else 6)
        flags += solid([S(polygon([(x - 34, top), (x + 34, top), (x, top + 78)]))], colour, w=3)
        flags += paint(circle(x, top + 26, 7), "#FFFFFF", opacity=0.8)
    return BUNTING_W, BUNTING_H, string + flags


def pictures():
    """name -> (width, height, svg content)"""
    return {"sparkle": sparkle(), "cloud": cloud(), "heart": heart_badge(), "bunting": bunting()}
