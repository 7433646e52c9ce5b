#pragma once

#include <memory>

#include "platform/engine/Assets.h"

namespace render {

// A sprite showing a rectangle of a run-time texture (in the texture's pixels, x right and
// y down from its top-left corner), with its pivot in 0..1 of that rectangle. A rectangle that
// covers the whole texture is stored as "the whole texture", so the sprite keeps showing all of
// it when the texture is later decoded into at another size. The renderer clips the rectangle
// to the texture when drawing.
engine::Sprite spriteFromTexture(std::shared_ptr<engine::Texture> texture, engine::RectF rect,
                                 engine::Vec2 pivot = {0.5f, 0.5f});

}  // namespace render
