"""The two sample characters of the gallery, as their tiles show them and as they open.

The steps that open each are the category table's ("samples", which ClickDefault replays). The
girl's are the options those steps put on her layers (a face step whose option has no picture
leaves the start picture); the boy, whom the
layout dresses, opens in his look of the same options. Each tile shows one picture made at the
size of the tile's window (make_pictures.py renders it from the drawings of these layers), so an
open gallery holds two small textures, not the full-size pictures of every layer.
"""
import boy
import categories as cats
import figure

KINDS = ("Girl", "Boy")


def _options(kind):
    """{category: option} of the steps that open the kind's sample (the category table's)."""
    return {category: option for category, option, _ in cats.TABLE["samples"][kind]}


# The options the girl's layers show: those of her steps that the editor draws.
GIRL_SAMPLE = {n: option for n, option in _options("Girl").items() if cats.editor_layer(n)}
# Her steps for the face layers the layout draws and her editor switches (eyebrows, nose).
GIRL_SAMPLE_FACES = {n: option for n, option in _options("Girl").items() if cats.switched_layer(n)}
# The boy's look, layer by layer: his own layers in the options of his steps; his body and the
# face layers he shares with the girl as a game starts him (the start skin, the first pictures).
BOY_SAMPLE = {0: 0, **{n: option for n, option in _options("Boy").items() if cats.own_boy_layer(n)},
              **{n: cats.boy_start().get(n, 0) for n in cats.NUMBERS if cats.shared_face_layer(n)}}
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
