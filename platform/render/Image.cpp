#include "platform/render/Image.h"

#include <algorithm>

#include "platform/render/Painter.h"

namespace render {

void Image::describe(engine::TypeBuilder<Image>& t) {
    t.implements<Drawable>()
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("raycastTarget", &Image::raycastTarget)
        .field("preserveAspect", &Image::preserveAspect);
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
    const SDL_Rect src = Painter::sourceRect(sprite, view);
    if (src.w <= 0 || src.h <= 0) return;
    float w = at.w, h = at.h;
    if (preserveAspect) {
        const float fit = std::min(at.w / static_cast<float>(src.w), at.h / static_cast<float>(src.h));
        w = static_cast<float>(src.w) * fit;
        h = static_cast<float>(src.h) * fit;
    }
    painter.tint(view, color);
    painter.drawPart(view, src, at, -w / 2, -h / 2, w, h);
}

bool Image::fillsRect() const { return color.a == 255 && sprite.rect.w <= 0 && !preserveAspect; }

}  // namespace render
