/*
 * Maps points between a window and the design-size frame fitted inside it; toDesign undoes
 * toWindow for the scale and offsets that fit works out.
 */
#include "platform/render/Letterbox.h"

#include <algorithm>

namespace render {

Letterbox Letterbox::fit(int windowW, int windowH, int designW, int designH) {
    Letterbox box;
    // The default scale of 1 stays in force here, which keeps toDesign's division defined.
    if (windowW <= 0 || windowH <= 0 || designW <= 0 || designH <= 0) return box;
    box.scale = std::min(static_cast<float>(windowW) / static_cast<float>(designW),
                         static_cast<float>(windowH) / static_cast<float>(designH));
    // A 1000x1000 window with a 500x1000 design has scale 1, offsetX 250 and offsetY 0.
    box.offsetX = (static_cast<float>(windowW) - static_cast<float>(designW) * box.scale) / 2;
    box.offsetY = (static_cast<float>(windowH) - static_cast<float>(designH) * box.scale) / 2;
    return box;
}

engine::Vec2 Letterbox::toDesign(float x, float y) const {
    return {(x - offsetX) / scale, (y - offsetY) / scale};
}

engine::Vec2 Letterbox::toWindow(float x, float y) const {
    return {x * scale + offsetX, y * scale + offsetY};
}

}  // namespace render
