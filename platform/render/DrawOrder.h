#pragma once

#include <vector>

#include "platform/engine/Engine.h"

namespace render {

class SpriteRenderer;

// What a frame draws, in order: the trees of camera canvases (behind everything), then the
// sprite layers that are not under a canvas, then the trees of overlay canvases. Each list is
// sorted by sorting order, ties kept in tree order. Hidden objects, disabled canvases and
// disabled sprite layers are left out.
struct DrawOrder {
    std::vector<engine::GameObject*> cameraCanvases;
    std::vector<SpriteRenderer*> spriteLayers;
    std::vector<engine::GameObject*> overlayCanvases;

    static DrawOrder of(const engine::Engine& engine);
};

}  // namespace render
