/*
 * Places a scroll bar's handle in two steps: the position is worked out along the unrotated bar,
 * then scaled, rotated and added to the bar's centre, and the handle's size is set through its own
 * scale.
 */
#include "platform/render/ScrollbarLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/Canvas.h"

namespace render {

namespace {

// A NaN would pass through std::clamp unchanged, so non-finite input becomes 0 first.
float unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

void placeScrollbarHandle(const Scrollbar& bar) {
    engine::GameObject* handle = bar.handle;
    if (!handle || handle->destroyed() || handle == &bar.gameObject()) return;
    const engine::GameObject& track = bar.gameObject();
    const bool vertical = track.size.y >= track.size.x;
    const float length = vertical ? track.size.y : track.size.x;
    const float handleLength = unit(bar.handleSize) * length;
    // Measured from the bar's centre: with length 200 and handle 50, value 0 gives -75 and value 1
    // gives 75, so the handle's ends never pass the bar's.
    const float along = -length / 2 + handleLength / 2 + unit(bar.value) * (length - handleLength);

    const engine::Vec3 scale = track.lossyScale();
    const engine::Vec2 local = vertical ? engine::Vec2{0, along * scale.y}
                                        : engine::Vec2{along * scale.x, 0};
    const engine::Vec2 offset = engine::rotate(local, track.rotation());
    const engine::Vec3 centre = track.position();
    handle->setPosition({centre.x + offset.x, centre.y + offset.y, handle->position().z});

    const engine::Vec3 handleScale = handle->lossyScale();
    // size is multiplied by the handle's own scale when shown, so that scale is divided out; a
    // zero scale leaves the size as it was.
    if (vertical && handleScale.y != 0)
        handle->size.y = std::fabs(handleLength * scale.y / handleScale.y);
    else if (!vertical && handleScale.x != 0)
        handle->size.x = std::fabs(handleLength * scale.x / handleScale.x);
}

}  // namespace render
