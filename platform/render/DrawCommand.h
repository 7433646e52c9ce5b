#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/engine/Math.h"

namespace render {

// One draw of a texture part into the design-size frame, as the renderer queues it. Two lists
// of equal commands draw the same picture: textures are compared by their stamp, never by
// address, so a freed texture whose address was reused is not taken for the old one.
struct DrawCommand {
    SDL_Texture* texture;
    std::uint64_t stamp;
    SDL_Rect src;
    SDL_FRect dst;
    float angle;
    SDL_FPoint centre;
    SDL_RendererFlip flip;
    engine::Color color;
    bool blend;
    bool clipped;
    SDL_Rect clip;

    // Opaque pixels over the whole width x height frame: nothing drawn before it shows.
    bool covers(int width, int height) const {
        return !blend && !clipped && angle == 0 && dst.x <= 0 && dst.y <= 0 &&
               dst.x + dst.w >= static_cast<float>(width) && dst.y + dst.h >= static_cast<float>(height);
    }

    friend bool operator==(const DrawCommand& a, const DrawCommand& b) {
        auto same = [](const SDL_Rect& p, const SDL_Rect& q) {
            return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h;
        };
        return a.stamp == b.stamp && same(a.src, b.src) && a.dst.x == b.dst.x && a.dst.y == b.dst.y &&
               a.dst.w == b.dst.w && a.dst.h == b.dst.h && a.angle == b.angle &&
               a.centre.x == b.centre.x && a.centre.y == b.centre.y && a.flip == b.flip &&
               a.color == b.color && a.blend == b.blend && a.clipped == b.clipped &&
               (!a.clipped || same(a.clip, b.clip));
    }
};

}  // namespace render
