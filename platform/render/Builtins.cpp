/*
 * Gives the type builder the named fields of Canvas and Scrollbar, and adds the drawing and layout
 * component types to a component registry.
 */
#include "platform/render/Drawables.h"
#include "platform/render/Anchor.h"
#include "platform/render/CanvasScaler.h"
#include "platform/render/Pillarbox.h"
#include "platform/render/Image.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"

namespace render {

void Canvas::describe(engine::TypeBuilder<Canvas>& t) {
    // The quoted names are separate from the C++ members: a member can be renamed by changing its
    // pointer alone, while changing the string changes the name the field is described under.
    t.field("renderMode", &Canvas::renderMode)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("overGame", &Canvas::overGame);
}

void Scrollbar::describe(engine::TypeBuilder<Scrollbar>& t) {
    t.field("value", &Scrollbar::value)
        .field("handleSize", &Scrollbar::handleSize)
        .field("handle", &Scrollbar::handle);
}

}  // namespace render

namespace render {

void registerDrawables(engine::ComponentRegistry& registry) {
    registry.add<SpriteRenderer>();
    registry.add<Image>();
    registry.add<Text>();
    registry.add<Canvas>();
    registry.add<Scrollbar>();
    registry.add<RectMask>();
    registry.add<CanvasScaler>();
    registry.add<Anchor>();
    registry.add<Pillarbox>();
}

}  // namespace render
