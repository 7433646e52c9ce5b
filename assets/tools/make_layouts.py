#!/usr/bin/env python3
"""Writes the game's screen layouts, assets/layouts/Main.json and Opening.json.

The screens are described here in code, so that the hundred-odd option tiles, the bars of both
characters and their lock overlays stay consistent. Positions are given as absolute centres in
design pixels (1080x1920, y down) and written as positions relative to the parent.
Run: python3 assets/tools/make_layouts.py [--out DIR]   (default: assets/layouts/)
"""
import argparse
import json
import os

W, H = 1080, 1920
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "layouts")

YELLOW = [241, 255, 0, 255]
WHITE = [255, 255, 255, 255]

CATEGORIES = ["body", "bottoms", "tops", "shoes", "hair", "eyes", "background", "eyebrows",
              "mouth", "nose", "glasses", "scarf", "wings", "accessories", "gloves"]
# Layer pictures of the girl, by category number.
LAYER_COUNTS = {1: 8, 2: 10, 3: 8, 4: 8, 5: 6, 8: 6, 10: 10, 11: 6}
LAYER_NAMES = {1: "bottoms", 2: "tops", 3: "shoes", 4: "hair", 5: "eyes", 8: "mouth", 10: "glasses",
               11: "scarf"}
# Lockable categories: their lock array field on CanvasController, the unlock panel field and how
# many trailing tiles of the girl's bar lie under a lock.
LOCKS = {4: ("HairsLock", "InAppPanelHair", 2), 5: ("EyesLock", "InAppPanelEye", 2),
         8: ("MouthLock", "InAppPanelMouth", 2), 2: ("TopsLock", "InAppPanelTops", 2),
         1: ("BottomsLock", "InAppPanelBottoms", 2), 7: ("EyeBrowsLock", "InAppPanelEyeBrows", 1),
         9: ("NoseLock", "InAppPanelNose", 1), 3: ("ShoesLock", "InAppPanelShoes", 2),
         10: ("ShadesLock", "InAppPanelShades", 2)}
LOCK_FIELD_ORDER = ["HairsLock", "EyesLock", "MouthLock", "TopsLock", "BottomsLock", "EyeBrowsLock",
                    "NoseLock", "ShoesLock", "ShadesLock"]
PANEL_FIELD_ORDER = ["InAppPanelHair", "InAppPanelEye", "InAppPanelMouth", "InAppPanelTops",
                     "InAppPanelBottoms", "InAppPanelNose", "InAppPanelEyeBrows", "InAppPanelShoes",
                     "InAppPanelShades"]
# Categories whose buttons the girl's editor shows: her layers, skin, background and the two
# lockable categories without a layer.
GIRL_CATEGORIES = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}
SKIN_CODES = ["253235229", "255224196", "241194125", "224172105", "198134066", "141085036",
              "255205148", "234192134"]
BACKGROUND_CODES = ["255255255", "255200220", "200230255", "220255200"]

FIGURE = (540, 700)       # centre of the figures
FIGURE_SCALE = 0.82       # 640x1280 pictures drawn at about 525x1050
TILE = 180
BAR_ROWS = (1625, 1825)   # option bar rows
CAT_ROWS = (1330, 1475)   # category button rows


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


def bind(target, component, method, arg=None):
    b = {"target": target if isinstance(target, str) else target.path, "component": component,
         "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def show(node, on=True):
    return bind(node, "GameObject", "SetActive", on)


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


def panel(name, parent, active=False, w=900, h=700, y=900):
    """A dimmed full-screen backdrop that swallows taps, with a rounded panel on it."""
    back = Node(name, W / 2, H / 2, W, H, parent, active)
    image(back, None, [0, 0, 0, 140])
    box = Node("Box", W / 2, y, w, h, back)
    image(box, "ui/panel.png")
    return back, box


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
        self.dialogs()
        self.tutorial()
        self.canvas_controller()
        self.game_manager()
        self.services()

    def background_canvas(self):
        # Drawn through the camera, so it stays behind the figures whatever the main canvas does.
        bgc = Node("Backgrounds", W / 2, H / 2, W, H)
        bgc.comp("Canvas", renderMode="camera", sortingOrder=-1)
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
        defaults = {4: 0, 5: 0, 8: 0}  # hair, eyes and mouth show picture 0 from the start
        for cat in (3, 1, 2, 11, 5, 8, 4, 10):  # drawing order: later layers lie over earlier
            name = LAYER_NAMES[cat]
            shown = cat in defaults
            layer = Node(name.capitalize(), fx, fy, 640, 1280, girl, active=shown)
            layer.comp("SpriteRenderer", sprite="layers/%s_%d.png" % (name, defaults.get(cat, 0)))
            self.layers[cat] = layer
        self.chr.append(girl)
        boy = Node("Boy", fx, fy, 640, 1280, world, active=False, scale=FIGURE_SCALE)
        boy.comp("SpriteRenderer", sprite="figure/boy.png")
        self.chr.append(boy)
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
        strip = Node("Strip", W / 2, 1620, W, 600, self.menu)
        image(strip, None, [255, 255, 255, 170])
        gm, cc = self.gm_path, self.cc_path
        self.home = button("Home", 100, 100, self.menu, "ui/icon_home.png", [bind(gm, "GameManager", "HomePanelShow")])
        self.done = button("Done", W - 100, 100, self.menu, "ui/icon_done.png", [])
        self.plus = button("Plus", W - 100, 270, self.menu, "ui/icon_plus.png",
                           [bind(cc, "CanvasController", "plusButtonBress")], size=140)
        self.plus2 = Node("PlusHint", W - 100, 380, 70, 70, self.menu)
        image(self.plus2, "ui/icon_music.png", raycast=False)
        self.draw_objects = Node("DrawObjects", W - 100, 560, 150, 330, self.menu, active=False)
        button("MusicOff", W - 100, 480, self.draw_objects, "ui/icon_close.png",
               [bind("SoundController", "SoundController", "PauseMusicPlay")], size=130)
        button("MusicOn", W - 100, 640, self.draw_objects, "ui/icon_music.png",
               [bind("SoundController", "SoundController", "ResumeMusicPlay")], size=130)
        self.category_buttons()
        self.ring_holder = Node("RingHome", -400, -400, 10, 10, self.menu)
        self.ring = Node("Ring", -400, -400, 320, 320, self.ring_holder)
        image(self.ring, "ui/ring.png", raycast=False)
        self.girl_bars = [self.girl_bar(i) for i in range(15)]
        self.boy_bars = [self.boy_bar(i) for i in range(15)]

    def category_buttons(self):
        self.ui_buttons = []
        for i in range(16):
            row, col = divmod(i, 8)
            x, y = 75 + col * 133, CAT_ROWS[row]
            icon = "ui/cat_%s.png" % CATEGORIES[i] if i < 15 else "ui/icon_music.png"
            if i < 15:
                calls = [bind(self.cc_path, "CanvasController", "SelectedButton", i)]
            else:
                calls = [bind(self.cc_path, "CanvasController", "playGame")]
            b = button("Cat%d" % i, x, y, self.menu, icon, calls, size=130)
            b.components[0]["color"] = [255, 255, 255, 150]
            self.ui_buttons.append(b)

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
        count = LAYER_COUNTS.get(cat, 4)
        picker = "drag" if cat == 11 else "tap"
        for n, (x, y) in enumerate(tile_positions(count)):
            picture = ("tiles/%s_%d.png" % (LAYER_NAMES[cat], n)) if cat in LAYER_NAMES else "ui/cat_%s.png" % name
            t = self.option_tile(bar, n, x, y, picture, picker)
            if cat in LOCKS:
                field, panel_field, locked = LOCKS[cat]
                if n >= count - locked:
                    self.lock(t, field, panel_field)
        return bar

    def boy_bar(self, cat):
        bar = Node("BoyBar%d" % cat, W / 2, 1725, W, 420, self.menu, active=False)
        for n, (x, y) in enumerate(tile_positions(4)):
            self.option_tile(bar, n, x, y, "ui/cat_%s.png" % CATEGORIES[cat])
        return bar

    def lock(self, tile, field, panel_field):
        lock = Node("Lock", tile.x, tile.y, TILE, TILE, tile)
        image(lock, "ui/lock.png")
        # The lock takes the tap instead of its tile and opens the category's unlock panel.
        lock.comp("Button", onClick=[show("Canvas/Unlock/%s" % panel_field)])
        self.lock_objects[field].append(lock)

    def finish_view(self):
        view = Node("FinishView", W / 2, H / 2, W, H, self.canvas)
        self.share = button("ShareButton", 150, 1780, view, "ui/icon_share.png", [], size=170, active=False)
        self.save = button("SaveButton", W / 2, 1780, view, "ui/icon_save.png", [], size=190, active=False)
        gm = self.gm_path
        self.edit = button("EditButton", W - 150, 1780, view, "ui/icon_edit.png",
                           [bind(gm, "GameManager", "edit"), bind(gm, "GameManager", "SetBack")],
                           size=170, active=False)
        self.done.components[1]["onClick"] = [bind(gm, "GameManager", "NextChar"), show(self.save)]

    # -- gallery and menu ---------------------------------------------------------------------
    def gallery(self):
        g = Node("Gallery", W / 2, H / 2, W, H, self.canvas)
        image(g, None, [255, 236, 246, 255])
        self.gallery_node = g
        button("Back", 100, 100, g, "ui/icon_close.png", [bind(self.gm_path, "GameManager", "HideGallery")])
        title = Node("Title", W / 2, 100, 140, 140, g)
        image(title, "ui/icon_gallery.png", raycast=False)
        view = Node("Scroll", 520, 1040, 960, 1640, g)
        image(view, None, [255, 255, 255, 90])
        view.comp("RectMask")
        content_h = 2 * 450 + 40
        content = Node("Container", 520, 220 + content_h / 2, 960, content_h, view)
        content.comp("GridLayout", cellSize=[300, 430], spacing=[20, 20], columns=3, padding=10)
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
        self.file_label = label("FileIs", W / 2, 1890, 1000, 40, g, "", size=20, color=[120, 120, 120, 255])
        self.delete_panel, box = panel("DeletePanel", g)
        image(Node("Icon", W / 2, 800, 200, 200, box), "ui/icon_delete.png", raycast=False)
        button("Yes", W / 2 - 180, 1050, box, "ui/icon_yes.png", [show(self.delete_panel, False)], size=170)
        button("No", W / 2 + 180, 1050, box, "ui/icon_no.png", [show(self.delete_panel, False)], size=170)

    def picture_tile(self, name, parent, active=True):
        """Root with a button; picture image at child 0/0/0 and the name label at child 1."""
        t = Node(name, 0, 0, 300, 430, parent, active)
        image(t, None, [255, 255, 255, 1])
        t.comp("Button", onClick=[])
        frame = Node("Frame", 0, -15, 300, 400, t)
        image(frame, "ui/gallery_tile.png", raycast=False)
        window = Node("Window", 0, -15, 248, 368, frame)
        picture = Node("Picture", 0, -15, 248, 368, window)
        image(picture, None, WHITE, raycast=False)
        label("Name", 0, 190, 290, 44, t, "", size=30)
        return t, picture

    def samples(self, content):
        self.sample_tiles = []
        for kind in ("Girl", "Boy"):
            tile, picture = self.picture_tile("Sample" + kind, content)
            picture.components[0]["sprite"] = "figure/%s.png" % kind.lower()
            if kind == "Girl":
                picture.components[0]["color"] = [253, 235, 229, 255]
                hair = Node("Hair", 0, -15, 248, 368, picture)
                image(hair, "layers/hair_0.png", raycast=False)
            tile.children[1].components[0]["text"] = kind
            delete_panel, box = panel("DeletePanel" + kind, self.canvas)
            image(Node("Icon", W / 2, 800, 200, 200, box), "ui/icon_delete.png", raycast=False)
            button("Yes", W / 2 - 180, 1050, box, "ui/icon_yes.png", [show(delete_panel, False)], size=170)
            button("No", W / 2 + 180, 1050, box, "ui/icon_no.png", [show(delete_panel, False)], size=170)
            button("Delete", 100, -140, tile, "ui/icon_delete.png", [show(delete_panel)], size=126)
            # Positions inside the container are set by its grid; keep the children relative.
            self.sample_tiles.append((tile, delete_panel))

    def gallery_tile(self, parent):
        t, picture = self.picture_tile("TileTemplate", parent, active=False)
        button("Delete", 100, -140, t, "ui/icon_delete.png", [show("Canvas/Gallery/DeletePanel")], size=126)
        return t

    def main_menu(self):
        m = Node("MainPanel", W / 2, H / 2, W, H, self.canvas)
        image(m, "ui/logo_bg.png")
        self.main_panel = m
        title = Node("Title", W / 2, 330, 900, 300, m)
        image(title, "ui/title.png", raycast=False)
        gm, cc = self.gm_path, self.cc_path
        # The girl's editor has the categories that change her layers; a boy's game before may
        # have hidden some of them.
        girl_buttons = [show(self.ui_buttons[i], i in GIRL_CATEGORIES) for i in range(15)]
        girl = button("NewGirl", 300, 900, m, None, [
            bind(gm, "GameManager", "StartNewGame", 1)] + girl_buttons + [
            bind(gm, "GameManager", "checkerTotorial")], size=380, picture="ui/girl_button.png")
        boy = button("NewBoy", 780, 900, m, None, [
            bind(gm, "GameManager", "StartNewGame", 2), bind(cc, "CanvasController", "CharacterButtonActive", 3)],
            size=380, picture="ui/boy_button.png")
        del girl, boy
        button("OpenGallery", W / 2, 1400, m, "ui/icon_gallery.png", [bind(gm, "GameManager", "ShowGallery")], size=220)

    # -- dialogs --------------------------------------------------------------------------------
    def dialogs(self):
        c, gm = self.canvas, self.gm_path
        self.panel_home, box = panel("HomeQuestion", c)
        image(Node("Icon", W / 2, 780, 220, 220, box), "ui/icon_home.png", raycast=False)
        button("Yes", W / 2 - 180, 1050, box, "ui/icon_yes.png", [bind(gm, "GameManager", "Home")], size=170)
        button("No", W / 2 + 180, 1050, box, "ui/icon_no.png", [bind(gm, "GameManager", "HomePanelShowOff")], size=170)

        self.name_panel, box = panel("NamePanel", c, y=700)
        field = Node("Input", W / 2, 640, 760, 140, box)
        image(field, None, WHITE)
        text = label("Label", W / 2, 640, 720, 120, field, "", size=64)
        hint = Node("Hint", W / 2, 640, 100, 100, field)
        image(hint, "ui/icon_edit.png", [255, 255, 255, 120], raycast=False)
        field.comp("InputField", textComponent=text.path, placeholder=hint.path, characterLimit=16)
        self.name_input = field
        self.warning = Node("Warning", W / 2, 790, 700, 80, box, active=False)
        image(Node("Icon", W / 2 - 300, 790, 80, 80, self.warning), "ui/icon_no.png", raycast=False)
        label("Text", W / 2 + 40, 790, 600, 70, self.warning, "?", size=54, color=[220, 40, 40, 255])
        button("Ok", W / 2 - 180, 930, box, "ui/icon_yes.png", [], size=170)
        button("Cancel", W / 2 + 180, 930, box, "ui/icon_no.png", [show(self.name_panel, False)], size=170)

        self.no_save, box = panel("NoSavePanel", c)
        image(Node("Icon", W / 2, 820, 240, 240, box), "ui/icon_save.png", [255, 255, 255, 120], raycast=False)
        button("Close", W / 2, 1050, box, "ui/icon_close.png", [show(self.no_save, False)], size=170)

        self.flash = Node("Flash", W / 2, H / 2, W, H, c, active=False)
        image(self.flash, "ui/flash.png", raycast=False)
        self.saved = Node("Saved", W / 2, 960, 500, 300, c, active=False)
        image(self.saved, "ui/panel.png", raycast=False)
        image(Node("Icon", W / 2, 960, 200, 200, self.saved), "ui/icon_yes.png", raycast=False)
        self.cam = Node("CameraMark", W - 80, 80, 100, 100, c, active=False)
        image(self.cam, "ui/icon_save.png", raycast=False)

        self.net_panel, box = panel("NetPanel", c)
        image(Node("Icon", W / 2, 800, 260, 260, box), "ui/icon_nonet.png", raycast=False)
        self.net_retry = button("Retry", W / 2, 1070, box, "ui/icon_yes.png", [show(self.net_panel, False)], size=170)

        unlock = Node("Unlock", W / 2, H / 2, W, H, c)
        for cat, (field, panel_field, _) in LOCKS.items():
            p, box = panel(panel_field, unlock)
            image(Node("Icon", W / 2, 780, 220, 220, box), "ui/cat_%s.png" % CATEGORIES[cat], raycast=False)
            button("Video", W / 2 - 180, 1050, box, "ui/icon_video.png", [], size=170)
            button("Close", W / 2 + 180, 1050, box, "ui/icon_close.png", [show(p, False)], size=170)
            self.unlock_panels[panel_field] = p
        self.premium, box = panel("InappPremium", unlock)
        image(Node("Icon", W / 2, 800, 260, 260, box), "ui/icon_premium.png", raycast=False)
        button("Close", W / 2, 1070, box, "ui/icon_close.png", [show(self.premium, False)], size=170)

    def tutorial(self):
        t = Node("Tutorial", W / 2, H / 2, W, H, self.canvas, active=False)
        image(t, None, [0, 0, 0, 90])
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
        self.canvas.comp("CanvasController", **fields)

    def game_manager(self):
        gm = Node("GameManager", 0, 0, 0, 0, tag="GameManager")
        self.roots.append(gm)
        L = self.layers
        fields = {
            "bodyObject": L["body"].path, "shirtObject": L[2].path, "pentObject": L[1].path,
            "hairObject": L[4].path, "shoesObject": L[3].path, "eyeObject": L[5].path,
            "lipsObject": L[8].path, "glassesObject": L[10].path, "necklessObject": L[11].path,
        }
        for field, cat in (("shirtSprite", 2), ("pentSprite", 1), ("hairSprite", 4), ("shoesSprite", 3),
                           ("eyeSprite", 5), ("lipsSprite", 8), ("glassesSprite", 10), ("necklessSprite", 11)):
            fields[field] = ["layers/%s_%d.png" % (LAYER_NAMES[cat], n) for n in range(LAYER_COUNTS[cat])]
        fields.update({
            "Tatorial": self.tutorial_node.path, "panelHome": self.panel_home.path,
            "Gallery": self.gallery_node.path, "MainPanel": self.main_panel.path,
            "BGs": [b.path for b in self.bgs], "editButton": self.edit.path, "ShareButton": self.share.path,
            "SaveButton": self.save.path, "can": self.canvas.path, "ManuPanel": self.menu.path,
        })
        gm.comp("GameManager", **fields)

    def services(self):
        sound = Node("SoundController", 0, 0)
        self.roots.append(sound)
        music = Node("Music", 0, 0, parent=sound).comp("AudioSource", loop=True, volume=0.6)
        effects = Node("Effects", 0, 0, parent=sound).comp("AudioSource", volume=0.8)
        sound.comp("SoundController", menuMusic="menu_music.wav", inGame="in_game.wav", hit="hit.wav",
                   btnClickSound="click.wav", btnClickSound2="click2.wav", backGround="background2.wav",
                   levelComplete="level_complete.wav", menuStart="menu_start.wav", jump="jump.wav",
                   gameOver="game_over.wav", logoSound="logo.wav", playButtonSound="play_button.wav",
                   audioLoop=music.path, audioPlayOneShoot=effects.path)
        shot = Node("ScreenShot", 0, 0)
        shot.comp("ScreenShotTake")
        self.roots.append(shot)
        loader = Node("GalleryLoader", 0, 0)
        loader.comp("LoadGallery")
        self.roots.append(loader)
        ads = Node("AdManager", 0, 0)
        ads.comp("AdManager")
        self.roots.append(ads)

    def to_json(self):
        return {"objects": [r.to_json() for r in self.roots]}


def opening():
    root = Node("Canvas", W / 2, H / 2, W, H)
    root.comp("Canvas", renderMode="overlay")
    image(Node("Background", W / 2, H / 2, W, H, root), "ui/logo_bg.png")
    image(Node("Title", W / 2, 760, 900, 300, root), "ui/title.png", raycast=False)
    image(Node("Girl", 360, 1260, 360, 360, root), "ui/girl_button.png", raycast=False)
    image(Node("Boy", 720, 1260, 360, 360, root), "ui/boy_button.png", raycast=False)
    return {"objects": [root.to_json()]}


def write(out, name, doc):
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, name + ".json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=OUT, help="folder to write the layouts into")
    args = parser.parse_args()
    write(args.out, "Main", MainScreen().to_json())
    write(args.out, "Opening", opening())
