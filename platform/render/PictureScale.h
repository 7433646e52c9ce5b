#pragma once

#include "platform/engine/Assets.h"

namespace render {

// The size of a picture of width x height shrunk, keeping its proportions, to fit inside
// maxWidth x maxHeight (never enlarged, never below 1 x 1). A bound of 0 or less sets no limit.
struct FittedSize {
    int width = 0;
    int height = 0;
};
FittedSize fitInside(int width, int height, int maxWidth, int maxHeight);

// The box a picture is shown in: the whole picture inside it (bars where the shapes differ), or,
// with `cover`, the picture filling it and its overhang cut away.
struct PictureBox {
    int width = 0;
    int height = 0;
    bool cover = false;
};
// The size at which a picture of width x height is kept to be shown in the box: as small as
// the box allows, keeping its proportions, never enlarged.
FittedSize sizeFor(int width, int height, const PictureBox& box);

// The picture shrunk to fit inside maxWidth x maxHeight. Each pixel of the result is the
// average of the pixels it covers, weighted by their alpha, so a shrunk picture neither
// flickers nor shows dark fringes round transparent parts. A picture that fits already comes
// back unchanged.
engine::Texture shrinkToFit(const engine::Texture& picture, int maxWidth, int maxHeight);

// For a box with `cover`: the middle of the picture in the box's proportions, which is all the
// box shows of it (the overhang is cut away as a picture drawn to fill its rectangle is). Any
// other box, or a picture of its proportions already, gives the picture back unchanged.
engine::Texture cutToShape(const engine::Texture& picture, const PictureBox& box);

// The part of a picture inside the rectangle (x, y, width, height; clipped to the picture) drawn
// at outWidth x outHeight, each pixel blended from the four nearest (bilinear), enlarged or
// shrunk alike. For pictures that change size by a small factor, as a screen's part does when it
// becomes a picture of the game's own size.
engine::Texture resampledPart(const engine::Texture& picture, int x, int y, int width, int height, int outWidth,
                              int outHeight);

}  // namespace render
