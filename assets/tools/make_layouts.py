#!/usr/bin/env python3
"""Writes the game's screen layouts, assets/layouts/Main.json and Opening.json.

The screens are described here in code, so that the hundred-odd option tiles, the bars of both
characters and their lock overlays stay consistent. Positions are given as absolute centres in
design pixels (1080x1920, y down) and written as positions relative to the parent; every root is
then fitted to the screen's shape and its objects anchored to the edges (fit_to_screen). The
boy's figure and the face layers are drawn as the layout says: their tiles show one picture of a
layer and hide the others.
Run: python3 assets/tools/make_layouts.py [--out DIR]   (default: assets/layouts/)
"""
import argparse
import json
import os

import boy
import categories as cats
import figure
import samples
import staging
from samples import BOY_SAMPLE, GIRL_SAMPLE

W, H = 1080, 1920
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "layouts")

YELLOW = [241, 255, 0, 255]
NAME_BOX_BORDER = [176, 140, 235, 255]
NAME_LIMIT = 16
WHITE = [255, 255, 255, 255]

# The categories, from the category table (assets/data/categories.json, through categories.py).
CATEGORIES = {n: cats.name(n) for n in cats.NUMBERS}
# The entry of the category buttons that the music's play holds: a category added after the
# fifteen takes a number from the one after it up, so that every button and bar keeps its
# category's number as its index (the bar of that entry is then an empty one).
EXTRA_BUTTON = cats.PLAY_BUTTON
BAR_SLOTS = range(max(CATEGORIES) + 1)
BUTTON_SLOTS = range(max(max(CATEGORIES), EXTRA_BUTTON) + 1)
if EXTRA_BUTTON in CATEGORIES or any(n not in CATEGORIES for n in BUTTON_SLOTS if n != EXTRA_BUTTON):
    raise SystemExit("the category table must number its categories from 0 without a gap, leaving out %d, the "
                     "play button's" % EXTRA_BUTTON)
# The girl's layers that the editor draws: their picture names and counts, by category number.
LAYER_NAMES = {n: cats.stem(n, "girl")[len("layers/"):] for n in cats.NUMBERS if cats.editor_layer(n)}
LAYER_COUNTS = {n: figure.COUNTS[name] for n, name in LAYER_NAMES.items()}
# Lockable categories: their lock array field on CanvasController, the unlock panel field and how
# many trailing tiles of the girl's bar lie under a lock.
# (A lock without the controller's array and panel has no overlays in the layout.)
LOCKS = {n: (cats.lock(n)["overlays"], cats.lock(n)["panel"], cats.lock(n)["lockedTiles"])
         for n in cats.lock_order("overlayFields")}
LOCK_FIELD_ORDER = [cats.lock(n)["overlays"] for n in cats.lock_order("overlayFields")]
PANEL_FIELD_ORDER = [cats.lock(n)["panel"] for n in cats.lock_order("panelFields")]
# The video operation of each unlock panel.
VIDEOS = {cats.lock(n)["panel"]: cats.lock(n)["video"] for n in cats.lock_order("panelFields")}
# Lockable categories added to the table: how many trailing tiles lie under a lock. Their overlays
# and unlock panel are held by an UnlockPanel on the panel, which CanvasController lists.
ADDED_LOCKS = {n: cats.lock(n)["lockedTiles"] for n in cats.NUMBERS if cats.added_lock(n)}
# Categories whose buttons the girl's editor shows: her layers, skin, background and the two
# lockable categories without a layer.
GIRL_CATEGORIES = {n for n in cats.NUMBERS if cats.shown(n, "girl")}
SKIN_CODES = ["253235229", "255224196", "241194125", "224172105", "198134066", "141085036",
              "255205148", "234192134"]
BACKGROUND_CODES = ["255255255", "255200220", "200230255", "220255200"]

# Advertising. The AdMob units are the network's published test units; the game has no units of
# its own yet, so its entry carries them too. AdMob's sample application identifier initialises
# the SDK.
ADMOB_TEST_UNITS = {"bannerId": "ca-app-pub-3940256099942544/6300978111",
                    "interstitialId": "ca-app-pub-3940256099942544/1033173712",
                    "rewardedVideoId": "ca-app-pub-3940256099942544/5224354917"}
ADMOB_IDS = dict(ADMOB_TEST_UNITS, appId="ca-app-pub-3940256099942544~3347511713")
AUDIENCE_IDS = {"appId": "", "bannerId": "dressup_banner", "interstitialId": "dressup_interstitial",
                "rewardedVideoId": "dressup_rewarded_video"}
VIDEONET_GAME_ID = "dressup-test-game"
# The boy's layers (pictures "layers/boy_<name>_<n>"), the face layers both figures share
# ("layers/<name>_<n>"), and what a game starts them with; counts are those of the pictures.
BOY_LAYERS = {n: (cats.own_boy_layer(n), boy.COUNTS[cats.own_boy_layer(n)])
              for n in cats.NUMBERS if cats.own_boy_layer(n)}
FACE_LAYERS = {n: (cats.shared_face_layer(n), figure.COUNTS[cats.shared_face_layer(n)])
               for n in cats.NUMBERS if cats.shared_face_layer(n)}
BOY_DRAW_ORDER = cats.TABLE["boyDrawOrder"]  # back to front
BOY_START = cats.boy_start()
BOY_CATEGORIES = {n for n in cats.NUMBERS if cats.shown(n, "boy")}
if sorted(cats.TABLE["girlDrawOrder"]) != sorted(set(LAYER_NAMES) | set(FACE_LAYERS)):
    raise SystemExit("the category table's girlDrawOrder must name each of the girl's layers once")
if sorted(BOY_DRAW_ORDER) != sorted(set(BOY_LAYERS) | set(FACE_LAYERS)):
    raise SystemExit("the category table's boyDrawOrder must name each of the boy's layers once")
BOY_ICONS = {n: cats.row(n)["boyIcon"] for n in cats.NUMBERS if "boyIcon" in cats.row(n)}
TALL_DISPLAY_FIGURE_SCALE = 0.9  # a little larger than FIGURE_SCALE, on displays 1792 high
# The editor's option field of each category the girl's editor draws (a category added to the
# table has none: its worn option is read by category number).
OPTION_FIELDS = {n: cats.row(n)["option"] for n in LAYER_NAMES if "option" in cats.row(n)}

FIGURE = (540, 700)       # centre of the figures
TILE_W, TILE_H = 300, 500  # gallery tiles: the framed picture, then a row with the name and delete
FRAME_Y = -50
NAME_ROW_Y = 185
FIGURE_SCALE = 0.82       # 640x1280 pictures drawn at about 525x1050
TILE = 180
BAR_ROWS = (1625, 1825)   # option bar rows
CAT_BUTTON = 140          # category buttons: 7 to a row, two rows from CAT_TOP down
CAT_GAP = 10
CAT_TOP = 1235
# The public page that the connectivity check retrieves, over a secure connection.
PROBE_URL = "https://www.google.com/generate_204"


class Node:
    def __init__(self, name, x, y, w=0, h=0, parent=None, active=True, tag=None, scale=1.0):
        self.name, self.x, self.y, self.w, self.h = name, x, y, w, h
        self.parent, self.active, self.tag, self.scale = parent, active, tag, scale
        self.components, self.children = [], []
        self.rotation = 0
        if parent is not None:
            parent.children.append(self)

    @property
    def path(self):
        return self.name if self.parent is None else self.parent.path + "/" + self.name

    def total_scale(self):
        return self.scale * (self.parent.total_scale() if self.parent else 1.0)

    def find(self, relative):
        """The descendant at a relative path ("Box/Yes"), or None."""
        node = self
        for name in relative.split("/"):
            node = next((c for c in node.children if c.name == name), None)
            if node is None:
                return None
        return node

    def comp(self, kind, **fields):
        c = {"type": kind}
        c.update(fields)
        self.components.append(c)
        return self

    def to_json(self):
        if self.parent is None:
            pos = [self.x, self.y]
        else:
            s = self.parent.total_scale()
            pos = [round((self.x - self.parent.x) / s, 2), round((self.y - self.parent.y) / s, 2)]
        j = {"name": self.name, "position": pos, "size": [self.w, self.h]}
        if not self.active:
            j["active"] = False
        if self.tag:
            j["tag"] = self.tag
        if self.scale != 1.0:
            j["scale"] = self.scale
        if self.rotation:
            j["rotation"] = self.rotation
        if self.components:
            j["components"] = self.components
        if self.children:
            j["children"] = [c.to_json() for c in self.children]
        return j


def component(node, kind):
    return next(c for c in node.components if c["type"] == kind)


# -- fitting the screens to every screen shape ---------------------------------------------------------
# Each root is fitted to the screen by a CanvasScaler (the design frame matches the screen's width or
# height, whichever fits, and is centred); objects then keep to their parent's edges by an Anchor.
# Full-screen objects stretch with the screen (pictures cover it instead, undistorted); the table
# below anchors the rest that sit at an edge; everything else stays centred.

EDGE_ANCHORS = {
    "ManuPanel/Home": ("left", "top"), "ManuPanel/Done": ("right", "top"),
    "ManuPanel/Plus": ("right", "top"), "ManuPanel/PlusHint": ("right", "top"),
    "ManuPanel/DrawObjects": ("right", "top"), "ManuPanel/Strip": ("stretch", "bottom"),
    "ManuPanel/CategoryRow": ("centre", "bottom"),
    "FinishView/ShareButton": ("left", "bottom"), "FinishView/SaveButton": ("centre", "bottom"),
    "FinishView/EditButton": ("right", "bottom"), "FinishView/Home": ("left", "top"),
    "Gallery/Back": ("left", "top"), "Gallery/AddPicture": ("right", "top"), "Gallery/Title": ("centre", "top"), "Gallery/Scroll": ("centre", "stretch"),
    "Gallery/Bar": ("right", "stretch"), "Gallery/Bar/Track": ("centre", "stretch"),
    "Gallery/Loading": ("centre", "bottom"),
    "Gallery/FileIs": ("centre", "bottom"), "CameraMark": ("right", "top"), "Tutorial/Hand": ("centre", "bottom"),
}
BOTTOM_BARS = ("ManuPanel/GirlBar", "ManuPanel/BoyBar")
# On tall phones the bottom 4% of the screen is where the home gesture sits: what is anchored to
# the bottom rises clear of it (the strip behind the bars grows up with them instead).
CLEAR_BOTTOM = 0.04
CLEARS_BOTTOM = {"ManuPanel/CategoryRow", "FinishView/ShareButton", "FinishView/SaveButton",
                 "FinishView/EditButton", "Gallery/Scroll", "Gallery/Bar", "Gallery/Loading", "Gallery/FileIs",
                 "Tutorial/Hand"}
GROWS_TO_BOTTOM = {"ManuPanel/Strip"}


def full_screen(node):
    return node.w == W and node.h == H and node.x == W / 2 and node.y == H / 2


def anchor(node, horizontal="centre", vertical="centre", cover=False):
    fields = {"horizontal": horizontal, "vertical": vertical}
    if cover:
        fields["cover"] = True
    node.comp("Anchor", **fields)


def has_picture(node):
    return any(c["type"] in ("Image", "SpriteRenderer") and c.get("sprite") for c in node.components)


def move_picture_to_backdrop(node):
    """A full-screen panel keeps a plain image that takes the taps; its picture moves to a first
    child that covers the screen without scaling the panel's controls."""
    picture = component(node, "Image")
    sprite = picture.pop("sprite")
    picture["color"] = [255, 255, 255, 0]
    backdrop = Node("Backdrop", node.x, node.y, node.w, node.h, node)
    node.children.remove(backdrop)
    node.children.insert(0, backdrop)
    image(backdrop, sprite, raycast=False)


# The widest shape the screens are laid out for (a 4:3 tablet held upright). A wider screen, a
# landscape window, shows the game in a centred column of this shape, its sides filled.
WIDEST_SHAPE = 0.75


def fit_to_screen(roots):
    for root in roots:
        if root.w == W and root.h == H:
            root.comp("CanvasScaler", referenceResolution=[W, H], widestShape=WIDEST_SHAPE)
            anchor_tree(root, "")


def surround(dimmers=()):
    """Drawn over everything: the sides of a screen wider than the game's column, filled with the
    menu's sunburst, a shade darker. They take the shade of the dimmers shown under them."""
    root = Node("Surround", 0, 0)
    root.comp("Canvas", renderMode="overlay", sortingOrder=100)
    sides = []
    for name in ("Left", "Right"):
        side = Node(name, 0, 0, 0, 0, root, active=False)
        side.comp("Image", sprite="ui/logo_bg.png", color=[226, 196, 214, 255], cropToFill=True)
        sides.append(side)
    fields = {"dimmers": [d.path for d in dimmers]} if dimmers else {}
    root.comp("Pillarbox", left=sides[0].path, right=sides[1].path, widestShape=WIDEST_SHAPE, **fields)
    return root


def anchor_tree(node, path):
    for child in list(node.children):
        rel = child.name if not path else path + "/" + child.name
        if rel in EDGE_ANCHORS:
            anchor(child, *EDGE_ANCHORS[rel])
            if rel in CLEARS_BOTTOM or rel in GROWS_TO_BOTTOM:
                component(child, "Anchor")["clearBottom"] = CLEAR_BOTTOM
            if rel in GROWS_TO_BOTTOM:
                component(child, "Anchor")["growsToBottom"] = True
        elif rel.rstrip("0123456789") in BOTTOM_BARS:
            anchor(child, "centre", "bottom")
            component(child, "Anchor")["clearBottom"] = CLEAR_BOTTOM
        elif full_screen(child):
            if has_picture(child) and child.children:
                move_picture_to_backdrop(child)
            if has_picture(child):
                anchor(child, cover=True)
            else:
                anchor(child, "stretch", "stretch")
        anchor_tree(child, rel)


def bind(target, component, method, arg=None):
    b = {"target": target if isinstance(target, str) else target.path, "component": component,
         "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def show(node, on=True):
    return bind(node, "GameObject", "SetActive", on)


def switched(layer):
    """A layer object whose children are its pictures: one LayerSwitch binding picks the shown one."""
    return layer.comp("LayerSwitch")


def image(node, picture=None, color=None, raycast=True):
    fields = {}
    if picture:
        fields["sprite"] = picture
    if color:
        fields["color"] = color
    if not raycast:
        fields["raycastTarget"] = False
    return node.comp("Image", **fields)


def button(name, x, y, parent, icon, onclick, size=150, active=True, picture="ui/button.png"):
    b = Node(name, x, y, size, size, parent, active)
    image(b, picture)
    b.comp("Button", onClick=onclick)
    if icon:
        image(Node("Icon", x, y, size * 0.72, size * 0.72, b), icon, raycast=False)
    return b


def label(name, x, y, w, h, parent, text, size=56, color=None, active=True):
    n = Node(name, x, y, w, h, parent, active)
    fields = {"text": text, "fontSize": size}
    if color:
        fields["color"] = color
    return n.comp("Text", **fields)


# The full-screen shades that dim the game behind a dialog, in the order they are made: the sides
# of a landscape screen dim with them (Pillarbox).
DIMMERS = []


def shade(node, alpha):
    """Dims what lies behind the full-screen node by `alpha` of 255."""
    image(node, None, [0, 0, 0, alpha])
    DIMMERS.append(node)


def panel(name, parent, active=False, w=900, h=700, y=900):
    """A dimmed full-screen backdrop that swallows taps, with a rounded panel on it."""
    back = Node(name, W / 2, H / 2, W, H, parent, active)
    shade(back, 140)
    box = Node("Box", W / 2, y, w, h, back)
    image(box, "ui/panel.png")
    return back, box


def child(node, name):
    return next(c for c in node.children if c.name == name)


def on_click(node, calls):
    """Sets the calls of the node's button."""
    next(c for c in node.components if c["type"] == "Button")["onClick"] = calls


def tile_positions(count):
    for i in range(count):
        row, col = divmod(i, 5)
        yield 140 + col * 200, BAR_ROWS[min(row, 1)]


class MainScreen:
    def __init__(self):
        self.roots = []
        self.gm_path = "GameManager"
        self.cc_path = "Canvas"
        self.lock_objects = {f: [] for f in LOCK_FIELD_ORDER}
        self.added_lock_objects = {n: [] for n in ADDED_LOCKS}
        self.unlock_panels = {}
        self.build()

    # -- roots --------------------------------------------------------------------------------
    def build(self):
        self.background_canvas()
        self.figures()
        self.canvas = Node("Canvas", W / 2, H / 2, W, H, tag="CanvasController")
        self.roots.append(self.canvas)
        self.canvas.comp("Canvas", renderMode="overlay")
        self.ring = None
        self.editor()
        self.finish_view()
        self.gallery()
        self.main_menu()
        self.main_menu_motion()
        self.dialogs()
        self.tutorial()
        self.canvas_controller()
        self.game_manager()
        self.services()
        self.saved_characters()
        self.new_game_resets()
        self.samples_start_their_kind()
        self.overlay_queue()
        self.choice_marks()
        self.music_switches()
        self.widen_gallery_scrollbar()
        component(self.canvas, "CanvasController")["tallDisplayFigureScale"] = TALL_DISPLAY_FIGURE_SCALE
        fit_to_screen(self.roots)
        self.roots.append(surround(DIMMERS))

    def background_canvas(self):
        # Drawn through the camera, so it stays behind the figures whatever the main canvas does.
        bgc = Node("Backgrounds", W / 2, H / 2, W, H)
        bgc.comp("Canvas", renderMode="camera", sortingOrder=-1)
        switched(bgc)
        self.roots.append(bgc)
        self.bgs = []
        for i in range(6):
            bg = Node("BG%d" % i, W / 2, H / 2, W, H, bgc, active=(i == 0))
            image(bg, "backgrounds/bg_%d.png" % i, raycast=False)
            self.bgs.append(bg)

    def figures(self):
        world = Node("World", W / 2, H / 2, W, H)
        self.roots.append(world)
        fx, fy = FIGURE
        self.char_items, self.chr = [], []
        for k in range(5):
            item = Node("CharItem%d" % (k + 1), fx, fy + 520, 430, 90, world, active=False)
            item.comp("SpriteRenderer", sprite="ui/swatch.png", color=[60, 40, 90, 70])
            self.char_items.append(item)
        girl = Node("Girl", fx, fy, 640, 1280, world, active=False, scale=FIGURE_SCALE)
        self.layers = {}
        body = Node("Body", fx, fy, 640, 1280, girl)
        body.comp("SpriteRenderer", sprite="figure/girl.png", color=[253, 235, 229, 255])
        self.layers["body"] = body
        # The layers a reset puts their first picture on (hair, eyes, mouth) show it from the start.
        defaults = {n: 0 for n in LAYER_NAMES if cats.editor_layer(n)["reset"] == "firstPicture"}
        # The table's drawing order: later layers lie over earlier (the face layers come in next).
        for cat in [c for c in cats.TABLE["girlDrawOrder"] if c in LAYER_NAMES]:
            name = LAYER_NAMES[cat]
            shown = cat in defaults
            layer = Node(name.capitalize(), fx, fy, 640, 1280, girl, active=shown)
            layer.comp("SpriteRenderer", sprite="layers/%s_%d.png" % (name, defaults.get(cat, 0)))
            if cats.added_layer(cat):
                layer.comp("CategoryLayer", category=cat, pictures=self.layer_pictures(cat))
            self.layers[cat] = layer
        self.girl_face_layers(girl)
        self.chr.append(girl)
        self.chr.append(self.boy_figure(world))
        tints = [[200, 230, 255, 255], [255, 220, 240, 255], [220, 255, 220, 255]]
        for k, tint in enumerate(tints):
            f = Node("Friend%d" % (k + 3), fx, fy, 640, 1280, world, active=False, scale=FIGURE_SCALE)
            f.comp("SpriteRenderer", sprite="figure/boy.png" if k % 2 == 0 else "figure/girl.png",
                   color=tint)
            self.chr.append(f)

    # -- editor ---------------------------------------------------------------------------------
    def editor(self):
        c = self.canvas
        self.menu = Node("ManuPanel", W / 2, H / 2, W, H, c)
        strip = Node("Strip", W / 2, (CAT_TOP - 10 + H) / 2, W, H - CAT_TOP + 10, self.menu)
        image(strip, None, [255, 255, 255, 170])
        gm, cc = self.gm_path, self.cc_path
        self.home = button("Home", 100, 100, self.menu, "ui/icon_home.png", [bind(gm, "GameManager", "HomePanelShow")])
        self.done = button("Done", W - 100, 100, self.menu, "ui/icon_done.png", [])
        self.plus = button("Plus", W - 100, 270, self.menu, "ui/icon_plus.png",
                           [bind(cc, "CanvasController", "plusButtonBress")], size=140)
        self.plus2 = Node("PlusHint", W - 100, 380, 70, 70, self.menu)
        image(self.plus2, "ui/icon_music.png", raycast=False)
        self.draw_objects = Node("DrawObjects", W - 100, 560, 150, 330, self.menu, active=False)
        button("MusicOff", W - 100, 480, self.draw_objects, "ui/icon_music_off.png",
               [bind("SoundController", "SoundController", "MusicSwitchOff")], size=140)
        button("MusicOn", W - 100, 640, self.draw_objects, "ui/icon_music.png",
               [bind("SoundController", "SoundController", "MusicSwitchOn")], size=140)
        self.category_buttons()
        self.ring_holder = Node("RingHome", -400, -400, 10, 10, self.menu)
        self.ring = Node("Ring", -400, -400, 320, 320, self.ring_holder)
        image(self.ring, "ui/ring.png", raycast=False)
        # A second ring for the swatches: the background bar marks its picture and its colour.
        self.swatch_ring = Node("SwatchRing", -400, -400, 320, 320, self.ring_holder, active=False)
        image(self.swatch_ring, "ui/ring.png", raycast=False)
        self.girl_bars = [self.girl_bar(i) for i in BAR_SLOTS]
        self.boy_bars = [self.boy_bar(i) for i in BAR_SLOTS]

    def choice_marks(self):
        """Every bar keeps a ring on the tile of what is worn now (ChoiceMark)."""
        for kind, bars in (("Girl", self.girl_bars), ("Boy", self.boy_bars)):
            for cat, bar in enumerate(bars):
                for prefix, how in self.worn_sources(kind, cat):
                    mark = Node("Worn%s" % prefix, bar.x, bar.y, 0, 0, bar)
                    ring = self.swatch_ring if prefix == "Swatch" else self.ring
                    mark.comp("ChoiceMark", mark=ring.path, bar=bar.path, tilePrefix=prefix,
                              markScale=0.5 if prefix == "Swatch" else 0.6, **how)

    def worn_sources(self, kind, cat):
        """(tile prefix, where the worn choice is read) for each mark of a bar."""
        backgrounds = {"layer": self.bgs[0].parent.path}
        colours = {"field": "BackGroundColor", "choices": BACKGROUND_CODES}
        if cat == 6:
            return [("Tile", backgrounds), ("Swatch", colours)]
        if kind == "Girl":
            if cat == 0:
                return [("Swatch", {"field": "BaseColor", "choices": SKIN_CODES})]
            if cat in FACE_LAYERS:
                return [("Tile", {"layer": self.girl_faces[cat][0].parent.path})]
            if cat in OPTION_FIELDS:
                return [("Tile", {"field": OPTION_FIELDS[cat]})]
            if cat in LAYER_NAMES:
                return [("Tile", {"category": cat})]
            return []
        if cat == 0:
            return [("Swatch", {"layer": self.boy_layers[0][0].parent.path})]
        if cat in self.boy_layers:
            return [("Tile", {"layer": self.boy_layers[cat][0].parent.path})]
        return []

    def category_buttons(self):
        """A button per category and the sixteenth (play) that a flow packs into centred rows, so the
        hidden ones leave no hole. Buttons with a boy's icon carry it beside the girl's; a new game
        shows the kind's own."""
        self.ui_buttons = []
        for i in BUTTON_SLOTS:
            icon = "ui/cat_%s.png" % CATEGORIES[i] if i in CATEGORIES else "ui/icon_music.png"
            if i in CATEGORIES:
                calls = [bind(self.cc_path, "CanvasController", "SelectedButton", i)]
            else:
                calls = [bind(self.cc_path, "CanvasController", "playGame")]
            b = button("Cat%d" % i, W / 2, CAT_TOP + CAT_BUTTON / 2, self.menu, icon, calls, size=CAT_BUTTON)
            b.components[0]["color"] = [255, 255, 255, 150]
            if i in BOY_ICONS:
                boy_icon = Node("BoyIcon", b.x, b.y, CAT_BUTTON * 0.72, CAT_BUTTON * 0.72, b, active=False)
                image(boy_icon, "ui/cat_boy_%s.png" % BOY_ICONS[i], raycast=False)
            self.ui_buttons.append(b)
        rows = Node("CategoryRow", W / 2, CAT_TOP + CAT_BUTTON + CAT_GAP / 2, 7 * CAT_BUTTON + 6 * CAT_GAP,
                    2 * CAT_BUTTON + CAT_GAP, self.menu)
        rows.comp("FlowLayout", items=[b.path for b in self.ui_buttons], cellSize=[CAT_BUTTON, CAT_BUTTON],
                  spacing=[CAT_GAP, CAT_GAP], columns=7)
        self.category_row = rows

    def option_tile(self, bar, n, x, y, picture, picker="tap"):
        t = Node("Tile%d" % n, x, y, TILE, TILE, bar)
        image(t, "ui/tile.png")
        image(Node("Icon", x, y, 160, 160, t), picture, raycast=False)
        if picker in ("tap", "drag"):
            t.comp("ActiveSelectionImage", circle=self.ring.path, myNumber=n)
        if picker == "drag":
            t.comp("MoveSelection", myNumber=n)
        if picker == "button":
            t.comp("Button", onClick=[bind(bar, "SelectionImage", "OnClickButton", n)])
        return t

    def swatch(self, bar, n, x, y, code, method):
        s = Node("Swatch%d" % n, x, y, 150, 150, bar)
        r, g, b = int(code[0:3]), int(code[3:6]), int(code[6:9])
        image(s, "ui/swatch.png", [r, g, b, 255])
        s.comp("Button", onClick=[bind(self.gm_path, "GameManager", method, code)])
        return s

    def girl_bar(self, cat):
        bar = Node("GirlBar%d" % cat, W / 2, 1725, W, 420, self.menu, active=False)
        if cat not in CATEGORIES:  # the extra button's entry: no category, an empty bar
            return bar
        name = CATEGORIES[cat]
        if cat == 0:  # body: the skin palette
            for n, (x, y) in enumerate(tile_positions(len(SKIN_CODES))):
                self.swatch(bar, n, x, y, SKIN_CODES[n], "BAseColorChange")
            return bar
        if cat == 6:  # background: pictures by button, then the background colour palette
            bar.comp("SelectionImage")
            positions = list(tile_positions(10))
            for n in range(6):
                x, y = positions[n]
                self.option_tile(bar, n, x, y, "tiles/bg_%d.png" % n, picker="button")
            for k, code in enumerate(BACKGROUND_CODES):
                x, y = positions[6 + k]
                self.swatch(bar, k, x, y, code, "ColorChangeHairs")
            return bar
        if cat in FACE_LAYERS:
            return self.face_bar(bar, cat, self.girl_faces[cat], locks=True, editor_shows=cats.switched_layer(cat))
        count = LAYER_COUNTS.get(cat, 4)
        picker = cats.row(cat).get("picker", "tap")  # the scarf's tiles are dragged onto her
        for n, (x, y) in enumerate(tile_positions(count)):
            picture = ("tiles/%s_%d.png" % (LAYER_NAMES[cat], n)) if cat in LAYER_NAMES else "ui/cat_%s.png" % name
            t = self.option_tile(bar, n, x, y, picture, picker)
            if cat in LOCKS:
                field, panel_field, locked = LOCKS[cat]
                if n >= count - locked:
                    self.lock(t, field, panel_field)
            if cat in ADDED_LOCKS and n >= count - ADDED_LOCKS[cat]:
                self.added_lock(t, cat)
        return bar

    # -- the boy and the face layers -------------------------------------------------------------
    def layer_group(self, name, parent, stem, count, start, tints=None):
        """A group of one layer's pictures, each on its own object; the shown one is the choice."""
        fx, fy = FIGURE
        group = switched(Node(name, fx, fy, 640, 1280, parent))
        items = []
        for n in range(count):
            item = Node("%s%d" % (name, n), fx, fy, 640, 1280, group, active=(n == start))
            fields = {"sprite": "%s_%d.png" % (stem, n)} if tints is None else {"sprite": stem, "color": tints[n]}
            item.comp("SpriteRenderer", **fields)
            items.append(item)
        return items

    def girl_face_layers(self, girl):
        """The girl's eyebrows and nose, which the editor has no layer for: her tiles show them.
        They take their places in the table's drawing order (the nose right over the body, the
        brows over the fringe)."""
        self.girl_faces = {}
        order = cats.TABLE["girlDrawOrder"]
        for cat in [c for c in order if c in FACE_LAYERS]:
            name, count = FACE_LAYERS[cat]
            self.girl_faces[cat] = self.layer_group(name.capitalize(), girl, "layers/" + name, count, 0)
            if cats.switched_layer(cat):
                self.girl_faces[cat][0].parent.comp("CategoryLayer", category=cat)
        place = {self.layers["body"]: -1}
        place.update({self.layers[cat]: order.index(cat) for cat in LAYER_NAMES})
        place.update({items[0].parent: order.index(cat) for cat, items in self.girl_faces.items()})
        girl.children.sort(key=lambda layer: place[layer])

    def boy_figure(self, world):
        """The boy, dressed by the layout: a group per layer whose shown object is his choice."""
        fx, fy = FIGURE
        boy = Node("Boy", fx, fy, 640, 1280, world, active=False, scale=FIGURE_SCALE)
        tints = [[int(c[0:3]), int(c[3:6]), int(c[6:9]), 255] for c in SKIN_CODES]
        self.boy_layers = {0: self.layer_group("Body", boy, "figure/boy_body.png", len(SKIN_CODES), 0, tints)}
        for cat in BOY_DRAW_ORDER:
            name, count = BOY_LAYERS[cat] if cat in BOY_LAYERS else FACE_LAYERS[cat]
            stem = "layers/boy_%s" % name if cat in BOY_LAYERS else "layers/%s" % name
            self.boy_layers[cat] = self.layer_group(name.capitalize(), boy, stem, count, BOY_START.get(cat, -1))
        return boy

    @staticmethod
    def choose(items, n):
        """The binding that shows item n of a layer group and hides the others (-1 hides all)."""
        return [bind(items[0].parent, "LayerSwitch", "Show", n)]

    def face_bar(self, bar, cat, items, locks=False, editor_shows=False):
        """The tiles of a face layer; where the girl's editor shows the choice on the group itself
        (a switched layer), the tile's pick is all it needs."""
        name = FACE_LAYERS[cat][0]
        for n, (x, y) in enumerate(tile_positions(len(items))):
            t = self.option_tile(bar, n, x, y, "tiles/%s_%d.png" % (name, n))
            if not editor_shows:
                t.comp("Button", onClick=self.choose(items, n))
            if locks and cat in LOCKS:
                field, panel_field, locked = LOCKS[cat]
                if n >= len(items) - locked:
                    self.lock(t, field, panel_field)
            if locks and cat in ADDED_LOCKS and n >= len(items) - ADDED_LOCKS[cat]:
                self.added_lock(t, cat)
        return bar

    def boy_bar(self, cat):
        bar = Node("BoyBar%d" % cat, W / 2, 1725, W, 420, self.menu, active=False)
        if cat == 0:  # skin: his body in that colour, and the code recorded as the girl's is
            for n, (x, y) in enumerate(tile_positions(len(SKIN_CODES))):
                s = self.swatch(bar, n, x, y, SKIN_CODES[n], "BAseColorChange")
                component(s, "Button")["onClick"] += self.choose(self.boy_layers[0], n)
        elif cat == 6:  # backgrounds by button, as the girl's, and the background colours
            bar.comp("SelectionImage")
            positions = list(tile_positions(10))
            for n in range(len(self.bgs)):
                t = self.option_tile(bar, n, *positions[n], "tiles/bg_%d.png" % n, picker="button")
                component(t, "Button")["onClick"] += self.choose(self.bgs, n)
            for k, code in enumerate(BACKGROUND_CODES):
                self.swatch(bar, k, *positions[len(self.bgs) + k], code, "ColorChangeHairs")
        elif cat in FACE_LAYERS:
            self.face_bar(bar, cat, self.boy_layers[cat])
        elif cat in BOY_LAYERS:
            name, count = BOY_LAYERS[cat]
            for n, (x, y) in enumerate(tile_positions(count)):
                t = self.option_tile(bar, n, x, y, "tiles/boy_%s_%d.png" % (name, n))
                t.comp("Button", onClick=self.choose(self.boy_layers[cat], n))
        return bar

    def new_game_resets(self):
        """A new game starts each kind as on the first game: the kind's own category buttons and
        icons, its layout-drawn layers at their start pictures, and no selection ring yet."""
        girl = self.main_panel.find("NewGirl")
        boy = self.main_panel.find("NewBoy")
        icons = [(b.find("Icon"), b.find("BoyIcon")) for b in self.ui_buttons if b.find("BoyIcon")]
        girl_calls = [show(self.ring, False)]
        for cat, items in self.girl_faces.items():
            girl_calls += self.choose(items, 0)
        for girl_icon, boy_icon in icons:
            girl_calls += [show(girl_icon), show(boy_icon, False)]
        boy_calls = [show(self.ring, False)]
        boy_calls += [show(self.ui_buttons[i], i in BOY_CATEGORIES) for i in CATEGORIES]
        for cat, items in self.boy_layers.items():
            boy_calls += self.choose(items, BOY_START.get(cat, 0 if cat == 0 else -1))
        for girl_icon, boy_icon in icons:
            boy_calls += [show(girl_icon, False), show(boy_icon)]
        component(girl, "Button")["onClick"] += girl_calls
        component(boy, "Button")["onClick"] += boy_calls

    def widen_gallery_scrollbar(self):
        """The gallery's scroll bar takes a finger: a 126 wide bar that drags, with a slim track
        drawn in it; the list narrows to leave it room."""
        g = self.gallery_node
        view, bar = g.find("Scroll"), g.find("Bar")
        content = view.find("Container")
        view.x = content.x = 480
        view.w = content.w = 940
        component(content, "GridLayout")["spacing"] = [10, 20]
        bar.x, bar.w = W - 63, 126
        track_colour = component(bar, "Image")["color"]
        bar.components = [c for c in bar.components if c["type"] != "Image"]
        bar.comp("ScrollbarDrag")
        track = Node("Track", bar.x, bar.y, 40, bar.h, bar)
        bar.children.remove(track)
        bar.children.insert(0, track)
        image(track, None, track_colour, raycast=False)
        handle = bar.find("Handle")
        handle.x = bar.x

    def music_switches(self):
        d = self.draw_objects
        d.comp("MusicSwitches", musicOn=d.find("MusicOn").path, musicOff=d.find("MusicOff").path)

    def overlay_queue(self):
        """One overlay at a time; the first-listed goes first when two come together."""
        c = self.canvas
        names = ["NetPanel", "Tutorial", "HomeQuestion", "NamePanel", "NoSavePanel", "DeletePanelGirl",
                 "DeletePanelBoy", "Gallery/DeletePanel", "CantOpen", "DropHint"]
        paths = [c.find(n).path for n in names] + [p.path for p in self.unlock_panels.values()]
        paths.append(self.premium.path)
        queue = Node("Overlays", 0, 0)
        queue.comp("OverlayQueue", overlays=paths)
        self.roots.append(queue)

    def lock(self, tile, field, panel_field):
        lock = Node("Lock", tile.x, tile.y, TILE, TILE, tile)
        image(lock, "ui/lock.png")
        # The lock takes the tap instead of its tile and opens the category's unlock panel with
        # its own index in the category's lock array.
        index = len(self.lock_objects[field])
        lock.comp("Button", onClick=[bind(self.cc_path, "CanvasController", "Show" + panel_field, index)])
        self.lock_objects[field].append(lock)

    def added_lock(self, tile, cat):
        """The lock of a category added to the table: its tap opens the category's UnlockPanel
        (wired when the panel is made) with the lock's index among the category's locks."""
        lock = Node("Lock", tile.x, tile.y, TILE, TILE, tile)
        image(lock, "ui/lock.png")
        lock.comp("Button", onClick=[])
        self.added_lock_objects[cat].append(lock)

    def finish_view(self):
        view = Node("FinishView", W / 2, H / 2, W, H, self.canvas)
        self.finish = view
        self.share = button("ShareButton", 150, 1780, view, "ui/icon_share.png", [], size=170, active=False)
        self.save = button("SaveButton", W / 2, 1780, view, "ui/icon_save.png", [], size=190, active=False)
        gm = self.gm_path
        self.edit = button("EditButton", W - 150, 1780, view, "ui/icon_edit.png",
                           [bind(gm, "GameManager", "edit"), bind(gm, "GameManager", "SetBack")],
                           size=170, active=False)
        # The way home, in the corner where the editor has its own: it asks as that one asks.
        self.finish_home = button("Home", 100, 100, view, "ui/icon_home.png",
                                  [bind(gm, "GameManager", "HomePanelShow")], active=False)
        self.done.components[1]["onClick"] = [bind(gm, "GameManager", "NextChar"), show(self.save)]

    # -- gallery and menu ---------------------------------------------------------------------
    def gallery(self):
        g = Node("Gallery", W / 2, H / 2, W, H, self.canvas)
        image(g, None, [255, 236, 246, 255])
        self.gallery_node = g
        button("Back", 100, 100, g, "ui/icon_close.png", [bind(self.gm_path, "GameManager", "HideGallery")])
        self.add_picture = button("AddPicture", W - 100, 100, g, "ui/icon_add_picture.png", [])
        title = Node("Title", W / 2, 100, 140, 140, g)
        image(title, "ui/icon_gallery.png", raycast=False)
        view = Node("Scroll", 520, 1040, 960, 1640, g)
        image(view, None, [255, 255, 255, 90])
        view.comp("RectMask")
        content_h = 2 * (TILE_H + 20) + 40
        content = Node("Container", 520, 220 + content_h / 2, 960, content_h, view)
        content.comp("GridLayout", cellSize=[TILE_W, TILE_H], spacing=[20, 20], columns=3, padding=10)
        self.container = content
        bar = Node("Bar", 1040, 1040, 40, 1640, g)
        image(bar, None, [200, 170, 220, 255])
        handle = Node("Handle", 1040, 300, 40, 240, bar)
        image(handle, None, [150, 90, 190, 255], raycast=False)
        bar.comp("Scrollbar", value=0.0, handleSize=0.15, handle=handle.path)
        view.comp("ScrollRect", content=content.path, verticalScrollbar=bar.path, vertical=True)
        self.scrollbar = bar
        self.samples(content)
        self.tile_template = self.gallery_tile(g)
        self.show_load = Node("Loading", W / 2, 1840, 100, 100, g, active=False)
        image(self.show_load, "ui/icon_gallery.png", [255, 255, 255, 200], raycast=False)
        # The loader writes the path of each picture it loads here; a child has no use for a
        # file path (and a parent's home folder is no one else's business), so it stays hidden.
        self.file_label = label("FileIs", W / 2, 1890, 1000, 40, g, "", size=20, color=[120, 120, 120, 255],
                                active=False)
        self.delete_panel, box = panel("DeletePanel", g)
        self.delete_picture = self.delete_question(box)
        button("Yes", W / 2 - 180, 1050, box, "ui/icon_yes.png", [show(self.delete_panel, False)], size=170)
        button("No", W / 2 + 180, 1050, box, "ui/icon_no.png", [show(self.delete_panel, False)], size=170)

    @staticmethod
    def delete_question(box, picture=None):
        """The delete question's picture, framed as its tile frames it, beside the bin: the child
        sees which picture will go. A saved picture's tile puts its own picture there."""
        frame = Node("Frame", W / 2 - 140, 790, 210, 280, box)
        image(frame, "ui/gallery_tile.png", raycast=False)
        shown = Node("Picture", W / 2 - 140, 790, 174, 245, frame)
        image(shown, picture, WHITE, raycast=False)
        component(shown, "Image")["cropToFill"] = True
        image(Node("Icon", W / 2 + 150, 790, 180, 180, box), "ui/icon_delete.png", raycast=False)
        return shown

    def picture_tile(self, name, parent, active=True):
        """Root with a button; picture image at child 0/0/0 and the name label at child 1. The
        picture fills the frame's window (cropped, never barred); under the frame, the name and,
        at its right, the delete control, clear of the face."""
        t = Node(name, 0, 0, TILE_W, TILE_H, parent, active)
        image(t, None, [255, 255, 255, 1])
        t.comp("Button", onClick=[])
        frame = Node("Frame", 0, FRAME_Y, 300, 400, t)
        image(frame, "ui/gallery_tile.png", raycast=False)
        window = Node("Window", 0, FRAME_Y, 248, 350, frame)
        picture = Node("Picture", 0, FRAME_Y, 248, 350, window)
        image(picture, None, WHITE, raycast=False)
        component(picture, "Image")["cropToFill"] = True
        # Two lines of a name fit between the frame and the tile's foot; a longer name of wide
        # letters would run over the frame, so it is drawn smaller instead.
        name_label = label("Name", -62, NAME_ROW_Y + 10, 170, 80, t, "", size=30)
        component(name_label, "Text")["shrinkToFit"] = True
        return t, picture

    def tile_delete(self, tile, onclick):
        return button("Delete", 87, NAME_ROW_Y, tile, "ui/icon_delete.png", onclick, size=126)

    def samples(self, content):
        self.sample_tiles = []
        for kind in ("Girl", "Boy"):
            tile, picture = self.picture_tile("Sample" + kind, content)
            # One picture of the sample on its background, made at the window's size from the
            # layers she or he opens in: those of the figure here, as the check below keeps.
            drawn = [(sprite, tuple(colour[:3]) if colour else None) for _, sprite, colour in self.sample_pictures(kind)]
            if drawn != samples.layers(kind):
                raise SystemExit("the %s sample's tile picture (samples.py) no longer shows the layers %s opens "
                                 "in: %s; fix samples.layers and run make_pictures.py" % (kind, kind, drawn))
            if [picture.w, picture.h] != list(samples.WINDOW):
                raise SystemExit("the sample tile pictures are made for a %dx%d window" % samples.WINDOW)
            picture.components[0]["sprite"] = samples.picture(kind)
            tile.children[1].components[0]["text"] = kind
            delete_panel, box = panel("DeletePanel" + kind, self.canvas)
            self.delete_question(box, samples.picture(kind))
            button("Yes", W / 2 - 180, 1050, box, "ui/icon_yes.png", [show(delete_panel, False)], size=170)
            button("No", W / 2 + 180, 1050, box, "ui/icon_no.png", [show(delete_panel, False)], size=170)
            self.tile_delete(tile, [show(delete_panel)])
            # Positions inside the container are set by its grid; keep the children relative.
            self.sample_tiles.append((tile, delete_panel))

    def gallery_tile(self, parent):
        t, picture = self.picture_tile("TileTemplate", parent, active=False)
        self.tile_delete(t, [show("Canvas/Gallery/DeletePanel")])
        return t

    def sample_pictures(self, kind):
        """(name, picture, tint) of each layer the sample opens with, in drawing order."""
        figure = self.chr[0] if kind == "Girl" else self.chr[1]
        out = []
        for layer in figure.children:
            if layer.children:  # a group: its shown picture is the choice
                cat = self.group_category(kind, layer)
                n = (BOY_SAMPLE.get(cat) if kind == "Boy" else samples.face_sample(cat))
                if n is None:
                    continue
                item = layer.children[n]
                sr = component(item, "SpriteRenderer")
                out.append((layer.name, sr["sprite"], sr.get("color")))
                continue
            sr = component(layer, "SpriteRenderer")
            cat = next((c for c, node in self.layers.items() if node is layer), None)
            if cat == "body":
                out.append(("Body", sr["sprite"], [int(SKIN_CODES[0][i:i + 3]) for i in (0, 3, 6)] + [255]))
            elif cat in GIRL_SAMPLE:
                out.append((layer.name, "layers/%s_%d.png" % (LAYER_NAMES[cat], GIRL_SAMPLE[cat]), None))
        return out

    def group_category(self, kind, group):
        groups = self.girl_faces if kind == "Girl" else self.boy_layers
        return next(cat for cat, items in groups.items() if items[0].parent is group)

    def sample_look(self):
        """The boy sample's look: his layers in his figure's order; the background stays."""
        boy = self.chr[1]
        return ",".join(str(BOY_SAMPLE.get(self.group_category("Boy", g), "-")) for g in boy.children)

    def main_menu(self):
        m = Node("MainPanel", W / 2, H / 2, W, H, self.canvas)
        image(m, "ui/logo_bg.png")
        self.main_panel = m
        title = Node("Title", W / 2, 330, 900, 300, m)
        image(title, "ui/title.png", raycast=False)
        gm, cc = self.gm_path, self.cc_path
        # The girl's editor has the categories that change her layers; a boy's game before may
        # have hidden some of them.
        girl_buttons = [show(self.ui_buttons[i], i in GIRL_CATEGORIES) for i in CATEGORIES]
        girl = button("NewGirl", 300, 900, m, None, [
            bind(gm, "GameManager", "StartNewGame", 1)] + girl_buttons + [
            bind(gm, "GameManager", "checkerTotorial")], size=380, picture="ui/girl_button.png")
        boy = button("NewBoy", 780, 900, m, None, [
            bind(gm, "GameManager", "StartNewGame", 2), bind(cc, "CanvasController", "CharacterButtonActive", 3)],
            size=380, picture="ui/boy_button.png")
        del girl, boy
        button("OpenGallery", W / 2, 1400, m, "ui/icon_gallery.png", [bind(gm, "GameManager", "ShowGallery")], size=220)

    def main_menu_motion(self):
        """The menu's moving decorations, its hand hint, the sparkle switch and the counter."""
        m = self.main_panel
        clouds = [cloud(m, "Cloud1", 170, -220, W + 220, 14, 0),
                  cloud(m, "Cloud2", 600, W + 220, -220, 18, 5, scale=0.7)]
        for c in reversed(clouds):  # behind everything else on the menu
            m.children.remove(c)
            m.children.insert(0, c)
        title = next(n for n in m.children if n.name == "Title")
        title.comp("Levitate", **{"from": local(title, title.x, title.y), "to": local(title, title.x, title.y + 28),
                                  "time": 1.2})
        for b in (n for n in m.children if n.name in ("NewGirl", "NewBoy")):
            b.comp("ScaleUpDown", AutoStart=True, **{"from": [1, 1, 1], "to": [1.05, 1.05, 1]}, time=0.7)
        bunting(m, 1860)
        sparkles = Node("Sparkles", W / 2, H / 2, W, H, m)
        for x, y, size in ((110, 190, 110), (975, 470, 90), (560, 1170, 80)):
            spin(Node("Sparkle", x, y, size, size, sparkles))
        # Shows and hides the sparkles; it is tinted while it is on.
        switch = Node("SparkleSwitch", W - 100, 1190, 130, 130, m)
        image(switch, "ui/button.png", SWITCH_ON)
        image(Node("Icon", W - 100, 1190, 94, 94, switch), "decor/sparkle.png", raycast=False)
        switch.comp("ToggleButton", isOn=True, graphic=sparkles.path, normalColor=WHITE, pressedColor=SWITCH_ON)
        counter(m, 1650)
        hand = Node("HandHint", 430, 1060, 200, 200, m, active=False)
        image(hand, "ui/hand.png", raycast=False)
        m.comp("MainPanel", hand=hand.path)

    # -- dialogs --------------------------------------------------------------------------------
    def dialogs(self):
        c, gm = self.canvas, self.gm_path
        self.panel_home, box = panel("HomeQuestion", c)
        image(Node("Icon", W / 2, 780, 220, 220, box), "ui/icon_home.png", raycast=False)
        button("Yes", W / 2 - 180, 1050, box, "ui/icon_yes.png", [bind(gm, "GameManager", "Home")], size=170)
        button("No", W / 2 + 180, 1050, box, "ui/icon_no.png", [bind(gm, "GameManager", "HomePanelShowOff")], size=170)

        self.name_panel, box = panel("NamePanel", c, y=700)
        # The box is drawn as a coloured border round white paper, so that it shows on the panel;
        # the border turns red when a name is refused.
        image(Node("Icon", W / 2, 460, 150, 150, box), "ui/icon_save.png", raycast=False)
        field = Node("Input", W / 2, 620, 780, 150, box)
        image(field, None, NAME_BOX_BORDER)
        image(Node("Paper", W / 2, 620, 756, 126, field), None, WHITE, raycast=False)
        text = label("Label", W / 2, 620, 640, 120, field, "", size=64)
        component(text, "Text")["shrinkToFit"] = True  # 16 wide letters take two lines
        hint = Node("Hint", W / 2 + 320, 620, 90, 90, field)
        image(hint, "ui/icon_edit.png", [255, 255, 255, 160], raycast=False)
        self.warning = Node("Warning", W / 2, 775, 780, 90, box, active=False)
        image(Node("Icon", W / 2 - 340, 775, 80, 80, self.warning), "ui/icon_no.png", raycast=False)
        message = label("Text", W / 2 + 40, 775, 680, 80, self.warning, "", size=50, color=[220, 40, 40, 255])
        self.warning.comp("NameRefusal", box=field.path, field=field.path, message=message.path)
        field.comp("InputField", textComponent=text.path, placeholder=hint.path, characterLimit=NAME_LIMIT,
                   focusOnShow=True,
                   onLimit=[bind(self.warning, "NameRefusal", "Refuse", "At most %d letters" % NAME_LIMIT)])
        self.name_input = field
        button("Ok", W / 2 - 180, 930, box, "ui/icon_yes.png", [], size=170)
        button("Cancel", W / 2 + 180, 930, box, "ui/icon_no.png", [show(self.name_panel, False)], size=170)

        self.no_save, box = panel("NoSavePanel", c)
        # Nothing new to keep: the camera already holding this figure, not the failure's grey one.
        image(Node("Icon", W / 2, 800, 260, 260, box), "ui/icon_nothing_new.png", raycast=False)
        button("Close", W / 2, 1050, box, "ui/icon_close.png", [show(self.no_save, False)], size=170)

        self.flash = Node("Flash", W / 2, H / 2, W, H, c, active=False)
        image(self.flash, "ui/flash.png", raycast=False)
        # The saved message covers the screen, so that a tap anywhere dismisses it.
        self.saved = Node("Saved", W / 2, H / 2, W, H, c, active=False)
        shade(self.saved, 60)
        saved_box = Node("Box", W / 2, 960, 500, 300, self.saved)
        image(saved_box, "ui/panel.png", raycast=False)
        image(Node("Icon", W / 2, 960, 200, 200, saved_box), "ui/icon_yes.png", raycast=False)
        self.cam = Node("CameraMark", W - 80, 80, 100, 100, c, active=False)
        image(self.cam, "ui/icon_save.png", raycast=False)
        # Shown in place of the saved message when a save (or a deletion) could not be made:
        # like it, it covers the screen, and a tap anywhere dismisses it.
        self.not_saved = Node("NotSaved", W / 2, H / 2, W, H, c, active=False)
        shade(self.not_saved, 60)
        not_saved_box = Node("Box", W / 2, 960, 500, 300, self.not_saved)
        image(not_saved_box, "ui/panel.png", raycast=False)
        image(Node("Icon", W / 2, 960, 220, 220, not_saved_box), "ui/icon_not_saved.png", raycast=False)

        # Bringing a picture in: where to drop one, and the refusal of one that cannot be opened.
        self.drop_hint, box = panel("DropHint", c)
        image(Node("Icon", W / 2, 820, 300, 300, box), "ui/icon_drop.png", raycast=False)
        button("Close", W / 2, 1090, box, "ui/icon_close.png", [], size=170)
        self.cant_open, box = panel("CantOpen", c)
        image(Node("Icon", W / 2, 820, 300, 300, box), "ui/icon_cant_open.png", raycast=False)
        button("Close", W / 2, 1090, box, "ui/icon_close.png", [], size=170)

        self.net_panel, box = panel("NetPanel", c)
        image(Node("Icon", W / 2, 800, 260, 260, box), "ui/icon_nonet.png", raycast=False)
        self.net_retry = button("Retry", W / 2, 1070, box, "ui/icon_yes.png",
                                [bind(self.cc_path, "CanvasController", "NetPanelActive")], size=170)

        self.unlock_dialogs(c)

    @staticmethod
    def unlock_item(box, cat):
        """What the unlock panel offers: the locked tile's own picture on a tile, which the
        panel's UnlockOnReward puts there as it opens (the category's icon until then)."""
        tile = Node("Tile", W / 2, 780, 280, 280, box)
        image(tile, "ui/tile.png", raycast=False)
        icon = Node("Icon", W / 2, 780, 220, 220, tile)
        image(icon, "ui/cat_%s.png" % CATEGORIES[cat], raycast=False)
        return icon

    def unlock_dialogs(self, c):
        """The unlock panel of each lockable category and the premium panel.

        A panel's video control asks for the category's video and for a rewarded video; the
        panel's UnlockOnReward delivers the reward once one is earned while the panel is shown.
        """
        cc = self.cc_path
        unlock = Node("Unlock", W / 2, H / 2, W, H, c)
        for cat, (field, panel_field, _) in LOCKS.items():
            p, box = panel(panel_field, unlock)
            p.comp("UnlockOnReward", item=self.unlock_item(box, cat).path)
            video = VIDEOS[panel_field]
            button("Video", W / 2 - 180, 1050, box, "ui/icon_video.png",
                   [bind(cc, "CanvasController", video), bind("AdManager", "AdManager", "ShowRewardedVideoAd")],
                   size=170)
            button("Close", W / 2 + 180, 1050, box, "ui/icon_close.png",
                   [bind(cc, "CanvasController", "Show%sDeactivate" % panel_field)], size=170)
            self.unlock_panels[panel_field] = p
        self.added_unlock_panels = []
        for cat in ADDED_LOCKS:
            p, box = panel("InAppPanel" + CATEGORIES[cat].capitalize(), unlock)
            p.comp("UnlockOnReward", item=self.unlock_item(box, cat).path)
            locks = self.added_lock_objects[cat]
            p.comp("UnlockPanel", category=cat, overlays=[lock.path for lock in locks])
            for index, lock in enumerate(locks):
                component(lock, "Button")["onClick"] = [bind(p, "UnlockPanel", "Show", index)]
            button("Video", W / 2 - 180, 1050, box, "ui/icon_video.png",
                   [bind("AdManager", "AdManager", "ShowRewardedVideoAd")], size=170)
            button("Close", W / 2 + 180, 1050, box, "ui/icon_close.png", [bind(p, "UnlockPanel", "Hide")], size=170)
            self.unlock_panels[p.name] = p
            self.added_unlock_panels.append(p)
        self.premium, box = panel("InappPremium", unlock)
        image(Node("Icon", W / 2, 800, 260, 260, box), "ui/icon_premium.png", raycast=False)
        button("Close", W / 2, 1070, box, "ui/icon_close.png", [bind(cc, "CanvasController", "InAppPREDeactive")],
               size=170)

    def tutorial(self):
        t = Node("Tutorial", W / 2, H / 2, W, H, self.canvas, active=False)
        shade(t, 90)
        t.comp("Button", onClick=[bind(self.gm_path, "GameManager", "DeactivateTot")])
        hand = Node("Hand", 140, 1420, 200, 200, t)
        image(hand, "ui/hand.png", raycast=False)
        self.tutorial_node = t

    # -- components -----------------------------------------------------------------------------
    def canvas_controller(self):
        fields = {"GameManager": self.gm_path}
        for f in LOCK_FIELD_ORDER:
            fields[f] = [o.path for o in self.lock_objects[f]]
        fields.update({
            "plusbutton": self.plus.path, "plusbutton2": self.plus2.path, "drawobjects": self.draw_objects.path,
            "UIButtons": [b.path for b in self.ui_buttons], "ShowBar": [b.path for b in self.girl_bars],
            "ShowBar1": [b.path for b in self.boy_bars], "CharItems": [o.path for o in self.char_items],
            "Chr": [o.path for o in self.chr], "can": self.canvas.path, "NetPanel": self.net_panel.path,
        })
        for f in PANEL_FIELD_ORDER:
            fields[f] = self.unlock_panels[f].path
        fields["InappPremium"] = self.premium.path
        if self.added_unlock_panels:
            fields["moreUnlockPanels"] = [p.path for p in self.added_unlock_panels]
        fields["probeUrl"] = PROBE_URL
        self.canvas.comp("CanvasController", **fields)

    def game_manager(self):
        gm = Node("GameManager", 0, 0, 0, 0, tag="GameManager")
        self.roots.append(gm)
        L = self.layers
        # Each layer the editor draws: its object and its pictures, under the table's field names.
        fields = {"bodyObject": L["body"].path}
        named = [cat for cat in LAYER_NAMES if not cats.added_layer(cat)]
        fields.update({cats.editor_layer(cat)["object"]: L[cat].path for cat in named})
        fields.update({cats.editor_layer(cat)["pictures"]: self.layer_pictures(cat) for cat in named})
        added = [L[cat].path for cat in LAYER_NAMES if cats.added_layer(cat)]
        added += [items[0].parent.path for cat, items in self.girl_faces.items() if cats.switched_layer(cat)]
        if added:
            fields["moreLayers"] = added
        fields.update({
            "Tatorial": self.tutorial_node.path, "panelHome": self.panel_home.path,
            "Gallery": self.gallery_node.path, "MainPanel": self.main_panel.path,
            "BGs": [b.path for b in self.bgs], "editButton": self.edit.path, "finishHome": self.finish_home.path, "ShareButton": self.share.path,
            "SaveButton": self.save.path, "can": self.canvas.path, "ManuPanel": self.menu.path,
        })
        gm.comp("GameManager", **fields)

    @staticmethod
    def layer_pictures(cat):
        """The option pictures of a layer the girl's editor draws, option n as picture n."""
        return ["layers/%s_%d.png" % (LAYER_NAMES[cat], n) for n in range(LAYER_COUNTS[cat])]

    def services(self):
        sound = Node("SoundController", 0, 0)
        self.roots.append(sound)
        music = Node("Music", 0, 0, parent=sound).comp("AudioSource", loop=True, volume=0.6)
        effects = Node("Effects", 0, 0, parent=sound).comp("AudioSource", volume=0.8)
        sound.comp("SoundController", menuMusic="menu_music.flac", inGame="in_game.flac", hit="hit.flac",
                   btnClickSound="click.flac", btnClickSound2="click2.flac", backGround="background2.flac",
                   levelComplete="level_complete.flac", menuStart="menu_start.flac", jump="jump.flac",
                   gameOver="game_over.flac", logoSound="logo.flac", playButtonSound="play_button.flac",
                   audioLoop=music.path, audioPlayOneShoot=effects.path)
        shot = Node("ScreenShot", 0, 0)
        shot.comp("ScreenShotTake")
        self.roots.append(shot)
        loader = Node("GalleryLoader", 0, 0)
        loader.comp("LoadGallery")
        self.roots.append(loader)
        self.ad_manager()

    def ad_manager(self):
        """The ad manager with its seven network adapters: test ads, every network on.

        Banners come with the finished picture and go when the player edits again.
        """
        ads = Node("AdManager", 0, 0)
        ads.comp("AdManager", isTestMode=True, canAutoRequest=True, canUseAdmob=True, canUseFacebook=True,
                 canUseRewardedVideo=True, canUseVideoNetAds=True,
                 adIds=[dict(ADMOB_IDS, name="Admob"), dict(AUDIENCE_IDS, name="Audience Network")],
                 videoNetId=VIDEONET_GAME_ID, videoNetRewardedPlacementName="rewardedVideo",
                 priority=["Admob", "FB", "VideoNet"], bannerPriority=["Admob", "FB"],
                 admobTestIds=dict(ADMOB_TEST_UNITS, name="AdMob test units"))
        for adapter in ("Admob_Banner", "Admob_Interstitial", "Admob_RewardedVideo", "AdViewScene",
                        "InterstitialAdScene", "RewardedVideoAdScene", "videoNetAds"):
            ads.comp(adapter)
        self.roots.append(ads)
        self.done.components[1]["onClick"].append(bind(ads, "AdManager", "LoadAndShowBannerAd"))
        self.edit.components[1]["onClick"].append(bind(ads, "AdManager", "DestroyBanner"))

    # -- saving, the gallery, samples and sharing ----------------------------------------------
    def saved_characters(self):
        """Wires the save and share buttons, the name panel, the gallery tiles and the samples to
        the gallery components."""
        shot, loader = self.root("ScreenShot"), self.root("GalleryLoader")
        # The finished view draws its canvas behind the figure for a while; the name panel and
        # the messages of a save must lie over the figure, so the save button brings the canvas
        # back on top first.
        on_click(self.save, [bind(self.gm_path, "GameManager", "NextStageOpen"),
                             bind(shot, "ScreenShotTake", "TakeScreenShot")])
        name_box = self.name_panel.children[0]
        on_click(child(name_box, "Ok"), [bind(shot, "ScreenShotTake", "TakeScreenShotWithName")])
        on_click(child(self.no_save.children[0], "Close"), [bind(shot, "ScreenShotTake", "DisableUnSaved")])
        self.saved.comp("Button", onClick=[bind(shot, "ScreenShotTake", "DisableSaved")])
        self.not_saved.comp("Button", onClick=[bind(shot, "ScreenShotTake", "DisableNotSaved")])
        # Saving and sharing start from the finished view: its buttons are the controls that the
        # picture must not show, and the ones to bring back afterwards (the editor's menu is
        # hidden there already and stays so).
        controls = self.finish.path
        shot.components = []
        shot.comp("ScreenShotTake", ShowText=self.warning.path, flash=self.flash.path, panel=controls,
                  cam=self.cam.path, saved=self.saved.path, NoSavePanel=self.no_save.path,
                  name=child(self.name_input, "Label").path, NamePanel=self.name_panel.path,
                  notSaved=self.not_saved.path, nameField=self.name_input.path)
        loader.components = []
        loader.comp("LoadGallery", bar=self.scrollbar.path, tileTemplate=self.tile_template.path,
                    parent=self.container.path, showLoad=self.show_load.path, Gallery=self.gallery_node.path,
                    Main=self.main_panel.path, fileIS=self.file_label.path)
        self.picture_tiles()
        self.sample_characters()
        share = Node("Share", 0, 0)
        share.comp("Test", panel=controls, cam=self.cam.path)
        self.roots.append(share)
        on_click(self.share, [bind(share, "Test", "ShareScreenshotWithText", "My DressUp character")])
        self.picture_import()
        look = Node("BoyLook", 0, 0)
        look.comp("BoyLook", figure=self.chr[1].path, background=self.bgs[0].parent.path)
        self.roots.append(look)

    def picture_import(self):
        """The gallery's "add a picture" control and the pictures brought in from outside."""
        importer = Node("PictureImport", 0, 0)
        importer.comp("ImportPicture", cantOpen=self.cant_open.path, dropHint=self.drop_hint.path,
                      Gallery=self.gallery_node.path, MainPanel=self.main_panel.path)
        self.roots.append(importer)
        on_click(self.add_picture, [bind(importer, "ImportPicture", "AddPicture")])
        on_click(child(self.drop_hint.children[0], "Close"), [bind(importer, "ImportPicture", "CloseDropHint")])
        on_click(child(self.cant_open.children[0], "Close"), [bind(importer, "ImportPicture", "CloseCantOpen")])

    def picture_tiles(self):
        t = self.tile_template
        t.comp("ClickPicture", panel=self.main_panel.path, Gallery=self.gallery_node.path,
               DeletePanel=self.delete_panel.path, questionPicture=self.delete_picture.path)
        on_click(child(t, "Delete"), [bind(t, "ClickPicture", "ShowDeletePanel")])
        box = self.delete_panel.children[0]
        on_click(child(box, "Yes"), [bind(t, "ClickPicture", "YesDelete")])
        on_click(child(box, "No"), [bind(t, "ClickPicture", "NoDelete")])

    def sample_characters(self):
        tiles = [tile for tile, _ in self.sample_tiles]
        for num, (tile, delete_panel) in enumerate(self.sample_tiles, start=1):
            tile.comp("ClickDefault", panelDelete=delete_panel.path, picGirl=tiles[0].path, picBoy=tiles[1].path,
                      panel=self.main_panel.path, Gallery=self.gallery_node.path,
                      DeletePanel=self.delete_panel.path)
            on_click(tile, [bind(tile, "ClickDefault", "defaltPic", num)])
            on_click(child(tile, "Delete"), [bind(tile, "ClickDefault", "panelActive")])
            box = delete_panel.children[0]
            on_click(child(box, "Yes"), [bind(tile, "ClickDefault", "deleteDefault", num)])
            on_click(child(box, "No"), [bind(tile, "ClickDefault", "panelDeactive")])

    def samples_start_their_kind(self):
        """A sample, or a reopened picture, starts a character of its kind: before its steps, the
        kind's buttons, icons and start pictures are shown as its new-game button shows them."""
        shows = {}
        for kind, start in (("Girl", "NewGirl"), ("Boy", "NewBoy")):
            shows[kind] = [b for b in component(self.main_panel.find(start), "Button")["onClick"]
                           if b["component"] in ("GameObject", "LayerSwitch")]
        # A sample starts from a fresh character in the start skin, so that it opens as its tile
        # shows it; the boy then takes his sample look.
        fresh = [bind(self.gm_path, "GameManager", "ResetValue"),
                 bind(self.gm_path, "GameManager", "BAseColorChange", SKIN_CODES[0])]
        for (tile, _), kind in zip(self.sample_tiles, ("Girl", "Boy")):
            calls = shows[kind] + fresh + component(tile, "Button")["onClick"]
            if kind == "Boy":
                calls.append(bind("BoyLook", "BoyLook", "ShowLook", self.sample_look()))
            on_click(tile, calls)
        reopen = component(self.tile_template, "ClickPicture")
        reopen["showForGirl"], reopen["showForBoy"] = shows["Girl"], shows["Boy"]

    def root(self, name):
        return next(r for r in self.roots if r.name == name)

    def to_json(self):
        return {"objects": [r.to_json() for r in self.roots]}


# -- moving decorations (shared by the menu and the opening screen) ----------------------------------

SWITCH_ON = [255, 226, 110, 255]


def local(node, x, y):
    """A position given as an absolute centre, in the coordinates of the node's parent."""
    p = node.parent
    s = p.total_scale()
    return [round((x - p.x) / s, 2), round((y - p.y) / s, 2), 0]


def cloud(parent, name, y, x_from, x_to, seconds, delay, scale=1.0):
    """A cloud that drifts across the screen again and again."""
    c = Node(name, x_from, y, 360 * scale, 200 * scale, parent)
    image(c, "decor/cloud.png", raycast=False)
    c.comp("TransitionMove", **{"from": local(c, x_from, y), "to": local(c, x_to, y)}, time=seconds,
           InitialDelay=delay, tranistionWait=seconds, loop=True)
    return c


def spin(node):
    image(node, "decor/sparkle.png", raycast=False)
    return node.comp("rotateImage")


def bunting(parent, y):
    """Bunting pieces half the design's width that scroll in step, so that the band runs across
    the whole width of every screen shape up to the widest (a piece beyond each design edge)."""
    for k in range(-1, 3):
        half = Node("Bunting%d" % (k + 1), W / 4 + k * W / 2, y, W / 2, 120, parent)
        half.comp("SpriteRenderer", sprite="decor/bunting.png")
        half.comp("ScrolingTexture", scrollSpeed=0.1)


def counter(parent, y):
    """A pulsing heart and the number beside it that counts up every frame, on a card of their
    own: the backdrop's painted stars and hearts move against them as the backdrop covers
    screens of other shapes (a landscape tablet's), and never run over the number."""
    card = Node("CounterCard", W / 2 - 10, y, 560, 140, parent)
    image(card, "ui/panel.png", raycast=False)
    heart = Node("Heart", W / 2 - 170, y, 110, 110, parent)
    image(heart, "decor/heart.png", raycast=False)
    heart.comp("ScaleUpDown", AutoStart=True, **{"from": [1, 1, 1], "to": [1.2, 1.2, 1]}, time=0.35)
    count = label("Count", W / 2 + 60, y, 320, 100, parent, "", size=64, color=[255, 79, 152, 255])
    count.comp("scoremanager")
    return count


def opening():
    root = Node("Canvas", W / 2, H / 2, W, H)
    root.comp("Canvas", renderMode="overlay")
    root.comp("HomePanel")
    image(Node("Background", W / 2, H / 2, W, H, root), "ui/logo_bg.png")
    bunting(root, 70)
    # The title slides in from above the screen.
    title = Node("Title", W / 2, -300, 900, 300, root)
    image(title, "ui/title.png", raycast=False)
    title.comp("TransitionMove", **{"from": local(title, W / 2, -300), "to": local(title, W / 2, 760)}, time=0.5)
    for name, x, picture, rise in (("Girl", 360, "ui/girl_button.png", -30), ("Boy", 720, "ui/boy_button.png", 30)):
        kid = Node(name, x, 1260, 360, 360, root)
        image(kid, picture, raycast=False)
        kid.comp("Levitate", **{"from": local(kid, x, 1260), "to": local(kid, x, 1260 + rise)}, time=0.6)
    for x, y in ((150, 560), (930, 980), (540, 1520)):
        spin(Node("Sparkle", x, y, 100, 100, root))
    counter(root, 1700)
    fit_to_screen([root])
    return {"objects": [root.to_json(), surround().to_json()]}


def write(out, name, doc):
    with open(os.path.join(out, name + ".json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=OUT, help="folder to write the layouts into")
    args = parser.parse_args()
    # Both layouts are made before either replaces its old file.
    with staging.staged(args.out, ("Main.json", "Opening.json")) as fresh:
        write(fresh, "Main", MainScreen().to_json())
        write(fresh, "Opening", opening())
