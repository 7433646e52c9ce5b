#!/usr/bin/env python3
"""Adds a category to a copy of the tree exactly as assets/tools/README.md says, and nothing else:
its row in assets/data/categories.json, its drawings in figure.py and its icon in ui.py.

    python3 tests/recipe/add_category.py TREE

The category is a plain girl category, "hats": a layer of her own over her hair, a colour, the
last of its tiles locked, the next free number of the table. scripts/check-category-recipe runs
it in a scratch copy, regenerates, builds and runs the suite there.
"""
import json
import os
import sys

NAME = "hats"


def next_free_number(table):
    """The number a new category takes: the one after the table's last, and never the play
    button's entry of the category buttons nor one below it."""
    return max([table["playButton"] + 1] + [row["number"] + 1 for row in table["categories"]])


def add_row(root):
    path = os.path.join(root, "assets", "data", "categories.json")
    with open(path) as f:
        table = json.load(f)
    number = next_free_number(table)
    table["categories"].append({
        "number": number, "name": NAME, "code": "HAT", "colourCode": "HATC",
        "layer": {"choose": "show", "reset": "hide"},
        "lock": {"key": "HATlock", "lockedTiles": 1},
        "figures": {"girl": "layers/hats"}, "tileRegion": "head",
        "buttons": {"girl": True, "boy": False}})
    table["recordOrder"].append(number)
    table["lockOrders"]["reset"].append(number)
    table["lockOrders"]["apply"].append(number)
    order = table["girlDrawOrder"]
    order.insert(order.index(4) + 1, number)  # over her hair
    with open(path, "w") as f:
        json.dump(table, f, indent=1)
        f.write("\n")
    return number


DRAWINGS = '''

# ---- hats ------------------------------------------------------------------------------------------

def _hat(crown, brim, band):
    top = [S(path("M 215 175 Q 220 65 320 59 Q 420 65 425 175 Z"))]
    rim = [S(ellipse(320, 177, 175, 30))]
    return (solid(rim, brim, w=8) + solid(top, crown, w=8)
            + paint(rect(222, 145, 196, 22, 6), band))


HATS = [lambda: _hat("#FF7EB6", "#FF4F98", "#FFFFFF"), lambda: _hat("#7BD389", "#2EC4B6", "#FFE066"),
        lambda: _hat("#C38BFF", "#8E44AD", "#FF9F1C")]


def hats(option):
    return HATS[option]()


LAYERS["hats"] = hats
COUNTS["hats"] = len(HATS)
'''

ICON = '''

def cat_hats():
    top = [S(path("M 26 62 Q 28 18 50 16 Q 72 18 74 62 Z"))]
    rim = [S(ellipse(50, 64, 40, 10))]
    return icon(solid(rim, "#FF4F98", w=W) + solid(top, "#FF7EB6", w=W) + paint(rect(28, 50, 44, 8, 3), "#FFFFFF"))


CATEGORY_ICONS["hats"] = cat_hats
'''


def append(root, tool, text):
    with open(os.path.join(root, "assets", "tools", tool), "a") as f:
        f.write(text)


def main():
    root = sys.argv[1]
    number = add_row(root)
    append(root, "figure.py", DRAWINGS)
    append(root, "ui.py", ICON)
    print(f"added {NAME} as category {number}")


if __name__ == "__main__":
    main()
