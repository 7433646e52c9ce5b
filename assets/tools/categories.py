"""The category table, assets/data/categories.json, as the picture and layout tools use it.

The game builds the same file into itself (model/CategoryTable.cpp), so the numbers, field names,
record codes, lock keys and picture folders that both sides use come from one place. The file
named by the environment variable DRESSUP_CATEGORIES replaces it (the tests' added category).
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PATH = os.environ.get("DRESSUP_CATEGORIES") or os.path.join(ROOT, "data", "categories.json")

with open(PATH) as f:
    TABLE = json.load(f)

ROWS = {row["number"]: row for row in TABLE["categories"]}
NUMBERS = sorted(ROWS)
# The entry of the category buttons that the music's play button holds: no category takes its
# number, so that every button and bar keeps its category's number as its index.
PLAY_BUTTON = TABLE["playButton"]


def row(number):
    return ROWS[number]


def name(number):
    return ROWS[number]["name"]


def stem(number, figure):
    """The picture stem of the category's layer for "girl" or "boy" ("layers/boy_hair"), or None."""
    return ROWS[number].get("figures", {}).get(figure)


def editor_layer(number):
    """The picture layer the girl's editor puts the option on, or None: GameManager's object and
    pictures when the row names them, else a layer of its own that carries a CategoryLayer."""
    layer = ROWS[number].get("layer")
    return layer if layer and layer.get("choose") not in ("background", "switch") else None


def switched_layer(number):
    """Whether the girl's editor shows the option on a layer group the layout draws (a face layer
    whose pictures are its children): the group carries a CategoryLayer and a LayerSwitch."""
    layer = ROWS[number].get("layer")
    return bool(layer) and layer.get("choose") == "switch"


def added_layer(number):
    """Whether the category's layer is one GameManager declares no fields for (a CategoryLayer)."""
    layer = editor_layer(number)
    return bool(layer) and "object" not in layer


def added_lock(number):
    """Whether the category's lock is one CanvasController declares no overlays and panel for (an
    UnlockPanel)."""
    lock = ROWS[number].get("lock")
    return bool(lock) and "overlays" not in lock


def shown(number, figure):
    """Whether the category's button is shown in a new game of the figure ("girl" or "boy")."""
    return ROWS[number].get("buttons", {}).get(figure, False)


def lock(number):
    return ROWS[number].get("lock")


def lock_order(which):
    """The lockable categories in one of the orders of "lockOrders" ("overlayFields", ...)."""
    return TABLE["lockOrders"][which]


def own_boy_layer(number):
    """The name of the boy's own layer ("hair" for "layers/boy_hair"), or None for a shared one."""
    s = stem(number, "boy")
    return s[len("layers/boy_"):] if s and s.startswith("layers/boy_") else None


def shared_face_layer(number):
    """The name of a layer both figures share and the layout draws ("brows"), or None."""
    girl, boy = stem(number, "girl"), stem(number, "boy")
    if girl and girl == boy and not editor_layer(number):
        return girl[len("layers/"):]
    return None


def by_layer_name(figure):
    """{layer name: category number} of a figure's layers ("hair": 4, "brows": 7)."""
    out = {}
    for n in NUMBERS:
        s = stem(n, figure)
        if s:
            out[s.rsplit("/", 1)[1].replace("boy_", "", 1) if figure == "boy" else s.rsplit("/", 1)[1]] = n
    return out


def layer_name(number, figure):
    """The name of the figure's layer of the category ("hair", "brows"), or None."""
    return next((name for name, n in by_layer_name(figure).items() if n == number), None)


def draw_order(figure):
    """The names of the figure's layers back to front, the body first ("girlDrawOrder",
    "boyDrawOrder")."""
    return ["body"] + [layer_name(n, figure) for n in TABLE[figure + "DrawOrder"]]


def tile_region(layer):
    """The region of the figure canvas that the tiles of a layer ("hair", "brows") show."""
    number = by_layer_name("girl").get(layer, by_layer_name("boy").get(layer))
    if number is None or "tileRegion" not in ROWS[number]:
        raise SystemExit("the category table gives the layer %r no tileRegion" % layer)
    return ROWS[number]["tileRegion"]


def boy_start():
    """{category: picture} the boy wears when a game starts; a category not listed shows none."""
    return {n: ROWS[n]["boyStart"] for n in NUMBERS if "boyStart" in ROWS[n]}


def check_drawn(figure, drawn):
    """Every layer the table gives the figure has a drawing in `drawn` (a name: drawer dict)."""
    missing = [name for name in by_layer_name(figure) if name not in drawn]
    if missing:
        raise SystemExit("the category table gives the %s layers %s, which nothing draws" % (figure, missing))
