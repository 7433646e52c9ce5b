/*
 * Builds a sprite that shares the given texture, emptying the rectangle only when it equals the
 * texture's present bounds exactly; without a texture the rectangle is kept as given.
 */
#include "platform/render/SpriteFromTexture.h"

namespace render {

engine::Sprite spriteFromTexture(std::shared_ptr<engine::Texture> texture, engine::RectF rect,
                                 engine::Vec2 pivot) {
    if (texture && rect.x == 0 && rect.y == 0 && rect.w == static_cast<float>(texture->width) &&
        rect.h == static_cast<float>(texture->height))
        rect = {};
    engine::Sprite sprite;
    sprite.texture = std::move(texture);
    sprite.rect = rect;
    sprite.pivot = pivot;
    return sprite;
}

}  // namespace render
