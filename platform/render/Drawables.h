#pragma once

#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/RectMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"

namespace render {

// Registers the drawable built-ins: SpriteRenderer, Image, Text, Canvas, Scrollbar, RectMask, and
// the screen fitting of canvases: CanvasScaler, Anchor.
void registerDrawables(engine::ComponentRegistry& registry);

}  // namespace render
