/*
 * Turns parts of pictures into draw commands appended to the list chosen with into, which must be
 * set before anything is drawn. Tint, blending and clip are state kept between calls and copied
 * into each command, so they are set first. Tiled draws split into parts, parts are trimmed to the
 * pixels that can be seen, and what is left becomes a quad placed, mirrored and turned about the
 * object's centre.
 */
#include "platform/render/Painter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"

namespace render {

// Rounds the edges rather than the size, so sprites that share an edge in the picture still share
// it in pixels. A rectangle wholly outside the texture comes out with no width or height, which
// callers must check.
SDL_Rect Painter::sourceRect(const engine::Sprite& sprite, const TextureView& view) {
    const engine::RectF& r = sprite.rect;
    if (r.w <= 0 || r.h <= 0) return {0, 0, view.width, view.height};
    const int x0 = std::clamp(engine::roundPixels(r.x), 0, view.width);
    const int y0 = std::clamp(engine::roundPixels(r.y), 0, view.height);
    const int x1 = std::clamp(engine::roundPixels(r.x + r.w), 0, view.width);
    const int y1 = std::clamp(engine::roundPixels(r.y + r.h), 0, view.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

void Painter::tint(const TextureView& view, engine::Color color) {
    tint_ = color;
    // Blending an opaque picture changes nothing but costs most of the fill.
    blend_ = !(view.coverage.opaque && color.a == 255);
}

// The picture from the offset to its end, then its start filling what is left: up to four pieces.
void Painter::drawTiled(const TextureView& view, const SDL_Rect& src, const Placement& at, float w,
                        float h, float offsetX, float offsetY) {
    // Offsets outside 0 to 1 are clamped, not wrapped.
    const int splitX = std::clamp(engine::roundPixels(offsetX * static_cast<float>(src.w)), 0, src.w);
    const int splitY = std::clamp(engine::roundPixels(offsetY * static_cast<float>(src.h)), 0, src.h);
    // Source spans [split, end) then [0, split); each keeps its share of the destination.
    struct Span {
        int from, length;
        float at, size;
    };
    // For length 100, split 25 and size 200, each pixel takes 2: source 25 to 100 fills 0 to 150,
    // then source 0 to 25 fills 150 to 200.
    auto spans = [](int split, int length, float size) {
        std::vector<Span> out;
        const float perPixel = size / static_cast<float>(length);
        const int first = length - split;
        if (first > 0) out.push_back({split, first, 0, static_cast<float>(first) * perPixel});
        if (split > 0 && split < length)
            out.push_back({0, split, static_cast<float>(first) * perPixel,
                           static_cast<float>(split) * perPixel});
        return out;
    };
    // A split at the very end equals no shift. Passed on as it is, it would yield no span and draw
    // nothing.
    for (const Span& y : spans(splitY == src.h ? 0 : splitY, src.h, h))
        for (const Span& x : spans(splitX == src.w ? 0 : splitX, src.w, w))
            drawPart(view, {src.x + x.from, src.y + y.from, x.length, y.length}, at,
                     -w / 2 + x.at, -h / 2 + y.at, x.size, y.size);
}

void Painter::drawPart(const TextureView& view, const SDL_Rect& src, const Placement& at, float x,
                       float y, float w, float h) {
    const PictureCoverage& c = view.coverage;
    const int x0 = std::max(src.x, c.x), y0 = std::max(src.y, c.y);
    const int x1 = std::min(src.x + src.w, c.x + c.w), y1 = std::min(src.y + src.h, c.y + c.h);
    // Also guards the divisions below: past this point src has a width and a height.
    if (x1 <= x0 || y1 <= y0) return;
    // The scale comes from the untrimmed src, so the visible part stays where it would be in the
    // whole picture. At 2 units per pixel, 10 trimmed columns move x by 20.
    const float kx = w / static_cast<float>(src.w), ky = h / static_cast<float>(src.h);
    drawQuad(view, {x0 - view.originX, y0 - view.originY, x1 - x0, y1 - y0}, at,
             x + static_cast<float>(x0 - src.x) * kx, y + static_cast<float>(y0 - src.y) * ky,
             static_cast<float>(x1 - x0) * kx, static_cast<float>(y1 - y0) * ky);
}

void Painter::drawQuad(const TextureView& view, const SDL_Rect& src, const Placement& at, float x,
                       float y, float w, float h) {
    int flip = SDL_FLIP_NONE;
    // Mirroring moves the quad to the other side of the centre as well as flipping its pixels: x
    // -50 with w 20 becomes 30.
    if (at.flipX) x = -(x + w), flip |= SDL_FLIP_HORIZONTAL;
    if (at.flipY) y = -(y + h), flip |= SDL_FLIP_VERTICAL;
    // SDL takes the turning point relative to the quad's top-left corner, so (-x, -y) lands on the
    // object's centre.
    out_->push_back({view.texture, view.stamp, src, {at.cx + x, at.cy + y, w, h}, at.angle, {-x, -y},
                    static_cast<SDL_RendererFlip>(flip), tint_, blend_, clip_.on,
                    clip_.on ? clip_.rect : SDL_Rect{}});
}

}  // namespace render
