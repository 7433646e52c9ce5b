/*
 * Keeps an object placed against its parent's rectangle by applying differences. awake() stores
 * the parent's size and the object's own scale; follow() compares the parent's present size with
 * the last one seen, shifts or stretches the object by the change, then stores the new size.
 * Position and size therefore build up from call to call, while the cover scale is worked out
 * afresh from the stored layout values.
 */
#include "platform/render/Anchor.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace render {

void Anchor::describe(engine::TypeBuilder<Anchor>& t) {
    t.field("horizontal", &Anchor::horizontal)
        .field("vertical", &Anchor::vertical)
        .field("cover", &Anchor::cover)
        .field("clearBottom", &Anchor::clearBottom)
        .field("growsToBottom", &Anchor::growsToBottom)
        .method("follow", &Anchor::follow);
}

void Anchor::awake() {
    seenParentSize_ = layoutParentSize_ = parentSize();
    layoutScale_ = gameObject().localScale;
}

engine::Vec2 Anchor::parentSize() const {
    const engine::GameObject* parent = gameObject().parent();
    return parent ? parent->size : engine::Vec2{};
}

void Anchor::follow() {
    const engine::Vec2 now = parentSize();
    // Without this change in size there is nothing to add, so repeated calls leave the object
    // alone.
    if (now == seenParentSize_) return;
    // The rectangle is centred on the object's position: an edge moves by half the growth.
    const float dx = now.x - seenParentSize_.x, dy = now.y - seenParentSize_.y;
    engine::GameObject& self = gameObject();
    switch (horizontal) {
    // If the parent widens from 1000 to 1200, dx is 200: a left anchor moves by -100, a right one
    // by +100, and a stretched object gets 200 wider around the same centre.
    case HorizontalAnchor::Left: self.localPosition.x -= dx / 2; break;
    case HorizontalAnchor::Right: self.localPosition.x += dx / 2; break;
    case HorizontalAnchor::Stretch: self.size.x += dx; break;
    case HorizontalAnchor::Centre: break;
    }
    switch (vertical) {
    case VerticalAnchor::Top: self.localPosition.y -= dy / 2; break;
    case VerticalAnchor::Bottom: self.localPosition.y += dy / 2; break;
    case VerticalAnchor::Stretch: self.size.y += dy; break;
    case VerticalAnchor::Centre: break;
    }
    // Scaling starts from the layout's scale, so rounding doesn't pile up. The larger ratio wins:
    // 1.0 across and 1.25 down gives 1.25. A parent without a size at layout time would mean
    // dividing by zero.
    if (cover && layoutParentSize_.x > 0 && layoutParentSize_.y > 0) {
        const float factor = std::max(now.x / layoutParentSize_.x, now.y / layoutParentSize_.y);
        self.localScale.x = layoutScale_.x * factor;
        self.localScale.y = layoutScale_.y * factor;
    }
    keepBottomClear(now);
    seenParentSize_ = now;
}

// Applies only the difference from the lift already in place, so the object also comes back down
// when the parent shrinks. With a layout height of 1920 and clearBottom 0.05, a parent of 2400
// gives min(480, 120) = 120; at 2000 it gives min(80, 100) = 80, so `by` is -40.
void Anchor::keepBottomClear(engine::Vec2 parent) {
    if (clearBottom <= 0) return;
    const float extra = std::max(0.0f, parent.y - layoutParentSize_.y);
    const float lift = std::min(extra, clearBottom * parent.y);
    const float by = lift - lift_;
    lift_ = lift;
    engine::GameObject& self = gameObject();
    if (vertical == VerticalAnchor::Stretch) {
        // Losing `by` in height and moving up by half of it leaves the top edge where it was.
        self.size.y -= by;
        self.localPosition.y -= by / 2;
    } else if (vertical == VerticalAnchor::Bottom && growsToBottom) {
        // Gaining `by` in height and moving up by half of it leaves the bottom edge where it was.
        self.size.y += by;
        self.localPosition.y -= by / 2;
    } else if (vertical == VerticalAnchor::Bottom) {
        self.localPosition.y -= by;
    }
}

}  // namespace render
