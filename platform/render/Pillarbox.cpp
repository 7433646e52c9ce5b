#include "platform/render/Pillarbox.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace render {

namespace {

void place(engine::GameObject* side, float centreX, float width, float height) {
    if (!side) return;
    side->setActive(width > 0.5f);
    side->localPosition = {centreX, height / 2, 0};
    side->localScale = {1, 1, 1};
    side->size = {width, height};
}

}  // namespace

void Pillarbox::describe(engine::TypeBuilder<Pillarbox>& t) {
    t.field("left", &Pillarbox::left)
        .field("right", &Pillarbox::right)
        .field("widestShape", &Pillarbox::widestShape)
        .method("fit", &Pillarbox::fit);
}

void Pillarbox::fit() {
    const engine::AppSettings& screen = engine().settings();
    const float w = static_cast<float>(screen.displayWidth), h = static_cast<float>(screen.displayHeight);
    const float column = widestShape > 0 ? std::min(w, h * widestShape) : w;
    const float side = (w - column) / 2;
    engine::GameObject& root = gameObject();
    root.localPosition = {0, 0, 0};
    root.localScale = {1, 1, 1};
    root.size = {w, h};
    place(left, side / 2, side, h);
    place(right, w - side / 2, side, h);
}

}  // namespace render
