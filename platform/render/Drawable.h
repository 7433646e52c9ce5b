#pragma once

#include <optional>

#include "platform/engine/Assets.h"

namespace render {

class Painter;
struct Placement;

// Something the renderer draws: a component that shows pixels in its object's rectangle. A new
// kind derives from it and declares it in its describe() with `t.implements<Drawable>()`; the
// renderer finds it on every shown object of a canvas tree (and, when it has a world sorting
// order, on objects under no canvas), without knowing its type.
class Drawable {
public:
    virtual ~Drawable() = default;

    // Queues this frame's draws through the painter, at its object's placement.
    virtual void draw(Painter& painter, const Placement& at) const = 0;

    // The picture it shows, if any: decoded ahead for a scene's first screen, and kept when
    // unused pictures are released.
    virtual const engine::Sprite* picture() const { return nullptr; }
    // Whether its picture fills its whole rectangle untinted in alpha, so that an opaque picture
    // there hides everything drawn before it.
    virtual bool fillsRect() const { return false; }
    // Drawn among the sprite layers of objects under no canvas, at this order; none: only inside
    // a canvas tree.
    virtual std::optional<int> worldSortingOrder() const { return std::nullopt; }
};

}  // namespace render
