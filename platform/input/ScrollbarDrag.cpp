/*
 * Turns drag movement into a change of the scroll bar's value, measured along the longer side of
 * the track.
 */
#include "platform/input/ScrollbarDrag.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/Canvas.h"

namespace input {

void ScrollbarDrag::onDrag(const engine::PointerEvent& e) {
    auto* bar = getComponent<render::Scrollbar>();
    if (!bar) return;
    const engine::GameObject& track = gameObject();
    const bool vertical = track.size.y >= track.size.x;
    const engine::Vec3 scale = track.lossyScale();
    const float length = std::fabs(vertical ? track.size.y * scale.y : track.size.x * scale.x);
    // A track 400 long with handleSize 0.25 leaves 300 free, so a drag of 30 along it changes the
    // value by 0.1.
    const float free = length * (1 - std::clamp(bar->handleSize, 0.0f, 1.0f));
    if (free <= 0) return;  // the handle fills the track: nothing to scroll
    const engine::Vec2 along = engine::rotate(e.delta, -track.rotation());
    bar->value = std::clamp(bar->value + (vertical ? along.y : along.x) / free, 0.0f, 1.0f);
}

}  // namespace input
