"""The two sample characters of the gallery, as their tiles show them and as they open.

The girl's are the options that ClickDefault's sample steps put on her layers (a face step whose
option has no picture leaves the start picture); the boy, whom the
layout dresses, opens in his look of the same options. Each tile shows one picture made at the
size of the tile's window (make_pictures.py renders it from the drawings of these layers), so an
open gallery holds two small textures, not the full-size pictures of every layer.
"""
import boy
import categories as cats
import figure

GIRL_SAMPLE = {1: 3, 2: 8, 4: 0, 3: 6, 5: 0, 8: 1, 10: 9}
# Her steps for the face layers the layout draws (eyebrows 7, of which there is no picture, and
# nose 1).
GIRL_SAMPLE_FACES = {7: 7, 9: 1}
BOY_SAMPLE = {0: 0, 1: 3, 2: 8, 4: 0, 3: 6, 5: 0, 7: 0, 8: 1, 9: 0, 10: 9}
KINDS = ("Girl", "Boy")
# Both stand on the first background in the start skin.
BACKGROUND = "backgrounds/bg_0.png"
SKIN = (253, 235, 229)
# The tile's window in design pixels: the background fills it (its middle, cut to this shape)
# and the figure fits its height.
WINDOW = (248, 350)


def face_sample(n):
    """The picture of the girl's face layer n that her sample opens with: the step's option where
    her editor shows it and the layer has that picture, else the start picture."""
    option = GIRL_SAMPLE_FACES.get(n, 0)
    return option if cats.switched_layer(n) and option < figure.COUNTS[cats.stem(n, "girl")[len("layers/"):]] else 0


def picture(kind):
    """The picture the sample's tile shows."""
    return "gallery/sample_%s.png" % kind.lower()


def layers(kind):
    """(picture, tint or None) of each layer the sample opens with, back to front, from the
    category table's drawing orders."""
    if kind == "Girl":
        out = [("figure/girl.png", SKIN)]
        for n in cats.TABLE["girlDrawOrder"]:
            if cats.editor_layer(n):
                if n in GIRL_SAMPLE:
                    out.append(("%s_%d.png" % (cats.stem(n, "girl"), GIRL_SAMPLE[n]), None))
            elif cats.shared_face_layer(n):
                out.append(("%s_%d.png" % (cats.stem(n, "girl"), face_sample(n)), None))
        return out
    out = [("figure/boy_body.png", SKIN)]  # his body's choice, BOY_SAMPLE[0], is the start skin
    by_name = cats.by_layer_name("boy")
    for name in boy.DRAW_ORDER[1:]:
        n = by_name[name]
        if n in BOY_SAMPLE:
            out.append(("%s_%d.png" % (cats.stem(n, "boy"), BOY_SAMPLE[n]), None))
    return out
