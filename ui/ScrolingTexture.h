#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace render {
class SpriteRenderer;
}

// Scrolls the picture of its object's sprite layer sideways, scrollSpeed picture widths a
// second, in step with the program's clock: layers with the same speed scroll together, and one
// shown again is where the clock says. The picture is expected to repeat horizontally.
class ScrolingTexture : public engine::ComponentOf<ScrolingTexture> {
public:
    static constexpr const char* kTypeName = "ScrolingTexture";
    static void describe(engine::TypeBuilder<ScrolingTexture>& t);

    float scrollSpeed = 0.5f;
    engine::Ref<render::SpriteRenderer> rend;  // its own object's, taken at first activation

protected:
    void start() override;
    void update() override;
};
