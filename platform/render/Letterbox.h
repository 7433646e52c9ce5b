#pragma once

#include "platform/engine/Math.h"

namespace render {

// Where the design-size frame sits in a window of another size: scaled uniformly to fit and
// centred, with bars on the two sides that are left over.
struct Letterbox {
    float scale = 1;
    float offsetX = 0, offsetY = 0;  // top-left of the frame in window units

    static Letterbox fit(int windowW, int windowH, int designW, int designH);

    engine::Vec2 toDesign(float x, float y) const;
    engine::Vec2 toWindow(float x, float y) const;
};

}  // namespace render
