#pragma once

#include <vector>

#include "platform/engine/Engine.h"

namespace render {

class Drawable;

// What a frame draws, in order: the trees of camera canvases (behind everything), then the
// drawables with a world sorting order (sprite layers) that are not under a canvas, then the
// trees of overlay canvases; over all of them, the trees of the views over the game (canvases
// marked overGame), which are not part of the game's own frame. Each list is sorted by sorting
// order, ties kept in tree order.
// Hidden objects, disabled canvases and disabled drawables are left out.
struct DrawOrder {
    struct InWorld {
        engine::GameObject* object;
        const Drawable* drawable;
    };
    std::vector<engine::GameObject*> cameraCanvases;
    std::vector<InWorld> world;
    std::vector<engine::GameObject*> overlayCanvases;
    std::vector<engine::GameObject*> viewsOverGame;

    static DrawOrder of(const engine::Engine& engine);
};

}  // namespace render
