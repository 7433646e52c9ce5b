#pragma once

#include <SDL.h>

#include <vector>

#include "platform/engine/Assets.h"
#include "platform/render/DrawCommand.h"
#include "platform/render/Placement.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"

namespace render {

// What a drawable draws with: the renderer's textures and labels, and the queue of draws of the
// frame being listed. Draws take the tint set last and the clip in force.
class Painter {
public:
    struct Clip {
        bool on = false;
        SDL_Rect rect{};
    };

    Painter(TextureCache& textures, TextCache& texts) : textures_(textures), texts_(texts) {}

    // Where the draws go from now on.
    void into(std::vector<DrawCommand>& out) { out_ = &out; }
    TextureCache& textures() { return textures_; }
    TextCache& texts() { return texts_; }
    void setClip(const Clip& clip) { clip_ = clip; }

    // The sprite's rectangle in texture pixels, clipped to the texture (empty: the whole of it).
    static SDL_Rect sourceRect(const engine::Sprite& sprite, const TextureView& view);

    // The colour the next draws are multiplied by; blending is left out where it changes nothing.
    void tint(const TextureView& view, engine::Color color);
    // A tint that always blends (a label's edges are soft).
    void tintBlended(engine::Color color) { tint_ = color, blend_ = true; }
    // Draws the part of `src` (in picture pixels) that holds visible pixels into the matching
    // part of the rectangle (x, y, w, h); see drawQuad for the coordinates.
    void drawPart(const TextureView& view, const SDL_Rect& src, const Placement& at, float x, float y,
                  float w, float h);
    // A repeating picture shifted by (offsetX, offsetY) fractions of itself, y downwards.
    void drawTiled(const TextureView& view, const SDL_Rect& src, const Placement& at, float w, float h,
                   float offsetX, float offsetY);
    // Draws `src` (in texture pixels) into the rectangle (x, y, w, h) given relative to the
    // object's centre before it is turned and mirrored; the turn is about the object's centre.
    void drawQuad(const TextureView& view, const SDL_Rect& src, const Placement& at, float x, float y,
                  float w, float h);

private:
    TextureCache& textures_;
    TextCache& texts_;
    std::vector<DrawCommand>* out_ = nullptr;
    engine::Color tint_;
    bool blend_ = true;
    Clip clip_;
};

}  // namespace render
