/*
 * Turns an image component into at most one queued draw. Without a sprite it stretches the
 * painter's white texture, tinted, over the rectangle; with one it takes the sprite's part of the
 * picture, then trims that part or shrinks the target to keep its shape. The tint must be set
 * before the part is drawn, because the painter stamps its current tint on each draw.
 */
#include "platform/render/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"
#include "platform/render/Painter.h"

namespace render {

namespace {

// The middle part of `src` that has the shape (width / height) of the rectangle it fills.
SDL_Rect croppedToShape(SDL_Rect src, float shape) {
    // Needs a positive src height and shape; draw checks both first. A 400 x 200 source for shape
    // 1 has own shape 2, so w becomes 200 and x moves by 100. The floor of 1 keeps an extreme
    // shape from leaving an empty source.
    const float own = static_cast<float>(src.w) / static_cast<float>(src.h);
    if (own > shape) {
        const int w = std::max(1, engine::roundPixels(static_cast<float>(src.h) * shape));
        src.x += (src.w - w) / 2;
        src.w = w;
    } else if (own < shape) {
        const int h = std::max(1, engine::roundPixels(static_cast<float>(src.w) / shape));
        src.y += (src.h - h) / 2;
        src.h = h;
    }
    return src;
}

}  // namespace

void Image::describe(engine::TypeBuilder<Image>& t) {
    t.implements<Drawable>()
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("raycastTarget", &Image::raycastTarget)
        .field("preserveAspect", &Image::preserveAspect)
        .field("cropToFill", &Image::cropToFill);
}

void Image::draw(Painter& painter, const Placement& at) const {
    if (color.a == 0 || at.w <= 0 || at.h <= 0) return;
    if (sprite.empty()) {
        const TextureView white = painter.textures().white();
        painter.tint(white, color);
        painter.drawPart(white, {0, 0, 1, 1}, at, -at.w / 2, -at.h / 2, at.w, at.h);
        return;
    }
    const TextureView view = painter.textures().of(sprite);
    if (!view.texture) return;
    SDL_Rect src = Painter::sourceRect(sprite, view);
    if (src.w <= 0 || src.h <= 0) return;
    float w = at.w, h = at.h;
    // Cropping wins when both flags are set.
    if (cropToFill && at.w > 0 && at.h > 0) src = croppedToShape(src, at.w / at.h);
    else if (preserveAspect) {
        // The smaller ratio keeps both sides inside: 200 x 100 in a 100 x 100 rectangle gives 0.5,
        // so 100 x 50.
        const float fit = std::min(at.w / static_cast<float>(src.w), at.h / static_cast<float>(src.h));
        w = static_cast<float>(src.w) * fit;
        h = static_cast<float>(src.h) * fit;
    }
    painter.tint(view, color);
    painter.drawPart(view, src, at, -w / 2, -h / 2, w, h);
}

bool Image::fillsRect() const { return color.a == 255 && sprite.rect.w <= 0 && !preserveAspect && !cropToFill; }

}  // namespace render
