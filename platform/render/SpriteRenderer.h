#pragma once

#include "platform/engine/Assets.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/render/Drawable.h"

namespace render {

// A sprite layer: one picture drawn at its object's rectangle, multiplied by a tint. A texture
// offset (in fractions of the picture) scrolls a repeating picture.
class SpriteRenderer : public engine::ComponentOf<SpriteRenderer>, public Drawable {
public:
    static constexpr const char* kTypeName = "SpriteRenderer";
    static void describe(engine::TypeBuilder<SpriteRenderer>& t);

    engine::Sprite sprite;
    engine::Color color;
    engine::Vec3 textureOffset;
    int sortingOrder = 0;

    void draw(Painter& painter, const Placement& at) const override;
    const engine::Sprite* picture() const override { return &sprite; }
    bool fillsRect() const override;
    std::optional<int> worldSortingOrder() const override { return sortingOrder; }
};

}  // namespace render
