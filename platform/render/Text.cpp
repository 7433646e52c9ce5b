#include "platform/render/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Painter.h"

namespace render {

namespace {

// Drawn after the text of a field that has the keyboard.
constexpr const char* kCaret = "|";
// The smallest letters (in screen pixels) a label that shrinks to fit is set in.
constexpr int kSmallestFitSize = 8;

}  // namespace

void Text::describe(engine::TypeBuilder<Text>& t) {
    t.implements<Drawable>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("caret", &Text::caret)
        .field("shrinkToFit", &Text::shrinkToFit);
}

void Text::draw(Painter& painter, const Placement& at) const {
    if ((text.empty() && !caret) || color.a == 0) return;
    const engine::Vec3 scale = gameObject().lossyScale();
    // Sizes are bounded as floats: a huge (or not finite) size cast to int is undefined.
    const float size = static_cast<float>(fontSize) * std::fabs(scale.y);
    if (!(size >= 0.5f)) return;
    const int pixelSize = static_cast<int>(std::lround(std::min(size, TextCache::kMaxPixelSize)));
    const TextAlign align = textAlignFrom(alignment);
    const int wrap = at.w >= 1 ? static_cast<int>(std::min(at.w, TextCache::kMaxWrapWidth)) : 0;
    // Where the label's left edge lies for a label texture `w` wide.
    auto left = [&](float w) {
        return align == TextAlign::Left ? -at.w / 2 : align == TextAlign::Right ? at.w / 2 - w : -w / 2;
    };
    painter.tintBlended({255, 255, 255, color.a});
    // A number, digit by digit: no texture made when it changes, and a digit that stays is the
    // same draw. Only where its left edge lies on a whole pixel, unturned, unmirrored and at its
    // own size: each digit then reads exactly its own texels, as the whole label would (between
    // whole pixels, filtering across a digit's edge would read the neighbour's).
    TextCache::DigitRun run;
    if (!caret && at.angle == 0 && !at.flipX && !at.flipY &&
        painter.texts().digitRun(text, pixelSize, color, wrap, run) &&
        !(shrinkToFit && static_cast<float>(run.height) > at.h)) {
        const float x = left(static_cast<float>(run.width)), h = static_cast<float>(run.height);
        if (at.cx + x == std::floor(at.cx + x)) {
            for (std::size_t k = 0; k < run.digits.size(); ++k) {
                const TextureView& digit = run.digits[k];
                painter.drawQuad(digit, {0, 0, digit.width, digit.height}, at, x + static_cast<float>(run.offsets[k]),
                                 -h / 2, static_cast<float>(digit.width), h);
            }
            return;
        }
    }
    const std::string shown = caret ? text + kCaret : text;
    int drawnSize = pixelSize;
    TextureView view = painter.texts().label(shown, drawnSize, color, wrap, align);
    // Smaller letters fit more of them on a line, so the text is set again at each smaller size
    // (the sizes not kept are freed by the cache); what the smallest size cannot fit is scaled.
    while (shrinkToFit && view.texture && static_cast<float>(view.height) > at.h && drawnSize > kSmallestFitSize) {
        drawnSize = std::max(kSmallestFitSize, drawnSize - std::max(1, drawnSize / 10));
        view = painter.texts().label(shown, drawnSize, color, wrap, align);
    }
    if (!view.texture) return;
    float w = static_cast<float>(view.width), h = static_cast<float>(view.height);
    if (shrinkToFit && at.h > 0 && h > at.h) {
        const float fit = at.h / h;
        w *= fit;
        h *= fit;
    }
    painter.drawQuad(view, {0, 0, view.width, view.height}, at, left(w), -h / 2, w, h);
}

}  // namespace render
