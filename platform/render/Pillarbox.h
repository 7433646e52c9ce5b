#pragma once

#include "platform/engine/TypeBuilder.h"

namespace render {

// Fills the sides of a screen that is wider than the game's widest shape (a landscape window
// showing a portrait game): `left` and `right`, two objects under a root drawn over the game,
// cover the screen from its edges to the column that the fitted canvases take (CanvasScaler's
// widestShape), so nothing the game draws past the column shows. On a screen that is not wider
// they are hidden. It places them in screen pixels, its root at the origin, every frame.
class Pillarbox : public engine::ComponentOf<Pillarbox> {
public:
    static constexpr const char* kTypeName = "Pillarbox";
    static void describe(engine::TypeBuilder<Pillarbox>& t);

    engine::ObjectRef left;
    engine::ObjectRef right;
    float widestShape = 0.75f;

    // Places the sides for the screen as it is now.
    void fit();

protected:
    void start() override { fit(); }
    void update() override { fit(); }
};

}  // namespace render
