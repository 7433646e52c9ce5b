/*
 * Draws a sprite into the placement it is handed, scrolled by its texture offset. Drawing stops
 * early when nothing would show, then fetches the texture view and the source pixels. The size is
 * settled only after that, because an object of zero size takes it from those pixels, and the tint
 * is set just before the tiled drawing.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/render/Painter.h"

namespace render {

namespace {

// Wraps an offset into 0 up to but not including 1: 1.25 and -0.75 both give 0.25.
float fraction(float v) {
    if (!std::isfinite(v)) return 0;
    const float f = v - std::floor(v);
    // For a tiny negative such as -1e-9 the subtraction rounds to 1.0f, one whole picture, which
    // is the same as 0.
    return f >= 1.0f ? 0.0f : f;
}

}  // namespace

void SpriteRenderer::describe(engine::TypeBuilder<SpriteRenderer>& t) {
    t.implements<Drawable>()
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("textureOffset", &SpriteRenderer::textureOffset)
        .field("sortingOrder", &SpriteRenderer::sortingOrder);
}

void SpriteRenderer::draw(Painter& painter, const Placement& placement) const {
    if (color.a == 0 || sprite.empty()) return;
    const TextureView view = painter.textures().of(sprite);
    if (!view.texture) return;
    const SDL_Rect src = Painter::sourceRect(sprite, view);
    if (src.w <= 0 || src.h <= 0) return;
    Placement at = placement;
    // An object without a rectangle shows its picture at the picture's own size.
    if (gameObject().size == engine::Vec2{}) {
        const engine::Vec3 scale = gameObject().lossyScale();
        at.w = std::fabs(static_cast<float>(src.w) * scale.x);
        at.h = std::fabs(static_cast<float>(src.h) * scale.y);
    }
    if (at.w <= 0 || at.h <= 0) return;
    painter.tint(view, color);
    // The material's offset runs upwards; the tiling takes it downwards.
    painter.drawTiled(view, src, at, at.w, at.h, fraction(textureOffset.x), fraction(-textureOffset.y));
}

bool SpriteRenderer::fillsRect() const { return color.a == 255 && sprite.rect.w <= 0; }

}  // namespace render
