/*
 * Keeps two side objects over the parts of the screen beside a centred column and dims them along
 * with the game's shades. start records the sides' own colours, and fit, run there and on every
 * update, places both sides from the current display size and then recolours them from the
 * recorded colours. Until start has run there are no recorded colours, and shade leaves the images
 * alone.
 */
#include "platform/render/Pillarbox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/render/Image.h"

namespace render {

namespace {

void place(engine::GameObject* side, float centreX, float width, float height) {
    if (!side) return;
    // A side of half a pixel or less is hidden.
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
        .field("dimmers", &Pillarbox::dimmers)
        .method("fit", &Pillarbox::fit);
}

void Pillarbox::start() {
    // The order matters: fit reads index 0 as left and 1 as right. A side without an image still
    // adds an entry, so the other keeps its index.
    for (engine::GameObject* side : {left.get(), right.get()}) {
        const Image* image = side ? side->getComponent<Image>() : nullptr;
        ownColours_.push_back(image ? image->color : engine::Color{255, 255, 255, 255});
    }
    fit();
}

float Pillarbox::light() const {
    float light = 1;
    for (const engine::GameObject* dimmer : dimmers) {
        if (!dimmer || !dimmer->activeInHierarchy()) continue;
        // Shades multiply as stacked layers do: one of alpha 128 leaves about 0.498 of the light,
        // two leave about 0.248.
        if (const Image* shade = dimmer->getComponent<Image>()) light *= 1 - shade->color.a / 255.0f;
    }
    return light;
}

void Pillarbox::shade(engine::GameObject* side, std::size_t index, float light) {
    Image* image = side && index < ownColours_.size() ? side->getComponent<Image>() : nullptr;
    if (!image) return;
    // Dimming starts from the recorded colour, not the current one, which would grow darker with
    // each frame.
    const engine::Color own = ownColours_[index];
    const auto dim = [light](std::uint8_t c) { return static_cast<std::uint8_t>(std::lround(c * light)); };
    const engine::Color shaded{dim(own.r), dim(own.g), dim(own.b), own.a};
    if (!(image->color == shaded)) image->color = shaded;
}

void Pillarbox::fit() {
    const engine::AppSettings& screen = engine().settings();
    const float w = static_cast<float>(screen.displayWidth), h = static_cast<float>(screen.displayHeight);
    // At 1920x1080 with widestShape 0.75 the column is 810 wide and each side 555, centred at
    // 277.5 and 1642.5. A widestShape of 0 or less lets the column take the full width, which
    // hides the sides.
    const float column = widestShape > 0 ? std::min(w, h * widestShape) : w;
    const float side = (w - column) / 2;
    engine::GameObject& root = gameObject();
    root.localPosition = {0, 0, 0};
    root.localScale = {1, 1, 1};
    root.size = {w, h};
    place(left, side / 2, side, h);
    place(right, w - side / 2, side, h);
    const float now = light();
    shade(left, 0, now);
    shade(right, 1, now);
}

}  // namespace render
