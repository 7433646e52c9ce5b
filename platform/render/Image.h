#pragma once

#include "platform/engine/Assets.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/render/Drawable.h"

namespace render {

// A UI image: a picture (or a plain rectangle of its tint when it has none) filling its object's
// rectangle. With raycastTarget it takes pointer hits, so it shields what lies under it.
// preserveAspect draws the whole picture undistorted inside the rectangle (bars where the shapes
// differ); cropToFill fills the rectangle undistorted and leaves out the picture's middle-centred
// overhang instead, as a photo in a frame.
class Image : public engine::ComponentOf<Image>, public Drawable {
public:
    static constexpr const char* kTypeName = "Image";
    static void describe(engine::TypeBuilder<Image>& t);

    engine::Sprite sprite;
    engine::Color color;
    bool raycastTarget = true;
    bool preserveAspect = false;
    bool cropToFill = false;

    void draw(Painter& painter, const Placement& at) const override;
    const engine::Sprite* picture() const override { return &sprite; }
    bool fillsRect() const override;
};

}  // namespace render
