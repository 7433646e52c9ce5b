/*
 * The offset is computed afresh from the clock instead of being added up per frame: at speed 0.5,
 * 3 seconds in, it is 1.5.
 */
#include "ui/ScrolingTexture.h"

#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"

void ScrolingTexture::describe(engine::TypeBuilder<ScrolingTexture>& t) {
    t.field("scrollSpeed", &ScrolingTexture::scrollSpeed).field("rend", &ScrolingTexture::rend);
}

void ScrolingTexture::start() { rend = getComponent<render::SpriteRenderer>(); }

void ScrolingTexture::update() {
    if (rend) rend->textureOffset = {static_cast<float>(engine().time() * scrollSpeed), 0, 0};
}
